/*
 * Runs scene changes as coroutines and keeps the preference naming the current slot in step with
 * the slot files. Most requests pass through Begin, which refuses a change while another runs;
 * each routine then sets changingScene, covers the screen, loads through LevelsManager,
 * SavingSystem or SceneManager, and fades back in. The next-level and retry routines save before
 * the load and restore after it, so state crosses between scenes through the slot. The same flag
 * holds off automatic saves on pause and quit while a change is running.
 */
#include "game/Levels/SavingWrapper.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/data/SceneManager.h"
#include "engine/platform/Prefs.h"
#include "game/Levels/Fader.h"
#include "game/Levels/LevelsManager.h"
#include "game/Saving/SavingSystem.h"

namespace VantorGame::Levels {
namespace {

engine::Ref<Fader> FindFader(engine::Engine* eng) { return engine::Ref<Fader>(eng->FindObjectOfType<Fader>()); }

// An empty reference ends the routine at once, so scene changes still work, without a fade, when
// no fader was found.
engine::Routine FadeTo(engine::Ref<Fader> fader, float target, float time) {
    if (!fader) co_return;
    co_await WaitForFade(fader, fader->Fade(target, time));
}

}  // namespace

void SavingWrapper::Reflect(engine::Reflector& r) {
    r.Field("fadeInTime", fadeInTime);
    r.Field("fadeOutTime", fadeOutTime);
    r.Field("menuLevelBuildIndex", menuLevelBuildIndex);
    r.Field("savePrefix", savePrefix);
    r.Field("hasDelete", hasDelete);
    r.Method("NewGame", &SavingWrapper::NewGame);
    r.Method("ContinueGame", &SavingWrapper::ContinueGame);
    r.Method("NextLevel", &SavingWrapper::NextLevel);
    r.Method("ReloadLevel", &SavingWrapper::ReloadLevel);
    r.Method("LoadMenu", &SavingWrapper::LoadMenu);
    r.Method("Delete", &SavingWrapper::Delete);
}

// Looked up on each call and null when the component is absent, so callers must check the result
// before using it.
Saving::SavingSystem* SavingWrapper::System() const {
    auto* s = gameObject()->GetComponent<Saving::SavingSystem>();
    if (!s) engine::Log::Error("SavingWrapper on " + gameObject()->name + " has no SavingSystem beside it");
    return s;
}

std::string SavingWrapper::GetSaveName(int32_t level) const { return savePrefix + std::to_string(level); }

void SavingWrapper::SetCurrentSave(const std::string& saveFile) { engine::Prefs::SetString(currentSaveKey, saveFile); }

// The length limit counts bytes: 64 pass, 65 do not. Two dots are refused anywhere in the name, so
// "a..b" fails as well. An empty name passes, and GetCurrentSave uses it to mean that there is no
// slot.
bool SavingWrapper::IsAcceptableSlotName(const std::string& name) {
    if (name.size() > kMaxSlotName) return false;
    if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos) return false;
    if (name.find('\0') != std::string::npos || name.find("..") != std::string::npos) return false;
    return true;
}

std::string SavingWrapper::GetCurrentSave() const {
    if (!engine::Prefs::HasKey(currentSaveKey)) return "";
    std::string name = engine::Prefs::GetString(currentSaveKey);
    if (IsAcceptableSlotName(name)) return name;
    // Logged once per refused value: it is asked for on every save.
    static std::string lastRefused;
    // An empty name is never refused, so the initially empty lastRefused cannot hide the first
    // refusal.
    if (lastRefused != name) {
        lastRefused = name;
        engine::Log::Error(std::string("preference ") + currentSaveKey + " refused (a path separator, \"..\", a NUL "
                           "or over 64 characters): treated as missing");
    }
    return "";
}

// Repeats the tests of GetCurrentSave directly, so asking does not log a refused name.
bool SavingWrapper::IsFirstPlay() const {
    return !engine::Prefs::HasKey(currentSaveKey) || !IsAcceptableSlotName(engine::Prefs::GetString(currentSaveKey));
}

// Takes a member pointer rather than a started routine, so nothing is created when the request is
// ignored. The routine itself sets and clears changingScene; a new one passed here must do the
// same on every path.
void SavingWrapper::Begin(engine::Routine (SavingWrapper::*routine)(), const char* what) {
    if (changingScene) {
        engine::Log::Info(std::string("scene change already running; ") + what + " ignored");
        return;
    }
    StartCoroutine((this->*routine)());
}

// Only the preference changes here; no slot file is written or deleted.
void SavingWrapper::NewGame() {
    SetCurrentSave(GetSaveName(1));
    engine::Prefs::Save();
    Begin(&SavingWrapper::LoadFirstScene, "NewGame");
}

void SavingWrapper::ContinueGame() { Begin(&SavingWrapper::LoadLastScene, "ContinueGame"); }

void SavingWrapper::LoadGame(const std::string& saveFile) {
    // A refused name returns before the preference is touched, so the current slot stays selected.
    if (!IsAcceptableSlotName(saveFile)) {
        engine::Log::Error("LoadGame: slot name \"" + saveFile + "\" refused");
        return;
    }
    SetCurrentSave(saveFile);
    Begin(&SavingWrapper::LoadLastScene, "LoadGame");
}

void SavingWrapper::NextLevel() { Begin(&SavingWrapper::LoadNextLevel, "NextLevel"); }
void SavingWrapper::ReloadLevel() { Begin(&SavingWrapper::LoadReloadLevel, "ReloadLevel"); }
void SavingWrapper::LoadMenu() { Begin(&SavingWrapper::LoadMenuScene, "LoadMenu"); }

// Repeats the check from Begin because its routine takes a level, which Begin's pointer type
// cannot carry.
void SavingWrapper::StartLevel(int32_t level) {
    if (changingScene) {
        engine::Log::Info("scene change already running; StartLevel ignored");
        return;
    }
    StartCoroutine(LoadLevelWithSave(level));
}

bool SavingWrapper::Save() {
    auto* levels = LevelsManager::Instance();
    if (!levels) return false;
    // Before the first level has loaded there is nothing of a level to save, and a slot
    // named after level -1 would replace the real one.
    if (levels->CurrentLevelIndex() < 1) return false;
    auto* system = System();
    if (!system) return false;
    const std::string previous = GetCurrentSave();
    // For example, with "sav_3" current and level 4 loaded, "sav_4" is written with the entries of
    // "sav_3", the preference moves to "sav_4", and "sav_3" is deleted last. With no previous slot
    // the new name also serves as the source.
    const std::string slot = GetSaveName(levels->CurrentLevelIndex());
    // The new slot is written (carrying the previous slot's entries) before the previous
    // one goes, so a crash in between leaves a save behind.
    if (!system->Save(slot, previous.empty() ? slot : previous)) return false;
    // Setting the same name again would rewrite the preferences file on every save.
    if (previous != slot) SetCurrentSave(slot);
    // Comes before the delete so that the stored preference already names the new slot when the
    // old files go.
    engine::Prefs::Save();
    if (!previous.empty() && previous != slot) system->Delete(previous);
    return true;
}

bool SavingWrapper::Load() {
    auto* system = System();
    return system && system->Load(GetCurrentSave());
}

void SavingWrapper::RemoveOldSaver() {
    if (auto* system = System()) {
        // The name has to be read before DeleteKey below, since GetCurrentSave gets it from that
        // same key.
        const std::string slot = GetCurrentSave();
        if (engine::Prefs::HasKey(currentSaveKey)) system->Delete(slot);
    }
    engine::Prefs::DeleteKey(currentSaveKey);
    engine::Prefs::Save();
}

void SavingWrapper::Delete() {
    RemoveOldSaver();
    // Stops AutoSave only; the explicit Save calls in the next-level and retry routines still
    // write a slot.
    hasDelete = true;
}

std::vector<std::string> SavingWrapper::ListSaves() {
    auto* system = System();
    return system ? system->ListSaves() : std::vector<std::string>{};
}

// Levels are compared as numbers, not text, so "sav_10" wins over "sav_9".
std::string SavingWrapper::SlotOnDisk() {
    std::string best;
    long bestLevel = -1;
    for (const std::string& name : ListSaves()) {
        if (name.size() <= savePrefix.size() || name.compare(0, savePrefix.size(), savePrefix) != 0) continue;
        const std::string digits = name.substr(savePrefix.size());
        // At most nine digits fit even a 32-bit long, so stol cannot throw. The bare prefix was
        // skipped above, so digits is not empty here.
        if (digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) continue;
        const long level = std::stol(digits);
        if (level > bestLevel) {
            bestLevel = level;
            best = name;
        }
    }
    return best;
}

void SavingWrapper::AutoSave() {
    if (hasDelete) return;
    // Mid-change the new scene is not restored yet: saving it would write its fresh state
    // over the slot that was just saved or is being loaded.
    if (changingScene) {
        engine::Log::Info("scene change running: automatic save skipped (the slot on disk is current)");
        return;
    }
    Save();
}

void SavingWrapper::OnApplicationPause(bool paused) {
    // Only entering the pause saves; resuming does nothing.
    if (paused) AutoSave();
}

void SavingWrapper::OnApplicationQuit() { AutoSave(); }

// Does not call Load, so a "sav_1" file left from earlier play is not restored into the new game
// here.
engine::Routine SavingWrapper::LoadFirstScene() {
    changingScene = true;
    auto fader = FindFader(gameObject()->GetEngine());
    co_await FadeTo(fader, 1, fadeOutTime);
    if (auto* levels = LevelsManager::Instance()) co_await levels->LoadLevelAsync(1);
    co_await FadeTo(fader, 0, fadeInTime);
    // Cleared after the fade-in here, while the other routines clear it before theirs, so
    // automatic saves stay off slightly longer.
    changingScene = false;
}

engine::Routine SavingWrapper::LoadLastScene() {
    changingScene = true;
    auto fader = FindFader(gameObject()->GetEngine());
    engine::Log::Info("加载开始");
    co_await FadeTo(fader, 1, fadeOutTime);
    // Starts true so that a missing SavingSystem is not mistaken for an unreadable save. It lives
    // in this coroutine's frame and stays valid while the awaited routine writes to it.
    bool ok = true;
    if (auto* system = System()) co_await system->LoadLastScene(GetCurrentSave(), &ok);
    if (!ok) {
        // Neither the slot nor its backup reads (both moved aside): a new game rather
        // than a black screen.
        engine::Log::Error("the save " + GetCurrentSave() + " cannot be read: starting a new game at level 1");
        // Moves the preference off the unreadable slot, so the next Save does not try to carry
        // entries over from it.
        SetCurrentSave(GetSaveName(1));
        engine::Prefs::Save();
        if (auto* levels = LevelsManager::Instance()) co_await levels->LoadLevelAsync(1);
    }
    engine::Log::Info("加载完成");
    changingScene = false;
    co_await FadeTo(fader, 0, fadeInTime);
}

engine::Routine SavingWrapper::LoadNextLevel() {
    changingScene = true;
    auto fader = FindFader(gameObject()->GetEngine());
    co_await FadeTo(fader, 1, fadeOutTime);
    // Must run while the old scene's objects still exist. If it fails, the previous slot stays
    // current and is what Load restores from below.
    Save();
    // Before any level has loaded the index is -1, so this asks for level 0, which LoadLevelAsync
    // raises to 1.
    if (auto* levels = LevelsManager::Instance()) co_await levels->LoadLevelAsync(levels->CurrentLevelIndex() + 1);
    // Reads the slot of the level just left: going from 3 to 4 restores from "sav_3", and "sav_4"
    // first appears at the next save.
    Load();
    changingScene = false;
    co_await FadeTo(fader, 0, fadeInTime);
}

engine::Routine SavingWrapper::LoadReloadLevel() {
    changingScene = true;
    auto fader = FindFader(gameObject()->GetEngine());
    co_await FadeTo(fader, 1, fadeOutTime);
    // Saving first means the reloaded level gets the state from the moment of the retry, not from
    // an older save.
    Save();
    if (auto* levels = LevelsManager::Instance()) co_await levels->LoadLevelAsync(levels->CurrentLevelIndex());
    Load();
    changingScene = false;
    co_await FadeTo(fader, 0, fadeInTime);
}

engine::Routine SavingWrapper::LoadMenuScene() {
    changingScene = true;
    auto fader = FindFader(gameObject()->GetEngine());
    co_await FadeTo(fader, 1, fadeOutTime);
    // Neither saves nor restores. Without a scene manager or a load operation there is nothing to
    // wait for, and the screen fades back in.
    if (auto* scenes = engine::SceneManager::Of(gameObject()->GetEngine()))
        if (auto op = scenes->LoadSceneAsync(menuLevelBuildIndex, true))
            while (!op->isDone()) co_await engine::NextFrame{};
    changingScene = false;
    co_await FadeTo(fader, 0, fadeInTime);
}

// Covers the screen at once instead of fading, and does not save first, so the current slot
// reaches Load unchanged.
engine::Routine SavingWrapper::LoadLevelWithSave(int32_t level) {
    changingScene = true;
    auto fader = FindFader(gameObject()->GetEngine());
    if (auto* f = fader.Get()) f->FadeOutImmediate();
    if (auto* levels = LevelsManager::Instance()) co_await levels->LoadLevelAsync(level);
    Load();
    changingScene = false;
    co_await FadeTo(fader, 0, fadeInTime);
}

}  // namespace VantorGame::Levels
