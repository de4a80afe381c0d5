#pragma once
// Writes every saveable entity of the loaded scenes into a slot's file in the data
// folder, restores them from it, loads the level recorded there, and lists and deletes
// save files. The file is replaced atomically and its previous version kept as
// "<slot>.sav.bak"; a file that does not decode falls back to that backup.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "game/Saving/SaveValue.h"

namespace VantorGame::Saving {

/// A slot's state read from disk, or why it could not be.
struct SaveLoad {
    SaveValue state = SaveValue::Map();
    /// Empty when the state is good (a missing file reads as an empty map).
    std::string error;
    /// True when the slot's file was bad and its backup was used instead.
    bool fromBackup = false;
    bool ok() const { return error.empty(); }
};

class SavingSystem : public engine::Component {
public:
    static constexpr const char* kExtension = ".sav";
    static constexpr const char* kBackupSuffix = ".bak";
    static constexpr const char* kCorruptSuffix = ".corrupt";
    static constexpr const char* kLastLevelKey = "lastLevelIndex";

    bool WantsUpdates() const override { return false; }
    /// Removes the temporaries that writes cut short in an earlier run left in the data folder.
    void Awake() override;

    /// Reads the slot (or its backup), captures every entity into it and writes it.
    /// False (logged) when the file cannot be written; the old file is then untouched.
    bool Save(const std::string& saveFile);
    /// As Save, but a slot with no file yet starts from `carryFrom`'s map, so the entries
    /// of entities not in the loaded scenes go along to the new slot.
    bool Save(const std::string& saveFile, const std::string& carryFrom);
    /// Restores every entity from the slot; false (nothing restored) when neither the file
    /// nor its backup decodes.
    bool Load(const std::string& saveFile);
    /// Loads the level stored in the slot (1 when none) and restores the slot into it.
    /// `*ok` becomes false, and no level is loaded, when the slot does not decode.
    engine::Routine LoadLastScene(std::string saveFile, bool* ok);
    /// Deletes the slot's file and its backup; a missing file is not an error.
    void Delete(const std::string& saveFile);
    /// Names (without ".sav") of the files in the data folder whose extension is ".sav".
    std::vector<std::string> ListSaves() const;
    /// <data folder>/<saveFile>.sav
    std::filesystem::path GetPathFromSaveFile(const std::string& saveFile) const;

    /// The slot's map: empty when there is no file; an error (logged as "Failed to
    /// deserialize. Reason: ...") when the file does not decode or its root is not a map.
    SaveLoad LoadFile(const std::string& saveFile);
    /// LoadFile, falling back to the backup. A file that does not decode is moved aside
    /// as "<slot>.sav.corrupt" (its backup too, when that is bad), so nothing good is
    /// overwritten later and the bad bytes stay for a look.
    SaveLoad LoadFileRecovering(const std::string& saveFile);
    /// Encodes and writes the map atomically, keeping the replaced file as the backup.
    bool SaveFile(const std::string& saveFile, const SaveValue& state, std::string* error = nullptr);

    /// Stores every active entity under its key, then the current level as "lastLevelIndex".
    void CaptureState(SaveValue& state);
    /// Restores every active entity that has an entry.
    void RestoreState(const SaveValue& state);

    /// The current level number the key rule uses (-1 without a level progression).
    static int32_t CurrentLevel();
    /// The int under "lastLevelIndex", or 1.
    static int32_t LastLevel(const SaveValue& state);
};

}  // namespace VantorGame::Saving
