#pragma once
// The engine's mixer on SDL2_mixer: clips decoded into memory, one mixer channel per
// voice from a pool, gain and stereo pan per voice. Without a sound device (or with
// SDL_AUDIODRIVER=dummy) clips still load and voices still run their course, silently;
// if no device opens at all it stays quiet and never fails.
#include <map>
#include <string>
#include <vector>

#include "engine/audio/IAudioBackend.h"

struct Mix_Chunk;

namespace vantor {

class SdlMixerBackend : public engine::IAudioBackend {
public:
    /// Effect voices that can sound at once.
    static constexpr int Channels = 32;

    SdlMixerBackend();
    ~SdlMixerBackend() override;

    /// Opens the audio device; false (logged, and the mixer stays silent) when it cannot.
    bool Open();
    /// Stops everything and closes the device (before SDL itself shuts down).
    void Close();
    bool isOpen() const { return opened; }

    engine::AudioClipInfo LoadClip(const std::string& file) override;
    void UnloadClip(engine::AudioClipHandle clip) override;
    engine::AudioVoice Play(engine::AudioClipHandle clip, const engine::AudioPlayParams& params) override;
    void Stop(engine::AudioVoice voice) override;
    void Pause(engine::AudioVoice voice) override;
    void Resume(engine::AudioVoice voice) override;
    bool IsPlaying(engine::AudioVoice voice) const override;
    void SetVolume(engine::AudioVoice voice, float volume) override;
    void SetPan(engine::AudioVoice voice, float pan) override;
    void SetMasterVolume(float volume) override;

private:
    // Opens SDL audio and the mixer; "" on success, else why not.
    std::string TryOpen();

    /// The mixer channel a live voice plays on, or -1.
    int ChannelOf(engine::AudioVoice voice) const;
    void ApplyVolume(int channel);

    struct ChannelState {
        engine::AudioVoice voice = -1;
        float volume = 1;
    };
    std::map<engine::AudioClipHandle, Mix_Chunk*> clips;
    std::vector<ChannelState> channels;
    engine::AudioClipHandle nextClip = 1;
    engine::AudioVoice nextVoice = 1;
    float master = 1;
    int frequency = 44100;
    int outputChannels = 2;
    int bytesPerSample = 2;
    bool opened = false;
    bool sdlAudioStarted = false;
};

}  // namespace vantor
