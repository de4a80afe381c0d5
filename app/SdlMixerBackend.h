#pragma once
// The engine's mixer on SDL2_mixer: short clips decoded into memory, one mixer channel per
// voice from a pool, gain and stereo pan per voice. A long clip (the music) is streamed
// from its file on SDL2_mixer's music stream instead, decoded as it plays: 40 s of
// stereo music would take 7 MB decoded. The one stream goes to the first long, unpositioned
// voice; a second one while it is busy, or a positioned one, is decoded whole and mixed
// on a channel as before, so what is heard is the same either way. Without a sound
// device (or with SDL_AUDIODRIVER=dummy) clips still load and voices still run their
// course, silently; if no device opens at all it stays quiet and never fails.
#include <map>
#include <string>
#include <vector>

#include "engine/audio/IAudioBackend.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace vantor {

class SdlMixerBackend : public engine::IAudioBackend {
public:
    /// Effect voices that can sound at once.
    static constexpr int Channels = 32;
    /// Clips longer than this many seconds are streamed from their file when they can be.
    float streamLongerThan = 8.0f;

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

    struct Clip {
        std::string file;
        Mix_Chunk* chunk = nullptr;  // decoded whole: short clips, or a long one when the stream is taken
        Mix_Music* music = nullptr;  // a long clip, streamed from its file
    };
    /// The mixer channel a live voice plays on, or -1.
    int ChannelOf(engine::AudioVoice voice) const;
    /// Whether a voice is the one on the music stream and still sounding (or paused).
    bool OnStream(engine::AudioVoice voice) const;
    void ApplyVolume(int channel);
    void ApplyStreamVolume();
    /// The clip's whole decoded data, decoding it now if only its stream was open.
    Mix_Chunk* ChunkOf(Clip& clip);

    struct ChannelState {
        engine::AudioVoice voice = -1;
        float volume = 1;
    };
    struct StreamState {
        engine::AudioVoice voice = -1;
        engine::AudioClipHandle clip = 0;
        float volume = 1;
        bool paused = false;
    };
    std::map<engine::AudioClipHandle, Clip> clips;
    std::vector<ChannelState> channels;
    StreamState stream;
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
