#pragma once
// A mixer for tests: records every call and plays voices in simulated time, so a
// voice ends when its clip's length has passed in Update (unscaled seconds).
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/IAudioBackend.h"

namespace engine {

class RecordingAudioBackend : public IAudioBackend {
public:
    /// One recorded call. Fields a call does not use keep their defaults.
    struct Call {
        std::string op;  // "LoadClip", "UnloadClip", "Play", "Stop", "Pause", "Resume",
                         // "SetVolume", "SetPan", "SetMasterVolume"
        std::string file;
        AudioVoice voice = -1;
        float volume = 0;
        float pan = 0;
        bool loop = false;
    };
    struct VoiceState {
        std::string file;
        float volume = 1;
        float pan = 0;
        bool loop = false;
        bool positioned = false;
        bool paused = false;
        bool playing = true;
        double position = 0;  // seconds into the clip
        float length = 1;
    };

    /// Length given to clips with no registered length.
    float defaultLength = 1.0f;
    /// Gives a file a length; a registered file also loads when it is not on disk.
    void SetClipLength(const std::string& file, float seconds) { lengths[file] = seconds; }
    /// Makes a file fail to load (as a corrupt file would).
    void SetUndecodable(const std::string& file) { undecodable[file] = true; }

    std::vector<Call> calls;
    int Count(std::string_view op) const;
    /// Recorded calls of one kind, in order.
    std::vector<Call> CallsOf(std::string_view op) const;
    /// State of a voice ever started; null for an unknown id.
    const VoiceState* Voice(AudioVoice voice) const;
    /// Voices playing now (paused ones included), in start order.
    std::vector<AudioVoice> PlayingVoices() const;
    float masterVolume = 1;

    AudioClipInfo LoadClip(const std::string& file) override;
    void UnloadClip(AudioClipHandle clip) override;
    AudioVoice Play(AudioClipHandle clip, const AudioPlayParams& params) override;
    void Stop(AudioVoice voice) override;
    void Pause(AudioVoice voice) override;
    void Resume(AudioVoice voice) override;
    bool IsPlaying(AudioVoice voice) const override;
    void SetVolume(AudioVoice voice, float volume) override;
    void SetPan(AudioVoice voice, float pan) override;
    void SetMasterVolume(float volume) override;
    void Update(float unscaledDt) override;

private:
    struct Clip {
        std::string file;
        float length;
    };
    std::map<std::string, float> lengths;
    std::map<std::string, bool> undecodable;
    std::map<AudioClipHandle, Clip> clips;
    std::map<AudioVoice, VoiceState> voices;
    AudioClipHandle nextClip = 1;
    AudioVoice nextVoice = 1;
};

}  // namespace engine
