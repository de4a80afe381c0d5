#pragma once
// A mixer that plays nothing: clips load when their file exists, voices end at once.
#include <cstdint>

#include "engine/audio/IAudioBackend.h"

namespace engine {

class NullAudioBackend : public IAudioBackend {
public:
    AudioClipInfo LoadClip(const std::string& file) override;
    void UnloadClip(AudioClipHandle) override {}
    AudioVoice Play(AudioClipHandle clip, const AudioPlayParams&) override { return clip ? nextVoice++ : -1; }
    void Stop(AudioVoice) override {}
    void Pause(AudioVoice) override {}
    void Resume(AudioVoice) override {}
    bool IsPlaying(AudioVoice) const override { return false; }
    void SetVolume(AudioVoice, float) override {}
    void SetPan(AudioVoice, float) override {}
    void SetMasterVolume(float) override {}

private:
    AudioClipHandle nextClip = 1;
    AudioVoice nextVoice = 1;
};

}  // namespace engine
