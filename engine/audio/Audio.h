#pragma once
// The sound output: SDL2_mixer on a real device when one can be opened, otherwise a silent dummy.
// Either way every voice (a clip playing on behalf of an audio source) is tracked here on frame
// time, so isPlaying, positions and the play log behave the same with and without a device.
// Every call is harmless before open(), after close() and without a device.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class AudioClip;
class AudioSource;

using VoiceId = std::uint64_t;

class Audio {
public:
    /// One started playback, kept for tests and diagnostics.
    struct PlayRecord {
        std::string clip;    ///< the clip's asset path, or its name when made at run time
        std::string source;  ///< name of the source's scene object ("" without a source)
        float volume = 1.0f; ///< effective volume when it started (source × one-shot × master)
        bool loop = false;
        bool oneShot = false;
        long long frame = 0; ///< Time::frameCount() when it started
    };

    /// Opens the output. allowDevice false (headless) or no device: the silent dummy. Returns
    /// true when a real device is open.
    static bool open(bool allowDevice = true);
    /// Stops every voice and closes the device (the dummy stays usable).
    static void close();
    /// A real device is open.
    static bool hasDevice();

    /// Master volume 0..1 (default 1), applied on top of every voice.
    static void setMasterVolume(float volume);
    static float masterVolume();

    /// Advances every unpaused voice by `seconds` of real time and ends the ones that ran out.
    /// Called once a frame (see installMediaFrameHook).
    static void update(float seconds);

    // ---- voices (used by AudioSource) ----
    /// Starts a clip; volumeScale multiplies the source's volume. Returns 0 when nothing starts.
    static VoiceId start(AudioClip& clip, AudioSource* source, float volumeScale, bool loop, bool oneShot);
    static void stopVoice(VoiceId id);
    /// True while the voice has not ended (paused voices count as playing here).
    static bool voiceAlive(VoiceId id);
    static bool voicePaused(VoiceId id);
    /// Seconds played into the clip (wrapping for loops); 0 for an ended voice.
    static float voicePosition(VoiceId id);
    /// Stops, pauses or resumes every voice of a source.
    static void stopSource(const AudioSource& source);
    static void pauseSource(const AudioSource& source, bool paused);
    /// Voices still alive: all of them, or those of one source.
    static int voiceCount();
    static int voiceCount(const AudioSource& source);
    /// Pushes a source's current volume to its voices at once.
    static void refreshVolume(const AudioSource& source);
    /// A clip is being destroyed: its voices end now.
    static void clipGone(const AudioClip& clip);

    // ---- the play log ----
    /// The most recent starts, oldest first (at most kLogSize).
    static const std::vector<PlayRecord>& recentPlays();
    /// Starts since the last reset or clearLog().
    static long long playCount();
    static void clearLog();
    static constexpr size_t kLogSize = 256;

    /// Stops everything, clears the log, master volume 1 (the device stays as it is; tests).
    static void reset();
};

}  // namespace engine
