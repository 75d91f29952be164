// vantor-soundgen: synthesises the game's sound effects and menu music as 16-bit mono 44.1 kHz
// WAV files, and reads generated files back to check format, level, DC offset and loop seam.
//
//   vantor-soundgen OUTDIR          write Button_Click.wav ... Poison.wav, bg_menu.wav into OUTDIR
//   vantor-soundgen --check DIR     verify the files in DIR; exit status 1 on any failure
//
// Everything is computed from fixed parameters (the only noise source has a fixed seed), so two
// runs give byte-identical files.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int SampleRate = 44100;
constexpr double Pi = 3.14159265358979323846;
constexpr double TwoPi = 2.0 * Pi;

using Buffer = std::vector<double>;

/// Whole samples in a duration given in seconds.
int Samples(double seconds) { return static_cast<int>(std::lround(seconds * SampleRate)); }

double DbToGain(double db) { return std::pow(10.0, db / 20.0); }
double GainToDb(double gain) { return gain > 0.0 ? 20.0 * std::log10(gain) : -200.0; }

/// Frequency in Hz of a MIDI note number (69 = A4 = 440 Hz).
double Hz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

/// Raised-cosine ramp from 0 at u = 0 to 1 at u = 1; clamped outside.
double Smooth(double u)
{
    u = std::clamp(u, 0.0, 1.0);
    return 0.5 - 0.5 * std::cos(Pi * u);
}

/// One sine component of a tone: frequency ratio to the fundamental, level, extra damping (1/s).
struct Partial
{
    double ratio;
    double amp;
    double damping;
};

/// Amplitude shape of a note: raised-cosine attack, hold, exponential decay and a raised-cosine
/// release that reaches exactly 0 at the end of the note, so no note starts or stops with a step.
struct Envelope
{
    double attack = 0.005;  ///< s
    double hold = 0.0;      ///< s at full level after the attack
    double decay = 0.0;     ///< s, time constant of the fall after the hold; 0 = no fall
    double release = 0.02;  ///< s, fade to 0 that ends the note

    double At(double t, double length) const
    {
        if (t < 0.0 || t >= length) return 0.0;
        double level = attack > 0.0 ? Smooth(t / attack) : 1.0;
        const double afterHold = t - attack - hold;
        if (decay > 0.0 && afterHold > 0.0) level *= std::exp(-afterHold / decay);
        const double untilEnd = length - t;
        if (release > 0.0 && untilEnd < release) level *= Smooth(untilEnd / release);
        return level;
    }
};

/// A tone with an optional exponential pitch sweep and delayed vibrato.
struct Note
{
    double start = 0.0;         ///< s from the start of the buffer
    double length = 0.1;        ///< s including the release
    double freq = 440.0;        ///< Hz at the start
    double freqEnd = 0.0;       ///< Hz at the end; 0 keeps the pitch
    double sweepShape = 1.0;    ///< exponent on sweep progress; < 1 moves fast first
    double vibratoHz = 0.0;
    double vibratoCents = 0.0;  ///< peak deviation
    double vibratoDelay = 0.0;  ///< s before the vibrato fades in
    double detuneCents = 0.0;
    double gain = 1.0;
    Envelope env;
    std::vector<Partial> partials = {{1.0, 1.0, 0.0}};
};

/// Adds a note to the buffer. With wrap, samples past the end continue at the start, which makes
/// the buffer one period of a seamless loop.
void AddNote(Buffer& out, const Note& note, bool wrap = false)
{
    const int first = Samples(note.start);
    const int count = Samples(note.length);
    const double nyquistGuard = 0.42 * SampleRate;
    const double detune = std::pow(2.0, note.detuneCents / 1200.0);
    double phase = 0.0;  // cycles of the fundamental
    for (int n = 0; n < count; ++n)
    {
        int index = first + n;
        if (wrap) index %= static_cast<int>(out.size());
        if (index < 0 || index >= static_cast<int>(out.size())) continue;
        const double t = static_cast<double>(n) / SampleRate;
        double freq = note.freq * detune;
        if (note.freqEnd > 0.0)
        {
            const double progress = std::pow(t / note.length, note.sweepShape);
            freq *= std::pow(note.freqEnd / note.freq, progress);
        }
        if (note.vibratoHz > 0.0)
        {
            const double depth = note.vibratoCents * Smooth((t - note.vibratoDelay) / 0.25);
            freq *= std::pow(2.0, depth * std::sin(TwoPi * note.vibratoHz * t) / 1200.0);
        }
        double sample = 0.0;
        for (const Partial& p : note.partials)
        {
            const double pf = freq * p.ratio;
            if (pf >= nyquistGuard) continue;  // keeps the tone free of aliasing
            sample += p.amp * std::exp(-p.damping * t) * std::sin(TwoPi * p.ratio * phase);
        }
        out[index] += note.gain * note.env.At(t, note.length) * sample;
        phase += freq / SampleRate;
    }
}

/// Fixed-seed xorshift generator for the one noisy transient; never seeded from the clock.
class Noise
{
public:
    explicit Noise(std::uint32_t seed) : state_(seed) {}
    double Next()
    {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<double>(state_) / 2147483648.0 - 1.0;
    }

private:
    std::uint32_t state_;
};

/// Adds a short band-passed noise tick: a soft tactile edge for the click sounds.
void AddTick(Buffer& out, double start, double length, double gain, double tau, std::uint32_t seed)
{
    Noise noise(seed);
    const int first = Samples(start);
    const int count = Samples(length);
    double low = 0.0, lower = 0.0;
    const double a = 0.35;  // one-pole smoothing, twice, removes the hiss above a few kHz
    Envelope env{0.0006, 0.0, tau, length * 0.5};
    for (int n = 0; n < count && first + n < static_cast<int>(out.size()); ++n)
    {
        low += a * (noise.Next() - low);
        lower += a * (low - lower);
        const double t = static_cast<double>(n) / SampleRate;
        out[first + n] += gain * env.At(t, length) * (low - lower);  // difference drops the rumble
    }
}

/// Small Schroeder reverberator (parallel damped combs, then allpasses) for warmth.
class Reverb
{
public:
    /// Returns the wet signal for the input. With loop, the input is treated as one period of a
    /// loop: it is run twice and the second pass is returned, so the tail of the end rings into
    /// the start.
    Buffer Process(const Buffer& in, bool loop)
    {
        const std::vector<int> combDelays = {1116, 1188, 1277, 1356, 1422, 1491};
        const std::vector<int> allpassDelays = {556, 441, 341};
        std::vector<Buffer> combs;
        std::vector<double> combLow(combDelays.size(), 0.0);
        for (int d : combDelays) combs.emplace_back(d, 0.0);
        std::vector<Buffer> allpasses;
        for (int d : allpassDelays) allpasses.emplace_back(d, 0.0);
        std::vector<std::size_t> combPos(combs.size(), 0), allPos(allpasses.size(), 0);

        const std::size_t size = in.size();
        Buffer out(size, 0.0);
        const int passes = loop ? 2 : 1;
        for (int pass = 0; pass < passes; ++pass)
        {
            for (std::size_t n = 0; n < size; ++n)
            {
                double sum = 0.0;
                for (std::size_t c = 0; c < combs.size(); ++c)
                {
                    double& slot = combs[c][combPos[c]];
                    const double delayed = slot;
                    combLow[c] = delayed * (1.0 - Damping) + combLow[c] * Damping;
                    slot = in[n] + combLow[c] * Feedback;
                    combPos[c] = (combPos[c] + 1) % combs[c].size();
                    sum += delayed;
                }
                for (std::size_t a = 0; a < allpasses.size(); ++a)
                {
                    double& slot = allpasses[a][allPos[a]];
                    const double delayed = slot;
                    slot = sum + delayed * 0.5;
                    sum = delayed - sum * 0.5;
                    allPos[a] = (allPos[a] + 1) % allpasses[a].size();
                }
                out[n] = sum;
            }
        }
        return out;
    }

private:
    static constexpr double Feedback = 0.82;
    static constexpr double Damping = 0.3;
};

double Rms(const Buffer& x)
{
    double sum = 0.0;
    for (double v : x) sum += v * v;
    return x.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(x.size()));
}

double Peak(const Buffer& x)
{
    double peak = 0.0;
    for (double v : x) peak = std::max(peak, std::abs(v));
    return peak;
}

/// Mixes reverb into x so that the wet part's level is `amount` of the dry level.
void AddReverb(Buffer& x, double amount, bool loop)
{
    Reverb reverb;
    const Buffer wet = reverb.Process(x, loop);
    const double scale = Rms(wet) > 0.0 ? amount * Rms(x) / Rms(wet) : 0.0;
    for (std::size_t n = 0; n < x.size(); ++n) x[n] += scale * wet[n];
}

/// Removes the mean of a one-shot sound by subtracting a scaled Hann window, which keeps the first
/// and last samples at zero (subtracting a constant would put a step at both ends).
void RemoveDcOneShot(Buffer& x)
{
    const std::size_t size = x.size();
    if (size < 3) return;
    double sum = 0.0, windowSum = 0.0;
    Buffer window(size);
    for (std::size_t n = 0; n < size; ++n)
    {
        window[n] = 0.5 - 0.5 * std::cos(TwoPi * static_cast<double>(n) / static_cast<double>(size - 1));
        sum += x[n];
        windowSum += window[n];
    }
    const double scale = sum / windowSum;
    for (std::size_t n = 0; n < size; ++n) x[n] -= scale * window[n];
}

/// Fades the last `seconds` of a one-shot sound to exactly zero.
void FadeOutTail(Buffer& x, double seconds)
{
    const int count = std::min<int>(Samples(seconds), static_cast<int>(x.size()));
    for (int i = 0; i < count; ++i) x[x.size() - 1 - i] *= Smooth(static_cast<double>(i) / count);
}

void Normalise(Buffer& x, double peakDb)
{
    const double peak = Peak(x);
    if (peak <= 0.0) return;
    const double scale = DbToGain(peakDb) / peak;
    for (double& v : x) v *= scale;
}

/// Rotates one period of a loop so that it starts on the gentlest rising zero crossing within the
/// first few milliseconds. The period stays the same signal, so the join from the last sample back
/// to the first is an ordinary step between neighbours.
void StartLoopAtZeroCrossing(Buffer& x)
{
    const std::size_t size = x.size();
    const std::size_t searchEnd = std::min<std::size_t>(size, static_cast<std::size_t>(Samples(0.05)));
    std::size_t best = 0;
    double bestStep = 1e9;
    for (std::size_t n = 1; n < searchEnd; ++n)
    {
        if (x[n - 1] < 0.0 && x[n] >= 0.0 && x[n] - x[n - 1] < bestStep)
        {
            bestStep = x[n] - x[n - 1];
            best = n;
        }
    }
    std::rotate(x.begin(), x.begin() + static_cast<std::ptrdiff_t>(best), x.end());
}

std::vector<std::int16_t> Quantise(const Buffer& x)
{
    std::vector<std::int16_t> out(x.size());
    for (std::size_t n = 0; n < x.size(); ++n)
        out[n] = static_cast<std::int16_t>(std::clamp(std::lround(x[n] * 32767.0), -32767L, 32767L));
    return out;
}

void PutLe(std::string& bytes, std::uint32_t value, int width)
{
    for (int i = 0; i < width; ++i) bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

bool WriteWav(const std::filesystem::path& path, const std::vector<std::int16_t>& samples)
{
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::string bytes = "RIFF";
    PutLe(bytes, 36 + dataBytes, 4);
    bytes += "WAVEfmt ";
    PutLe(bytes, 16, 4);
    PutLe(bytes, 1, 2);  // PCM
    PutLe(bytes, 1, 2);  // mono
    PutLe(bytes, SampleRate, 4);
    PutLe(bytes, SampleRate * 2, 4);
    PutLe(bytes, 2, 2);
    PutLe(bytes, 16, 2);
    bytes += "data";
    PutLe(bytes, dataBytes, 4);
    for (std::int16_t s : samples) PutLe(bytes, static_cast<std::uint16_t>(s), 2);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file);
}

// ---- The sounds ----------------------------------------------------------------------------

/// A round "tock": a quick downward chirp with a soft noise edge, 60 ms.
Buffer ButtonClick()
{
    Buffer x(Samples(0.060), 0.0);
    Note body;
    body.length = 0.060;
    body.freq = 1500.0;
    body.freqEnd = 900.0;
    body.sweepShape = 0.35;
    body.env = {0.0015, 0.0, 0.014, 0.015};
    body.partials = {{1.0, 1.0, 0.0}, {2.0, 0.22, 60.0}, {3.0, 0.06, 120.0}};
    AddNote(x, body);
    AddTick(x, 0.0, 0.012, 0.35, 0.002, 0x5EED1234u);
    return x;
}

/// Two quick rising woody taps (D5 then A5), clearly unlike the single click, 110 ms.
Buffer PauseClick()
{
    Buffer x(Samples(0.110), 0.0);
    const std::vector<Partial> woody = {{1.0, 1.0, 0.0}, {2.0, 0.3, 40.0}, {3.0, 0.1, 90.0}};
    const double starts[] = {0.0, 0.048};
    const double pitches[] = {74.0, 81.0};
    for (int i = 0; i < 2; ++i)
    {
        Note tap;
        tap.start = starts[i];
        tap.length = 0.060;
        tap.freq = Hz(pitches[i]);
        tap.env = {0.002, 0.004, 0.018, 0.02};
        tap.partials = woody;
        tap.gain = i == 0 ? 0.8 : 1.0;
        AddNote(x, tap);
    }
    return x;
}

/// A soft downward blip from A5 to A4, 160 ms.
Buffer ClosePopup()
{
    Buffer x(Samples(0.160), 0.0);
    Note blip;
    blip.length = 0.160;
    blip.freq = 880.0;
    blip.freqEnd = 440.0;
    blip.sweepShape = 0.7;
    blip.env = {0.006, 0.01, 0.06, 0.05};
    blip.partials = {{1.0, 1.0, 0.0}, {2.0, 0.15, 20.0}};
    AddNote(x, blip);
    return x;
}

/// A short springy upward sweep, 220 ms.
Buffer Jump()
{
    Buffer x(Samples(0.220), 0.0);
    Note sweep;
    sweep.length = 0.220;
    sweep.freq = 260.0;
    sweep.freqEnd = 820.0;
    sweep.sweepShape = 0.6;
    sweep.env = {0.006, 0.03, 0.12, 0.06};
    sweep.partials = {{1.0, 1.0, 0.0}, {2.0, 0.3, 6.0}, {3.0, 0.16, 10.0}, {4.0, 0.06, 14.0}};
    AddNote(x, sweep);
    return x;
}

/// Adds a stretch of low-passed noise (two one-pole stages with coefficient `smoothing`, 0..1; lower
/// is darker) under an envelope: the soft body of the shot puff and the explosion's rumble.
void AddNoise(Buffer& out, double start, double length, double gain, double smoothing, const Envelope& env,
              std::uint32_t seed)
{
    Noise noise(seed);
    const int first = Samples(start);
    const int count = Samples(length);
    double low = 0.0, lower = 0.0;
    for (int n = 0; n < count && first + n < static_cast<int>(out.size()); ++n)
    {
        low += smoothing * (noise.Next() - low);
        lower += smoothing * (low - lower);
        const double t = static_cast<double>(n) / SampleRate;
        out[first + n] += gain * env.At(t, length) * lower;
    }
}

/// A launcher firing: a round low "thoomp" falling from 190 to 70 Hz with a short airy puff, 280 ms.
Buffer Shot()
{
    Buffer x(Samples(0.280), 0.0);
    Note thump;
    thump.length = 0.280;
    thump.freq = 190.0;
    thump.freqEnd = 70.0;
    thump.sweepShape = 0.45;
    thump.env = {0.003, 0.01, 0.07, 0.08};
    thump.partials = {{1.0, 1.0, 0.0}, {2.0, 0.35, 18.0}, {3.0, 0.12, 30.0}};
    AddNote(x, thump);
    AddNoise(x, 0.0, 0.120, 0.9, 0.18, Envelope{0.002, 0.0, 0.03, 0.05}, 0x5A0731u);
    AddTick(x, 0.0, 0.010, 0.25, 0.002, 0x5A0732u);
    return x;
}

/// A cartoon blast, rounded rather than harsh: a deep falling body (110 to 38 Hz), a dark noise
/// rumble that dies away and a small high pop at the front, 1.1 s with a little room.
Buffer Explosion()
{
    const double length = 1.1;
    Buffer x(Samples(length), 0.0);
    Note body;
    body.length = 0.9;
    body.freq = 110.0;
    body.freqEnd = 38.0;
    body.sweepShape = 0.5;
    body.env = {0.004, 0.03, 0.22, 0.3};
    body.partials = {{1.0, 1.0, 0.0}, {1.5, 0.3, 6.0}, {2.0, 0.25, 8.0}};
    AddNote(x, body);
    AddNoise(x, 0.0, 1.0, 1.6, 0.06, Envelope{0.004, 0.02, 0.28, 0.3}, 0xB0011u);
    AddNoise(x, 0.0, 0.25, 0.5, 0.3, Envelope{0.001, 0.0, 0.04, 0.1}, 0xB00E1u);
    Note pop;
    pop.length = 0.08;
    pop.freq = 620.0;
    pop.freqEnd = 260.0;
    pop.env = {0.001, 0.0, 0.02, 0.03};
    pop.gain = 0.35;
    AddNote(x, pop);
    AddReverb(x, 0.2, false);
    return x;
}

/// A character taking damage: a rubbery "bonk" from A4 down a fifth with a quick wobble, 260 ms.
Buffer Hit()
{
    Buffer x(Samples(0.260), 0.0);
    Note bonk;
    bonk.length = 0.260;
    bonk.freq = 440.0;
    bonk.freqEnd = 290.0;
    bonk.sweepShape = 0.5;
    bonk.vibratoHz = 18.0;
    bonk.vibratoCents = 60.0;
    bonk.env = {0.002, 0.02, 0.08, 0.08};
    bonk.partials = {{1.0, 1.0, 0.0}, {2.0, 0.25, 12.0}, {3.0, 0.1, 20.0}};
    AddNote(x, bonk);
    AddTick(x, 0.0, 0.012, 0.3, 0.002, 0x417u);
    return x;
}

/// A new turn: a friendly two-note chime, G5 then C6, on soft bells, 520 ms.
Buffer Turn()
{
    Buffer x(Samples(0.520), 0.0);
    const std::vector<Partial> bell = {{1.0, 1.0, 0.0}, {2.0, 0.3, 8.0}, {3.0, 0.12, 14.0}, {4.2, 0.05, 24.0}};
    const double pitches[] = {79.0, 84.0};
    for (int i = 0; i < 2; ++i)
    {
        Note n;
        n.start = 0.11 * i;
        n.length = i == 0 ? 0.3 : 0.41;
        n.freq = Hz(pitches[i]);
        n.env = {0.003, 0.0, 0.14, 0.12};
        n.partials = bell;
        n.gain = i == 0 ? 0.75 : 0.9;
        AddNote(x, n);
    }
    return x;
}

/// A teleport: a shimmering rise from C5 to C7 with a fast vibrato and a fifth above it, 600 ms.
Buffer Teleport()
{
    Buffer x(Samples(0.600), 0.0);
    Note rise;
    rise.length = 0.600;
    rise.freq = Hz(72.0);
    rise.freqEnd = Hz(96.0);
    rise.sweepShape = 1.3;
    rise.vibratoHz = 11.0;
    rise.vibratoCents = 35.0;
    rise.env = {0.03, 0.2, 0.3, 0.15};
    rise.partials = {{1.0, 1.0, 0.0}, {1.5, 0.3, 2.0}, {2.0, 0.2, 3.0}};
    AddNote(x, rise);
    AddReverb(x, 0.25, false);
    return x;
}

/// Poison: a low gloopy tone under a handful of small rising bubble blips, 700 ms.
Buffer Poison()
{
    const double length = 0.700;
    Buffer x(Samples(length), 0.0);
    Note gloop;
    gloop.length = 0.5;
    gloop.freq = 160.0;
    gloop.freqEnd = 120.0;
    gloop.vibratoHz = 7.0;
    gloop.vibratoCents = 80.0;
    gloop.env = {0.02, 0.05, 0.2, 0.15};
    gloop.partials = {{1.0, 1.0, 0.0}, {2.0, 0.2, 6.0}};
    gloop.gain = 0.5;
    AddNote(x, gloop);
    const double starts[] = {0.02, 0.13, 0.21, 0.34, 0.45};
    const double pitches[] = {62.0, 67.0, 64.0, 70.0, 66.0};
    for (int i = 0; i < 5; ++i)
    {
        Note bubble;
        bubble.start = starts[i];
        bubble.length = 0.09;
        bubble.freq = Hz(pitches[i]);
        bubble.freqEnd = Hz(pitches[i] + 9.0);
        bubble.sweepShape = 0.6;
        bubble.env = {0.004, 0.0, 0.03, 0.03};
        bubble.gain = 0.55;
        AddNote(x, bubble);
    }
    return x;
}

/// Green team: bright mallet arpeggio in C major (C5 E5 G5 C6) landing on a ringing chord.
Buffer GreenWin()
{
    const double length = 1.9;
    Buffer x(Samples(length), 0.0);
    const std::vector<Partial> mallet = {
        {1.0, 1.0, 0.0}, {2.0, 0.45, 5.0}, {3.0, 0.18, 9.0}, {4.0, 0.1, 14.0}, {6.0, 0.04, 22.0}};
    const double run[] = {72.0, 76.0, 79.0, 84.0};
    for (int i = 0; i < 4; ++i)
    {
        Note n;
        n.start = 0.1 * i;
        n.length = 0.5;
        n.freq = Hz(run[i]);
        n.env = {0.003, 0.0, 0.18, 0.1};
        n.partials = mallet;
        n.gain = 0.8;
        AddNote(x, n);
    }
    const double chord[] = {60.0, 72.0, 76.0, 79.0, 84.0};
    for (double pitch : chord)
    {
        Note n;
        n.start = 0.45;
        n.length = 1.3;
        n.freq = Hz(pitch);
        n.env = {0.004, 0.05, 0.45, 0.35};
        n.partials = mallet;
        n.gain = pitch < 65.0 ? 0.5 : 0.45;
        AddNote(x, n);
    }
    AddReverb(x, 0.3, false);
    return x;
}

/// Blue team: mellow reed arpeggio in A major (A4 C#5 E5 A5), the top note held with vibrato over a
/// soft chord.
Buffer BlueWin()
{
    const double length = 2.0;
    Buffer x(Samples(length), 0.0);
    const std::vector<Partial> reed = {{1.0, 1.0, 0.0}, {2.0, 0.35, 0.0}, {3.0, 0.22, 0.5}, {4.0, 0.08, 1.0},
                                       {5.0, 0.05, 1.5}};
    const double run[] = {69.0, 73.0, 76.0};
    for (int i = 0; i < 3; ++i)
    {
        Note n;
        n.start = 0.13 * i;
        n.length = 0.22;
        n.freq = Hz(run[i]);
        n.env = {0.012, 0.05, 0.2, 0.08};
        n.partials = reed;
        n.gain = 0.7;
        AddNote(x, n);
    }
    Note top;
    top.start = 0.39;
    top.length = 1.3;
    top.freq = Hz(81.0);
    top.env = {0.015, 0.35, 0.5, 0.4};
    top.partials = reed;
    top.vibratoHz = 5.5;
    top.vibratoCents = 18.0;
    top.vibratoDelay = 0.15;
    top.gain = 0.75;
    AddNote(x, top);
    const double chord[] = {45.0, 64.0, 69.0, 73.0};
    for (double pitch : chord)
    {
        Note n;
        n.start = 0.39;
        n.length = 1.4;
        n.freq = Hz(pitch);
        n.env = {0.05, 0.3, 0.6, 0.45};
        n.partials = {{1.0, 1.0, 0.0}, {2.0, 0.2, 1.0}, {3.0, 0.08, 2.0}};
        n.gain = pitch < 50.0 ? 0.45 : 0.25;
        AddNote(x, n);
        n.detuneCents = 6.0;
        n.gain *= 0.6;
        AddNote(x, n);
    }
    AddReverb(x, 0.3, false);
    return x;
}

/// Calm menu loop: 8 bars at 80 beats per minute (24 s) in F major, Fmaj7 | Dm7 | Bbmaj7 | Csus4-C,
/// with a slow pad, a soft falling bass (F D Bb C), a music-box arpeggio and a sparse flute-like melody. Every note is
/// added with wrap, so tails of the last bar ring on into the first.
Buffer MenuMusic()
{
    const double beat = 60.0 / 80.0;
    const double bar = 4.0 * beat;
    Buffer x(Samples(8.0 * bar), 0.0);

    struct Chord { double root; std::vector<double> tones; };
    // Two bars per chord; the last chord moves from sus4 to major in its second bar.
    const std::vector<Chord> bars = {
        {41, {53, 57, 60, 64}}, {41, {53, 57, 60, 64}}, {38, {50, 53, 57, 60}}, {38, {50, 53, 57, 60}},
        {34, {50, 53, 57, 62}}, {34, {50, 53, 57, 62}}, {36, {53, 55, 60, 65}}, {36, {52, 55, 60, 64}}};

    for (std::size_t b = 0; b < bars.size(); ++b)
    {
        const double t0 = static_cast<double>(b) * bar;
        const Chord& chord = bars[b];
        // Pad: each chord tone as a pair of slightly detuned soft voices, slow swell.
        if (b % 2 == 0 || b == 7)
        {
            const double padLength = (b == 6 ? 1.0 : (b == 7 ? 1.0 : 2.0)) * bar + 1.2;
            for (double tone : chord.tones)
            {
                Note pad;
                pad.start = t0;
                pad.length = padLength;
                pad.freq = Hz(tone);
                pad.env = {1.1, padLength - 2.6, 0.0, 1.5};
                pad.partials = {{1.0, 1.0, 0.0}, {2.0, 0.12, 0.0}, {3.0, 0.03, 0.0}};
                pad.gain = 0.07;
                pad.detuneCents = -5.0;
                AddNote(x, pad, true);
                pad.detuneCents = 5.0;
                AddNote(x, pad, true);
            }
        }
        // Bass on beats 1 and 3 (the third a fifth above on even bars for a gentle sway).
        for (int k = 0; k < 2; ++k)
        {
            Note bass;
            bass.start = t0 + 2.0 * k * beat;
            bass.length = 2.0 * beat + 0.2;
            bass.freq = Hz(chord.root + (k == 1 && b % 2 == 1 ? 7.0 : 0.0));
            bass.env = {0.02, 0.05, 0.9, 0.3};
            bass.partials = {{1.0, 1.0, 0.0}, {2.0, 0.25, 2.0}, {3.0, 0.06, 4.0}};
            bass.gain = k == 0 ? 0.32 : 0.22;
            AddNote(x, bass, true);
        }
        // Music-box arpeggio on eighth notes, an octave above the pad, with rests to breathe.
        const int pattern[] = {0, 2, 3, 1, 2, -1, 3, 2};
        for (int e = 0; e < 8; ++e)
        {
            if (pattern[e] < 0) continue;
            Note pluck;
            pluck.start = t0 + e * beat * 0.5;
            pluck.length = 0.9;
            pluck.freq = Hz(chord.tones[static_cast<std::size_t>(pattern[e])] + 12.0);
            pluck.env = {0.003, 0.0, 0.28, 0.3};
            pluck.partials = {{1.0, 1.0, 0.0}, {2.0, 0.08, 8.0}, {3.0, 0.12, 12.0}, {5.0, 0.03, 20.0}};
            pluck.gain = (e == 0 ? 0.16 : 0.11);
            AddNote(x, pluck, true);
        }
    }

    // Melody: (bar, beat, length in beats, MIDI note).
    struct Tone { int bar; double beat; double beats; double pitch; };
    const std::vector<Tone> melody = {
        {0, 0, 2, 84}, {0, 2, 2, 81}, {1, 0, 3, 79},
        {2, 0, 2, 77}, {2, 2, 2, 81}, {3, 0, 4, 76},
        {4, 0, 2, 74}, {4, 2, 2, 77}, {5, 0, 3, 81},
        {6, 0, 2, 79}, {6, 2, 2, 77}, {7, 0, 2, 76}, {7, 2, 2, 79}};
    for (const Tone& m : melody)
    {
        Note flute;
        flute.start = m.bar * bar + m.beat * beat;
        flute.length = m.beats * beat + 0.25;
        flute.freq = Hz(m.pitch);
        flute.env = {0.06, 0.1, 1.2, 0.3};
        flute.partials = {{1.0, 1.0, 0.0}, {2.0, 0.1, 0.0}, {3.0, 0.05, 0.0}};
        flute.vibratoHz = 4.8;
        flute.vibratoCents = 10.0;
        flute.vibratoDelay = 0.3;
        flute.gain = 0.16;
        AddNote(x, flute, true);
    }

    AddReverb(x, 0.45, true);
    return x;
}

struct SoundDef
{
    const char* name;
    std::function<Buffer()> make;
    double peakDb;         ///< level the sound is normalised to
    bool loop;             ///< one period of a seamless loop
    double minSeconds, maxSeconds;
    int sweep;             ///< +1 pitch must rise, -1 must fall, 0 not checked
};

const std::vector<SoundDef>& Sounds()
{
    static const std::vector<SoundDef> sounds = {
        {"Button_Click", ButtonClick, -6.0, false, 0.040, 0.080, 0},
        {"Pause_Click", PauseClick, -6.0, false, 0.060, 0.150, 0},
        {"Close_Popup", ClosePopup, -6.0, false, 0.080, 0.300, -1},
        {"Jump", Jump, -5.0, false, 0.100, 0.400, +1},
        {"Green_Win", GreenWin, -3.0, false, 0.800, 3.000, 0},
        {"Blue_Win", BlueWin, -4.5, false, 0.800, 3.000, 0},
        {"Shot", Shot, -4.0, false, 0.150, 0.500, -1},
        {"Explosion", Explosion, -3.0, false, 0.500, 2.000, 0},
        {"Hit", Hit, -5.0, false, 0.120, 0.500, -1},
        {"Turn", Turn, -6.0, false, 0.200, 0.800, 0},
        {"Teleport", Teleport, -6.0, false, 0.300, 1.000, +1},
        {"Poison", Poison, -6.0, false, 0.300, 1.200, 0},
        {"bg_menu", MenuMusic, -6.0, true, 16.0, 32.0, 0},
    };
    return sounds;
}

Buffer Finish(const SoundDef& def)
{
    Buffer x = def.make();
    if (def.loop)
    {
        double mean = 0.0;
        for (double v : x) mean += v;
        mean /= static_cast<double>(x.size());
        for (double& v : x) v -= mean;
        StartLoopAtZeroCrossing(x);
    }
    else
    {
        FadeOutTail(x, 0.01);
        RemoveDcOneShot(x);
    }
    Normalise(x, def.peakDb);
    return x;
}

int Generate(const std::filesystem::path& dir)
{
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    int failures = 0;
    for (const SoundDef& def : Sounds())
    {
        const std::filesystem::path path = dir / (std::string(def.name) + ".wav");
        if (!WriteWav(path, Quantise(Finish(def))))
        {
            std::fprintf(stderr, "vantor-soundgen: cannot write %s\n", path.string().c_str());
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}

// ---- Check mode ----------------------------------------------------------------------------

std::uint32_t GetLe(const std::string& bytes, std::size_t at, int width)
{
    std::uint32_t value = 0;
    for (int i = 0; i < width; ++i)
        value |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    return value;
}

struct WavFile
{
    int format = 0, channels = 0, rate = 0, bits = 0;
    Buffer samples;  ///< in [-1, 1)
};

/// Reads a RIFF/WAVE file, walking its chunks. Returns an empty string on success, else the reason.
std::string ReadWav(const std::filesystem::path& path, WavFile& wav)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) return "cannot open";
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0)
        return "not a RIFF/WAVE file";
    bool haveFormat = false, haveData = false;
    std::size_t at = 12;
    while (at + 8 <= bytes.size())
    {
        const std::string id = bytes.substr(at, 4);
        const std::size_t size = GetLe(bytes, at + 4, 4);
        const std::size_t body = at + 8;
        if (body + size > bytes.size()) return "chunk '" + id + "' runs past the end of the file";
        if (id == "fmt " && size >= 16)
        {
            wav.format = static_cast<int>(GetLe(bytes, body, 2));
            wav.channels = static_cast<int>(GetLe(bytes, body + 2, 2));
            wav.rate = static_cast<int>(GetLe(bytes, body + 4, 4));
            wav.bits = static_cast<int>(GetLe(bytes, body + 14, 2));
            haveFormat = true;
        }
        else if (id == "data" && haveFormat && wav.bits == 16)
        {
            wav.samples.resize(size / 2);
            for (std::size_t n = 0; n < wav.samples.size(); ++n)
                wav.samples[n] = static_cast<std::int16_t>(GetLe(bytes, body + 2 * n, 2)) / 32768.0;
            haveData = true;
        }
        at = body + size + (size & 1);
    }
    if (!haveFormat) return "no fmt chunk";
    if (!haveData) return "no 16-bit data chunk";
    return {};
}

/// Rising zero crossings per second over a stretch of samples: tracks the fundamental's pitch.
double CrossingRate(const Buffer& x, std::size_t begin, std::size_t end)
{
    int crossings = 0;
    for (std::size_t n = begin + 1; n < end; ++n)
        if (x[n - 1] < 0.0 && x[n] >= 0.0) ++crossings;
    return end > begin ? crossings * static_cast<double>(SampleRate) / static_cast<double>(end - begin) : 0.0;
}

/// Checks one file; prints a line of measurements and one line per problem. Returns problem count.
int CheckSound(const std::filesystem::path& dir, const SoundDef& def)
{
    const std::filesystem::path path = dir / (std::string(def.name) + ".wav");
    WavFile wav;
    if (const std::string error = ReadWav(path, wav); !error.empty())
    {
        std::printf("FAIL %-13s %s: %s\n", def.name, path.string().c_str(), error.c_str());
        return 1;
    }
    std::vector<std::string> problems;
    if (wav.format != 1 || wav.channels != 1 || wav.rate != SampleRate || wav.bits != 16)
        problems.push_back("format is not 16-bit mono PCM at 44100 Hz");
    const Buffer& x = wav.samples;
    const double seconds = static_cast<double>(x.size()) / SampleRate;
    const double peak = Peak(x);
    double mean = 0.0;
    for (double v : x) mean += v;
    mean = x.empty() ? 0.0 : mean / static_cast<double>(x.size());

    if (seconds < def.minSeconds || seconds > def.maxSeconds)
        problems.push_back("duration " + std::to_string(seconds) + " s outside its range");
    if (GainToDb(peak) >= -1.0) problems.push_back("peak at or above -1 dBFS");
    if (GainToDb(peak) < -20.0) problems.push_back("peak below -20 dBFS: nearly silent");
    if (std::abs(mean) > 0.001) problems.push_back("DC offset above 0.1% of full scale");

    const double edgeLimit = 0.01;  // 1% of full scale
    if (!x.empty() && !def.loop && (std::abs(x.front()) > edgeLimit || std::abs(x.back()) > edgeLimit))
        problems.push_back("starts or ends away from zero (audible click)");

    double seamStep = 0.0;
    if (def.loop && x.size() > 2)
    {
        double largestStep = 0.0;
        for (std::size_t n = 1; n < x.size(); ++n) largestStep = std::max(largestStep, std::abs(x[n] - x[n - 1]));
        const double first = x.front(), last = x.back();
        seamStep = first - last;
        if (std::abs(first) > edgeLimit || std::abs(last) > edgeLimit)
            problems.push_back("loop does not start and end near zero");
        if (!(last <= 0.0 && first >= 0.0) && !(last >= 0.0 && first <= 0.0))
            problems.push_back("loop seam is not a zero crossing");
        if (std::abs(seamStep) > largestStep) problems.push_back("loop seam jumps more than any step inside");
        // The step across the seam must carry on the wave's direction (same phase, no kink).
        const double stepAfter = x[1] - x[0];
        if (seamStep * stepAfter < 0.0 && std::abs(seamStep) > 1e-4 && std::abs(stepAfter) > 1e-4)
            problems.push_back("loop seam reverses the wave's direction");
    }
    if (def.sweep != 0)
    {
        const std::size_t half = x.size() / 2;
        const double early = CrossingRate(x, 0, half), late = CrossingRate(x, half, x.size());
        if (def.sweep > 0 && !(late > early * 1.2)) problems.push_back("pitch does not sweep upward");
        if (def.sweep < 0 && !(late < early / 1.2)) problems.push_back("pitch does not sweep downward");
    }

    std::printf("%s %-13s %7.3f s  peak %6.2f dBFS  rms %6.2f dBFS  dc %+.5f", problems.empty() ? "ok  " : "FAIL",
                def.name, seconds, GainToDb(peak), GainToDb(Rms(x)), mean);
    if (def.loop) std::printf("  seam %+.5f (%+.5f -> %+.5f)", seamStep, x.back(), x.front());
    std::printf("\n");
    for (const std::string& p : problems) std::printf("     %s\n", p.c_str());
    return static_cast<int>(problems.size());
}

int Check(const std::filesystem::path& dir)
{
    int problems = 0;
    for (const SoundDef& def : Sounds()) problems += CheckSound(dir, def);
    std::printf("%s\n", problems == 0 ? "all sounds pass" : "some sounds fail");
    return problems == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::string(argv[1]) == "--check") return Check(argv[2]);
    if (argc == 2 && argv[1][0] != '-') return Generate(argv[1]);
    std::fprintf(stderr, "usage: vantor-soundgen OUTDIR | vantor-soundgen --check DIR\n");
    return 2;
}
