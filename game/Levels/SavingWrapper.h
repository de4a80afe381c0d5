#pragma once
// The scene flow: the current save slot, the save and load calls around every level
// change, and saving when the application is paused or quits. It lives on the persistent
// objects beside the SavingSystem, so its routines outlive the loads they start.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace VantorGame::Saving {
class SavingSystem;
}

namespace VantorGame::Levels {

class SavingWrapper final : public engine::Component {
public:
    /// Preference holding the current slot's name.
    static constexpr const char* currentSaveKey = "currentSaveName";
    /// Longest slot name taken from the preference.
    static constexpr size_t kMaxSlotName = 64;

    float fadeInTime = 0.2f;
    float fadeOutTime = 0.2f;
    int32_t menuLevelBuildIndex = 0;
    std::string savePrefix = "sav_";
    /// The save was deleted in this run: no more automatic saves.
    bool hasDelete = false;

    void Reflect(engine::Reflector& r) override;
    bool WantsUpdates() const override { return false; }
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    /// savePrefix + level.
    std::string GetSaveName(int32_t level = 1) const;
    void SetCurrentSave(const std::string& saveFile);
    /// The slot named by the preference; empty when it is missing or refused.
    std::string GetCurrentSave() const;
    /// True when there is no usable current slot (never played, deleted, or refused).
    bool IsFirstPlay() const;
    /// A slot name read from disk may be used only when it names a file in the data
    /// folder itself: no path separator, no "..", no NUL, at most 64 characters.
    static bool IsAcceptableSlotName(const std::string& name);

    /// Slot sav_1, then level 1 behind the fader.
    void NewGame();
    /// The level stored in the current slot, restored.
    void ContinueGame();
    void LoadGame(const std::string& saveFile);
    /// Saves, loads the next level and restores into it (the UI's next button).
    void NextLevel();
    /// Saves, loads the same level again and restores into it (the UI's retry button).
    void ReloadLevel();
    void LoadMenu();
    /// Loads level `level` and restores the current slot into it (starting at a chosen level).
    void StartLevel(int32_t level);

    /// Writes the slot of the current level, then removes the previous slot's files when
    /// its name differs. False when nothing was written (no level progression or loaded
    /// level, or the write failed: then the previous slot stays as it was).
    bool Save();
    /// Restores every saveable object from the current slot.
    bool Load();
    /// Deletes the current slot's files and the preference.
    void RemoveOldSaver();
    /// RemoveOldSaver, and no automatic saves for the rest of the run.
    void Delete();
    std::vector<std::string> ListSaves();
    /// The slot file in the data folder named savePrefix + a level number, of the highest
    /// level; empty when there is none. For a start that has lost its preference.
    std::string SlotOnDisk();

    /// True while a scene change runs.
    bool IsChangingScene() const { return changingScene; }

    engine::Routine LoadFirstScene();
    engine::Routine LoadLastScene();
    engine::Routine LoadNextLevel();
    engine::Routine LoadReloadLevel();
    engine::Routine LoadMenuScene();
    engine::Routine LoadLevelWithSave(int32_t level);

private:
    Saving::SavingSystem* System() const;
    /// Starts a scene change unless one is running (a second tap of a button).
    void Begin(engine::Routine (SavingWrapper::*routine)(), const char* what);
    void AutoSave();
    bool changingScene = false;
};

}  // namespace VantorGame::Levels
