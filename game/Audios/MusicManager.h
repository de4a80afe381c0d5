#pragma once
// The game's music and sound effects: one music source, a pool of effect sources that
// grows while effects overlap and keeps at most poolCount idle ones, a clip cache for the
// whole run, 3D one-shots, and the two saved volumes. One persistent object
// "MusicManager", created on first use.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

namespace VantorGame::Audios {

class MusicManager : public engine::Component {
public:
    /// Resource folder of every clip the game plays by name.
    static constexpr const char* kAudioFolder = "Audios/";
    /// The resource path of a clip name ("Audios/" + name).
    static std::string ClipPath(const std::string& clipName) { return kAudioFolder + clipName; }
    /// Logged (followed by the path) when a clip has no file.
    static constexpr const char* kMissingClip = "音频在Resource中不存在,请检查音频资源--path";

    engine::Ref<engine::AudioSource> musicAudioSource;
    std::vector<engine::Ref<engine::AudioSource>> unusedSoundAudioSourceList;
    std::vector<engine::Ref<engine::AudioSource>> usedSoundAudioSourceList;
    std::map<std::string, std::shared_ptr<engine::AudioClip>> audioClipDict;
    float musicVolume = 1;
    float soundVolume = 1;
    std::string musicVolumePrefs = "MusicVolume";
    std::string soundVolumePrefs = "SoundVolume";
    int32_t poolCount = 5;

    ~MusicManager() override;
    /// The manager: the object "MusicManager" (made when missing) with the component.
    static MusicManager* Instance();

    void Reflect(engine::Reflector& r) override;
    void Awake() override;
    bool WantsUpdates() const override { return false; }

    /// Replaces the music at once; a missing clip leaves the music silent.
    void PlayMusic(const std::string& path, bool isLoop = true);
    /// Plays a clip once on a pooled source; `func` (if given) runs once after it ended.
    void PlaySound(const std::string& path, std::function<void()> func = {});
    /// Plays a clip once at a world position at full volume (the effect volume does not apply).
    void Play3dSound(const std::string& path, const engine::Vector3& position);
    /// The cached clip, loading it on first use; null (logged, not cached) when missing.
    std::shared_ptr<engine::AudioClip> GetAudioClip(const std::string& path);
    /// Loads the saved volumes (each only when its key exists).
    void Init();
    void SetVolume(float music, float sound);
    /// Clamped to 0..1, applied to the music and saved.
    void ChangeMusicVolume(float volume);
    /// Clamped to 0..1, applied to every idle and playing effect source and saved.
    void ChangeSoundVolume(float volume);

    /// Name of the manager's object.
    static constexpr const char* kObjectName = "MusicManager";

private:
    engine::Routine WaitForEnd(engine::Ref<engine::AudioSource> source, std::function<void()> func);
    void Release(engine::AudioSource* source);
};

}  // namespace VantorGame::Audios
