#pragma once
// Plays a clip from a scene object: 2D (spatialBlend 0) or positioned relative to the
// listener (spatialBlend 1), plus any number of overlapping one-shots.
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/IAudioBackend.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class AudioSystem;

class AudioSource : public Component {
public:
    AudioSource() = default;
    ~AudioSource() override;

    const std::shared_ptr<AudioClip>& clip() const { return clipAsset; }
    /// Sets the clip for the next Play (a playing voice keeps its clip).
    void SetClip(std::shared_ptr<AudioClip> value) { clipAsset = std::move(value); }
    bool loop() const { return looping; }
    void SetLoop(bool value) { looping = value; }
    float volume() const { return gain; }
    /// Volume 0..1 (clamped); applies at once to what is playing.
    void SetVolume(float value);
    bool playOnAwake() const { return autoPlay; }
    void SetPlayOnAwake(bool value) { autoPlay = value; }
    /// 0: plain stereo at full volume; 1: attenuated and panned from the listener.
    float spatialBlend() const { return blend; }
    void SetSpatialBlend(float value);
    /// Within this distance a positioned sound plays at full volume.
    float minDistance() const { return nearDistance; }
    void SetMinDistance(float value) { nearDistance = value; }
    /// Beyond this distance a positioned sound gets no quieter.
    float maxDistance() const { return farDistance; }
    void SetMaxDistance(float value) { farDistance = value; }

    /// Plays the clip from its start (restarting it if it was playing).
    void Play();
    /// Stops the clip and every one-shot of this source.
    void Stop();
    /// Holds the clip and the one-shots; UnPause continues them.
    void Pause();
    void UnPause();
    /// True while the clip or a one-shot is playing and not paused.
    bool isPlaying() const;
    /// Seconds into the clip (wrapping when looping); 0 when stopped.
    float time() const { return float(playTime); }
    /// Plays another clip once over whatever this source plays, at volume * volumeScale.
    void PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale = 1.0f);

    /// Plays a clip once at a world position, fully positioned, on a temporary object
    /// that removes itself when the sound ends.
    static void PlayClipAtPoint(const std::shared_ptr<AudioClip>& clip, const Vector3& position, float volume = 1.0f);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Reflect(Reflector& r) override;
    bool WantsUpdates() const override { return false; }

private:
    friend class AudioSystem;
    struct OneShot {
        AudioVoice voice;
        float volumeScale;
    };
    AudioSystem* System() const;
    void StopVoices(AudioSystem* system);

    std::shared_ptr<AudioClip> clipAsset;
    bool looping = false;
    float gain = 1;
    bool autoPlay = true;
    float blend = 0;
    float nearDistance = 1;
    float farDistance = 500;

    // Playback state, owned by the audio system's frame update.
    AudioVoice voice = -1;
    std::vector<OneShot> oneShots;
    bool paused = false;
    double playTime = 0;
    float clipLength = -1;
    float lastGain = 1, lastPan = 0;  // mix last sent, so unchanged positions cost no calls
    bool registered = false;
    bool removeWhenDone = false;  // the temporary object of PlayClipAtPoint
};

}  // namespace engine
