#pragma once
// The engine's audio: owns the mixer backend, loads clips below the resources folder,
// and once a frame (after LateUpdate, when cameras have moved) advances the mixer,
// retires finished voices and re-aims positioned sources at the listener.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/IAudioBackend.h"
#include "engine/core/Math.h"
#include "engine/core/Subsystem.h"

namespace engine {

class AudioSource;
class AudioListener;
class ComponentRegistry;

/// Gain and pan of a positioned sound, for a source relative to a listener.
struct SpatialMix {
    float gain = 1;
    float pan = 0;
};

class AudioSystem : public Subsystem {
public:
    /// Takes the mixer; null means the null backend.
    explicit AudioSystem(std::unique_ptr<IAudioBackend> backend = nullptr,
                         std::filesystem::path resourcesRoot = "assets/Resources");
    ~AudioSystem() override;

    IAudioBackend& backend() { return *mixer; }
    /// Folder that resource paths ("Audios/x") are relative to.
    const std::filesystem::path& resourcesRoot() const { return root; }
    void SetResourcesRoot(std::filesystem::path value) { root = std::move(value); }

    /// The clip of a resource path, or null when no file exists (nothing logged).
    std::shared_ptr<AudioClip> LoadClip(const std::string& path);
    /// The backend handle of a clip, decoding it on first use; 0 (with an error naming
    /// the clip) when it has no file or cannot be decoded.
    AudioClipHandle Prepare(AudioClip& clip);

    /// Scales every sound (0..1).
    void SetMasterVolume(float volume);
    float masterVolume() const { return master; }

    /// The listener positioned sounds are heard from: the first enabled one.
    AudioListener* listener() const { return listeners.empty() ? nullptr : listeners.front(); }

    /// Distance rolloff and pan of a source at `sourcePos` heard by a listener at
    /// `listenerPos` facing `listenerRot` (1/distance beyond minDistance, flat beyond
    /// maxDistance), blended with plain stereo by `spatialBlend`.
    static SpatialMix Spatialize(const Vector3& sourcePos, const Vector3& listenerPos, const Quaternion& listenerRot,
                                 float spatialBlend, float minDistance, float maxDistance);

    /// The audio system of the current engine, or null when it has none.
    static AudioSystem* Current();

    void OnLateUpdate(Engine& engine, float dt) override;

private:
    friend class AudioSource;
    friend class AudioListener;
    void Register(AudioSource* source);
    void Unregister(AudioSource* source);
    void Register(AudioListener* l);
    void Unregister(AudioListener* l);
    SpatialMix MixFor(const AudioSource& source) const;
    void ApplyMix(AudioSource& source);

    std::unique_ptr<IAudioBackend> mixer;
    std::filesystem::path root;
    struct Loaded {
        AudioClipHandle handle = 0;
        float length = -1;
    };
    std::map<std::string, Loaded> loaded;  // by file
    std::vector<AudioSource*> sources;
    std::vector<AudioListener*> listeners;
    float master = 1;
    bool listenersScanned = false;
};

/// Registers AudioSource and AudioListener under their type names.
void RegisterAudioComponents(ComponentRegistry& registry);

}  // namespace engine
