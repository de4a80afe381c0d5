#pragma once
// The mixer the audio system drives: SDL2_mixer in the app, a recording mixer in tests,
// a null mixer when there is no sound. Everything positional (distance, rolloff, pan
// from the listener's angle) is computed by the engine; a backend only mixes voices
// with a gain and a stereo pan.
#include <cstdint>
#include <string>

namespace engine {

/// A clip decoded by the backend; 0 means "none".
using AudioClipHandle = int32_t;
/// One playback started by Play; unique per call and never reused, so a stale
/// voice id can never stop a sound that later took over the same mixer channel.
/// -1 means "none".
using AudioVoice = int64_t;

/// Result of loading a clip.
struct AudioClipInfo {
    AudioClipHandle handle = 0;  // 0 when the file could not be decoded
    float length = -1;           // seconds; -1 when unknown
    std::string error;           // why loading failed, for the log
    bool silent = false;         // nothing loaded because the backend has no device: not an error
};

/// How a voice starts.
struct AudioPlayParams {
    float volume = 1;   // final gain 0..1 (source volume, one-shot scale, rolloff applied)
    float pan = 0;      // -1 full left .. 0 centre .. 1 full right
    bool loop = false;  // repeat until stopped
    bool positioned = false;  // heard from a place: its pan may change while it plays
};

class IAudioBackend {
public:
    virtual ~IAudioBackend() = default;

    /// Decodes a .wav or .ogg file (absolute or relative to the working folder).
    virtual AudioClipInfo LoadClip(const std::string& file) = 0;
    /// Frees a clip; voices still playing it are stopped first.
    virtual void UnloadClip(AudioClipHandle clip) = 0;

    /// Starts a clip on a free mixer channel; -1 when the clip is unknown or no channel is free.
    virtual AudioVoice Play(AudioClipHandle clip, const AudioPlayParams& params) = 0;
    /// Stops a voice; unknown or finished voices are ignored.
    virtual void Stop(AudioVoice voice) = 0;
    /// Holds a voice at its position; Resume continues it.
    virtual void Pause(AudioVoice voice) = 0;
    virtual void Resume(AudioVoice voice) = 0;
    /// True from Play until the voice ends or is stopped (a paused voice counts as playing).
    virtual bool IsPlaying(AudioVoice voice) const = 0;

    /// Changes the gain of a voice (volume changes, positional updates).
    virtual void SetVolume(AudioVoice voice, float volume) = 0;
    /// Changes the stereo pan of a voice (positional updates).
    virtual void SetPan(AudioVoice voice, float pan) = 0;
    /// Scales every voice (the listener's volume); 1 by default.
    virtual void SetMasterVolume(float volume) = 0;

    /// Called once a frame with unscaled seconds; mixers with their own thread ignore it.
    virtual void Update(float /*unscaledDt*/) {}
};

}  // namespace engine
