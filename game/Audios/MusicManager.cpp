/*
 * Plays music on one source and effects on sources that move between an idle and a used list.
 * Awake claims the single instance, adds the music source and loads the saved volumes. PlaySound
 * takes an idle source or adds one, starts it and leaves WaitForEnd to poll it; Release then
 * returns the source to the idle list or destroys it. The play methods share the clip cache behind
 * GetAudioClip.
 */
#include "game/Audios/MusicManager.h"

#include <algorithm>

#include "game/Shared/SingleInstance.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/platform/Prefs.h"

namespace VantorGame::Audios {
using Instances = Tarnix::Shared::SingleInstance<MusicManager>;

MusicManager::~MusicManager() = default;

// Returns null while no engine is running, so callers must test the result. An object that already
// carries the name is reused, and gets the component if it lacks one.
MusicManager* MusicManager::Instance() {
    if (auto* m = Instances::Get()) return m;
    engine::Engine* eng = engine::Engine::Current();
    if (!eng) return nullptr;
    engine::GameObject* go = eng->Find(kObjectName);
    if (!go) go = eng->CreateGameObject(kObjectName);
    auto* manager = go->GetComponent<MusicManager>();
    if (!manager) manager = go->AddComponent<MusicManager>();
    Instances::Claim(manager);
    return manager;
}

void MusicManager::Reflect(engine::Reflector& r) {
    r.Field("musicVolume", musicVolume);
    r.Field("soundVolume", soundVolume);
    r.Field("musicVolumePrefs", musicVolumePrefs);
    r.Field("soundVolumePrefs", soundVolumePrefs);
    r.Field("poolCount", poolCount);
    r.Method("ChangeMusicVolume", &MusicManager::ChangeMusicVolume);
    r.Method("ChangeSoundVolume", &MusicManager::ChangeSoundVolume);
}

void MusicManager::Awake() {
    if (!Instances::Claim(this)) {
        // A second manager (a scene that carries one) leaves the first in charge.
        gameObject()->GetEngine()->Destroy(this);
        // Leaving here means the surplus manager never gets a music source, so PlayMusic on it
        // does nothing.
        return;
    }
    auto* source = gameObject()->AddComponent<engine::AudioSource>();
    source->SetPlayOnAwake(false);
    // Must be set before Init, which passes the loaded music volume on to this source.
    musicAudioSource = engine::Ref<engine::AudioSource>(source);
    gameObject()->GetEngine()->MarkPersistent(gameObject());
    // The volumes the player chose last time apply from the start.
    Init();
}

// Having no AudioSystem counts as a missing clip. Since failures stay out of the cache, a later
// request for the same path tries the load again and logs again.
std::shared_ptr<engine::AudioClip> MusicManager::GetAudioClip(const std::string& path) {
    if (auto it = audioClipDict.find(path); it != audioClipDict.end()) return it->second;
    auto* audio = engine::AudioSystem::Current();
    std::shared_ptr<engine::AudioClip> clip = audio ? audio->LoadClip(path) : nullptr;
    if (!clip) {
        engine::Log::Error(kMissingClip + path);
        return nullptr;
    }
    audioClipDict[path] = clip;
    return clip;
}

// The path is the full resource path, folder included, as ClipPath builds it.
void MusicManager::PlayMusic(const std::string& path, bool isLoop) {
    auto* music = musicAudioSource.Get();
    if (!music) return;
    auto clip = GetAudioClip(path);
    music->Stop();
    // Set even when the clip is null; otherwise Play below would start the previous music again.
    music->SetClip(clip);
    if (clip) clip->LoadAudioData();
    music->SetLoop(isLoop);
    music->SetVolume(musicVolume);
    music->Play();
}

void MusicManager::PlaySound(const std::string& path, std::function<void()> func) {
    // Sources of a destroyed object read as gone: drop them first.
    std::erase_if(unusedSoundAudioSourceList, [](const auto& s) { return !s; });
    // poolCount does not limit growth here, only the idle list in Release. With poolCount 5, eight
    // overlapping effects use eight sources; as they end, the first five are kept and the last
    // three destroyed.
    if (unusedSoundAudioSourceList.empty()) {
        auto* added = gameObject()->AddComponent<engine::AudioSource>();
        added->SetPlayOnAwake(false);
        unusedSoundAudioSourceList.emplace_back(added);
    }
    // Copied, not referenced, because the erase on the next line removes the front entry.
    engine::Ref<engine::AudioSource> source = unusedSoundAudioSourceList.front();
    unusedSoundAudioSourceList.erase(unusedSoundAudioSourceList.begin());
    usedSoundAudioSourceList.push_back(source);
    auto clip = GetAudioClip(path);
    source->SetClip(clip);
    if (clip) clip->LoadAudioData();
    source->SetVolume(soundVolume);
    source->SetLoop(false);
    source->Play();
    StartCoroutine(WaitForEnd(source, std::move(func)));
}

// The parameters are taken by value because the coroutine outlives the PlaySound call that starts
// it; references would dangle after the first wait.
engine::Routine MusicManager::WaitForEnd(engine::Ref<engine::AudioSource> source, std::function<void()> func) {
    // Checked once a frame, from the next one on: a source with no clip is released then.
    do {
        co_await engine::NextFrame{};
    } while (source && source->isPlaying());
    // Released before the callback, so a sound that func starts can already reuse this source. If
    // the source was destroyed meanwhile, Release gets null and func still runs.
    Release(source.Get());
    if (func) func();
}

// A null source only clears dead entries from the used list.
void MusicManager::Release(engine::AudioSource* source) {
    std::erase_if(usedSoundAudioSourceList, [source](const auto& s) { return !s || s.Get() == source; });
    if (!source) return;
    // The signed comparison makes a poolCount of 0 or less keep no idle sources at all.
    if (int32_t(unusedSoundAudioSourceList.size()) >= poolCount) {
        gameObject()->GetEngine()->Destroy(source);
        return;
    }
    // A source listed twice as idle would be given to two sounds at once, and the second would cut
    // off the first.
    bool present = std::any_of(unusedSoundAudioSourceList.begin(), unusedSoundAudioSourceList.end(),
                               [source](const auto& s) { return s.Get() == source; });
    if (!present) unusedSoundAudioSourceList.emplace_back(source);
}

void MusicManager::Play3dSound(const std::string& path, const engine::Vector3& position) {
    auto clip = GetAudioClip(path);
    if (clip) engine::AudioSource::PlayClipAtPoint(clip, position);
}

void MusicManager::Init() {
    // Without a saved key the field keeps its present value, so a volume set through Reflect is
    // not replaced by the fallback of 1.
    if (engine::Prefs::HasKey(musicVolumePrefs))
        musicVolume = std::clamp(engine::Prefs::GetFloat(musicVolumePrefs, 1), 0.0f, 1.0f);
    if (engine::Prefs::HasKey(soundVolumePrefs))
        soundVolume = std::clamp(engine::Prefs::GetFloat(soundVolumePrefs, 1), 0.0f, 1.0f);
    if (auto* music = musicAudioSource.Get()) music->SetVolume(musicVolume);
}

void MusicManager::SetVolume(float music, float sound) {
    ChangeMusicVolume(music);
    ChangeSoundVolume(sound);
}

namespace {
// A tampered preference or a slider out of range must not make the game louder than full.
float ClampVolume(float v) { return v >= 0.0f ? std::min(v, 1.0f) : 0.0f; }
}  // namespace

void MusicManager::ChangeMusicVolume(float volume) {
    // ClampVolume turns 1.5 into 1 and -0.2 into 0. NaN fails its >= test and also becomes 0.
    musicVolume = ClampVolume(volume);
    if (auto* music = musicAudioSource.Get()) music->SetVolume(musicVolume);
    engine::Prefs::SetFloat(musicVolumePrefs, musicVolume);
}

void MusicManager::ChangeSoundVolume(float volume) {
    soundVolume = ClampVolume(volume);
    for (auto* list : {&unusedSoundAudioSourceList, &usedSoundAudioSourceList})
        for (auto& s : *list)
            if (s) s->SetVolume(soundVolume);
    engine::Prefs::SetFloat(soundVolumePrefs, soundVolume);
}

}  // namespace VantorGame::Audios
