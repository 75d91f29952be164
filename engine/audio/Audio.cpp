/*
 * Tracks playing clips as voices and drives SDL_mixer channels for them when a device is open.
 * start() creates a voice, update() advances its position by the time passed in and decides when
 * it ends, and the stop calls remove voices early. The mixer is never asked whether a sound has
 * finished, so the bookkeeping is the same with silent output. All functions share one state
 * object, whose channel flags must match the channels that voices hold.
 */
#include "engine/audio/Audio.h"

#if defined(__linux__)
#include <dlfcn.h>
#endif

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

struct Voice {
    // Ids count up from 1, so 0 is free to mean no voice and, inside update(), a voice about to be
    // removed.
    VoiceId id = 0;
    Ref<AudioClip> clip;
    // Not owned. Read through it only while sourceLife says the source is alive; comparing the
    // address needs no such check.
    const AudioSource* source = nullptr;
    std::shared_ptr<Lifeline> sourceLife;
    float scale = 1.0f;
    bool loop = false;
    bool oneShot = false;
    bool paused = false;
    double position = 0.0;
    int channel = -1;  // mixer channel while a device is open
};

struct State {
    bool device = false;
    bool subsystemUp = false;
    float master = 1.0f;
    VoiceId nextId = 1;
    std::vector<Voice> voices;
    // Indexed by mixer channel number. A flag is cleared when its voice is silenced, not when the
    // mixer runs out of samples.
    std::vector<bool> channelBusy;
    std::vector<Audio::PlayRecord> log;
    long long plays = 0;
};

State& state() {
    static State s;
    return s;
}

float effectiveVolume(const Voice& v) {
    const State& s = state();
    float src = 1.0f;
    if (v.source && v.sourceLife && v.sourceLife->alive) src = v.source->volume;
    return std::clamp(src, 0.0f, 1.0f) * std::clamp(v.scale, 0.0f, 1.0f) * s.master;
}

void pushVolume(const Voice& v) {
    // Converts to the mixer's integer range, where the maximum is 128: a volume of 0.2 becomes
    // 25.6 and is rounded to 26.
    if (v.channel >= 0) Mix_Volume(v.channel, static_cast<int>(std::lround(effectiveVolume(v) * MIX_MAX_VOLUME)));
}

// Reserves the lowest free channel. When all are taken the pool doubles, so with 32 busy channels
// it grows to 64 and returns 32. The caller must hand the channel back through silence().
int takeChannel() {
    State& s = state();
    for (size_t i = 0; i < s.channelBusy.size(); ++i)
        if (!s.channelBusy[i]) {
            s.channelBusy[i] = true;
            return static_cast<int>(i);
        }
    const size_t grown = std::max<size_t>(16, s.channelBusy.size() * 2);
    Mix_AllocateChannels(static_cast<int>(grown));
    const size_t first = s.channelBusy.size();
    s.channelBusy.resize(grown, false);
    s.channelBusy[first] = true;
    return static_cast<int>(first);
}

// Gives up the voice's channel but leaves the voice in the list. Calling it again is harmless,
// because the channel is then -1.
void silence(Voice& v) {
    State& s = state();
    if (v.channel < 0) return;
    if (s.device) Mix_HaltChannel(v.channel);
    if (static_cast<size_t>(v.channel) < s.channelBusy.size()) s.channelBusy[static_cast<size_t>(v.channel)] = false;
    v.channel = -1;
}

// Silences and drops the voices that match, keeping the others in their order. The list is
// replaced, so pointers from findVoice() do not survive this call.
template <class Pred>
void endVoices(Pred pred) {
    std::vector<Voice>& voices = state().voices;
    std::vector<Voice> keep;
    keep.reserve(voices.size());
    for (Voice& v : voices) {
        if (pred(v)) silence(v);
        else keep.push_back(std::move(v));
    }
    voices.swap(keep);
}

// The pointer is valid only until the voice list changes, so callers use it at once and do not
// store it.
Voice* findVoice(VoiceId id) {
    for (Voice& v : state().voices)
        if (v.id == id) return &v;
    return nullptr;
}

}  // namespace

namespace {
#if defined(__linux__)
void ignoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}
#endif

// On a machine without a sound card the ALSA library prints its own errors to stderr while SDL
// probes it; SDL reports the failure anyway, so those lines are only noise for the player.
void quietSoundLibraries() {
#if defined(__linux__)
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    static bool done = false;
    if (done) return;
    done = true;
    // The library is looked up at run time, so the program needs no link to ALSA and carries on
    // when it is absent. The handle stays open, which keeps the library and its handler loaded.
    if (void* lib = dlopen("libasound.so.2", RTLD_LAZY)) {
        if (auto set = reinterpret_cast<int (*)(Handler)>(dlsym(lib, "snd_lib_error_set_handler")))
            set(&ignoreAlsaMessage);
    }
#endif
}
}  // namespace

bool Audio::open(bool allowDevice) {
    State& s = state();
    // Reopening while a device is open changes nothing, so running voices keep their channels.
    if (s.device) return true;
    if (!allowDevice) {
        Log::info("sound: silent output (no device requested)");
        return false;
    }
    quietSoundLibraries();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::info(std::string("sound: no audio device, silent output (") + SDL_GetError() + ")");
        return false;
    }
    s.subsystemUp = true;
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Log::info(std::string("sound: the device could not be opened, silent output (") + Mix_GetError() + ")");
        // Undoes the steps above in reverse order, leaving the state as it was before the call so
        // that open() can be tried again.
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        s.subsystemUp = false;
        return false;
    }
    s.device = true;
    // The flags and the mixer's channel count must start at the same size, since takeChannel()
    // uses a flag's index as the channel number.
    s.channelBusy.assign(32, false);
    Mix_AllocateChannels(32);
    // Voices started before the device opened stay silent; new ones sound.
    Log::info("sound: device open");
    return true;
}

void Audio::close() {
    State& s = state();
    // Voices end while the device flag is still set, because silence() halts a channel only then.
    endVoices([](const Voice&) { return true; });
    if (s.device) {
        // Decoded chunks are freed before the mixer closes. The clips keep their encoded bytes and
        // can decode again after a later open().
        AudioClip::releaseAllChunks();
        Mix_CloseAudio();
        Mix_Quit();
    }
    if (s.subsystemUp) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    s.device = false;
    s.subsystemUp = false;
    s.channelBusy.clear();
}

bool Audio::hasDevice() { return state().device; }

void Audio::setMasterVolume(float volume) {
    state().master = std::clamp(volume, 0.0f, 1.0f);
    for (const Voice& v : state().voices) pushVolume(v);
}

float Audio::masterVolume() { return state().master; }

void Audio::update(float seconds) {
    State& s = state();
    // A negative time counts as zero, so positions never run backwards.
    const double dt = std::max(0.0f, seconds);
    for (Voice& v : s.voices) {
        // A voice started without a source has no lifeline and is not ended here.
        const bool sourceGone = v.sourceLife && !v.sourceLife->alive;
        if (!v.clip || sourceGone) {
            silence(v);
            // Only marked here and erased after the loop, so the list does not shift while it is
            // being walked.
            v.id = 0;
            continue;
        }
        if (!v.paused) {
            v.position += dt;
            const double len = v.clip->length();
            if (v.position >= len) {
                // A loop keeps the overshoot: 2.3 s into a 2 s clip continues at about 0.3 s. A
                // clip of length 0 ends even when looped, which also avoids fmod by zero.
                if (v.loop && len > 0.0) {
                    v.position = std::fmod(v.position, len);
                } else {
                    silence(v);
                    v.id = 0;
                    continue;
                }
            }
        }
        // Repeated on each update, so a changed source volume is heard without a refreshVolume()
        // call.
        pushVolume(v);
    }
    s.voices.erase(std::remove_if(s.voices.begin(), s.voices.end(), [](const Voice& v) { return v.id == 0; }),
                   s.voices.end());
}

VoiceId Audio::start(AudioClip& clip, AudioSource* source, float volumeScale, bool loop, bool oneShot) {
    State& s = state();
    // A clip that is dead or about to be destroyed gets no voice, no log entry and no play count.
    if (!clip.alive() || clip.destroyPending()) return 0;
    Voice v;
    v.id = s.nextId++;
    v.clip = Ref<AudioClip>(&clip);
    v.source = source;
    if (source) v.sourceLife = source->lifeline();
    v.scale = volumeScale;
    v.loop = loop;
    v.oneShot = oneShot;
    if (s.device) {
        if (Mix_Chunk* chunk = clip.chunk()) {
            v.channel = takeChannel();
            // Set before playback starts, so the first samples do not sound at the volume left by
            // the channel's previous user.
            pushVolume(v);
            // The mixer takes -1 as repeat without end and 0 as play once.
            if (Mix_PlayChannel(v.channel, chunk, loop ? -1 : 0) < 0) {
                Log::warning(std::string("sound '") + clip.name() + "' could not start: " + Mix_GetError());
                // Only the channel is given back. The voice is still tracked and runs its full
                // length in silence, as it would without a device.
                silence(v);
            }
        }
    }
    PlayRecord r;
    r.clip = clip.path().empty() ? clip.name() : clip.path();
    r.source = source ? source->object().name() : "";
    r.volume = effectiveVolume(v);
    r.loop = loop;
    r.oneShot = oneShot;
    r.frame = Time::frameCount();
    // Drops the oldest entry once 256 are held, while the play count goes on rising.
    if (s.log.size() >= kLogSize) s.log.erase(s.log.begin());
    s.log.push_back(std::move(r));
    ++s.plays;
    s.voices.push_back(std::move(v));
    return s.voices.back().id;
}

void Audio::stopVoice(VoiceId id) {
    endVoices([id](const Voice& v) { return v.id == id; });
}

bool Audio::voiceAlive(VoiceId id) { return id && findVoice(id) != nullptr; }

bool Audio::voicePaused(VoiceId id) {
    const Voice* v = findVoice(id);
    return v && v->paused;
}

float Audio::voicePosition(VoiceId id) {
    const Voice* v = findVoice(id);
    return v ? static_cast<float>(v->position) : 0.0f;
}

void Audio::stopSource(const AudioSource& source) {
    endVoices([&](const Voice& v) { return v.source == &source; });
}

void Audio::pauseSource(const AudioSource& source, bool paused) {
    State& s = state();
    for (Voice& v : s.voices) {
        // Voices already in the requested state are skipped. Pausing also stops update() from
        // advancing the position, so a voice without a channel pauses too.
        if (v.source != &source || v.paused == paused) continue;
        v.paused = paused;
        if (v.channel >= 0) {
            if (paused) Mix_Pause(v.channel);
            else Mix_Resume(v.channel);
        }
    }
}

int Audio::voiceCount() { return static_cast<int>(state().voices.size()); }

int Audio::voiceCount(const AudioSource& source) {
    int n = 0;
    for (const Voice& v : state().voices) n += v.source == &source;
    return n;
}

void Audio::refreshVolume(const AudioSource& source) {
    for (const Voice& v : state().voices)
        if (v.source == &source) pushVolume(v);
}

void Audio::clipGone(const AudioClip& clip) {
    // Voices whose reference already reads as empty are ended as well, since they can no longer be
    // matched by address.
    endVoices([&](const Voice& v) { return v.clip.get() == &clip || !v.clip; });
}

const std::vector<Audio::PlayRecord>& Audio::recentPlays() { return state().log; }

long long Audio::playCount() { return state().plays; }

void Audio::clearLog() {
    state().log.clear();
    state().plays = 0;
}

// Ids carry on from where they were, so an id kept from before the reset cannot match a newer
// voice.
void Audio::reset() {
    endVoices([](const Voice&) { return true; });
    State& s = state();
    s.master = 1.0f;
    s.log.clear();
    s.plays = 0;
}

}  // namespace engine
