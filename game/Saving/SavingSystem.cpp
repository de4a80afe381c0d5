/*
 * Moves game state between live entities and slot files. A save reads the slot's present map, lays
 * the captured entities over it and writes the whole map back, so entries of entities that are not
 * loaded survive. A load decodes the file and hands each entity the entry under its key. Both
 * begin in LoadFileRecovering, and both build keys from the level now running and the level number
 * stored in the map. File errors travel as text in SaveLoad::error, where an empty string means
 * success.
 */
#include "game/Saving/SavingSystem.h"

#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/DataDir.h"
#include "game/Levels/LevelsManager.h"
#include "game/Saving/SaveCodec.h"
#include "game/Saving/SaveableEntity.h"

namespace VantorGame::Saving {
namespace {

namespace fs = std::filesystem;

// Appends to the whole file name: "a.sav" becomes "a.sav.bak", where replacing the extension would
// give "a.bak".
fs::path WithSuffix(const fs::path& p, const char* suffix) { return fs::path(p.string() + suffix); }

/// The file's bytes, refusing before reading anything over the size limit.
std::optional<std::string> ReadBounded(const fs::path& path, std::string& error) {
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    if (ec) {
        error = "cannot read " + path.string() + ": " + ec.message();
        return std::nullopt;
    }
    if (size > SaveLimits::kMaxFileSize) {
        error = "the file is " + std::to_string(size) + " bytes, over the 16 MiB limit at byte 0";
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open " + path.string();
        return std::nullopt;
    }
    std::string bytes(size_t(size), '\0');
    in.read(bytes.data(), std::streamsize(size));
    // A short read, for instance of a file that shrank after its size was taken, fails here.
    // Otherwise the zero bytes that filled the buffer would reach the decoder as data.
    if (size_t(in.gcount()) != size) {
        error = "cannot read " + path.string() + " whole";
        return std::nullopt;
    }
    return bytes;
}

/// Decodes one file; the root must be a map.
SaveLoad ReadSlotFile(const fs::path& path) {
    SaveLoad out;
    std::error_code ec;
    // Leaves the default empty map and an empty error, so ok() holds and Save can build a new slot
    // from nothing.
    if (!fs::exists(path, ec)) return out;
    auto bytes = ReadBounded(path, out.error);
    if (!bytes) return out;
    SaveDecodeResult r = DecodeSave(*bytes);
    if (!r.ok()) {
        out.error = r.error->ToString();
        return out;
    }
    if (!r.value.Is(SaveKind::Map)) {
        // The root value directly follows the header, so the header's size is the offset to
        // report.
        out.error = std::string("the root is a ") + KindName(r.value.kind()) + ", not a map at byte " +
                    std::to_string(SaveLimits::kHeaderSize);
        return out;
    }
    out.state = std::move(r.value);
    return out;
}

// Renaming replaces an earlier ".corrupt" file of the same name, so just the latest bad copy is
// kept. A failed rename is logged and the caller carries on.
void MoveAside(const fs::path& path) {
    std::error_code ec;
    const fs::path corrupt = WithSuffix(path, SavingSystem::kCorruptSuffix);
    fs::rename(path, corrupt, ec);
    if (ec)
        engine::Log::Error("cannot move " + path.string() + " aside: " + ec.message());
    else
        engine::Log::Info("moved the unreadable " + path.filename().string() + " aside as " +
                          corrupt.filename().string());
}

}  // namespace

void SavingSystem::Awake() {
    // Saves and preferences are written through temporaries beside them; a run killed
    // mid-write leaves one, which nothing else would ever remove.
    engine::RemoveStaleTemporaries(engine::DataDir::Path());
}

fs::path SavingSystem::GetPathFromSaveFile(const std::string& saveFile) const {
    return engine::DataDir::Path() / (saveFile + kExtension);
}

int32_t SavingSystem::CurrentLevel() {
    auto* levels = Levels::LevelsManager::Instance();
    return levels ? levels->CurrentLevelIndex() : -1;
}

// A missing entry and one that does not hold an int both give 1.
int32_t SavingSystem::LastLevel(const SaveValue& state) {
    if (const SaveValue* v = state.Find(kLastLevelKey))
        if (auto i = v->GetInt()) return *i;
    return 1;
}

SaveLoad SavingSystem::LoadFile(const std::string& saveFile) {
    const fs::path path = GetPathFromSaveFile(saveFile);
    engine::Log::Info("Loading to " + path.string());
    SaveLoad out = ReadSlotFile(path);
    if (!out.ok()) engine::Log::Error("Failed to deserialize. Reason: " + out.error);
    return out;
}

// Succeeds when the slot's file is good or absent, or when its backup decodes. If both are bad,
// the caller receives the slot file's own error, and the backup's goes to the log alone.
SaveLoad SavingSystem::LoadFileRecovering(const std::string& saveFile) {
    SaveLoad main = LoadFile(saveFile);
    if (main.ok()) return main;
    const fs::path path = GetPathFromSaveFile(saveFile);
    const fs::path backup = WithSuffix(path, kBackupSuffix);
    std::error_code ec;
    if (fs::exists(backup, ec)) {
        SaveLoad fromBackup = ReadSlotFile(backup);
        if (fromBackup.ok()) {
            engine::Log::Info("using the backup " + backup.filename().string());
            // The bad file goes aside; the backup stays the good copy until the next
            // save writes a new slot file beside it.
            MoveAside(path);
            fromBackup.fromBackup = true;
            return fromBackup;
        }
        engine::Log::Error("Failed to deserialize. Reason: the backup is bad too: " + fromBackup.error);
        MoveAside(backup);
    }
    MoveAside(path);
    return main;
}

bool SavingSystem::SaveFile(const std::string& saveFile, const SaveValue& state, std::string* error) {
    const fs::path path = GetPathFromSaveFile(saveFile);
    engine::Log::Info("Saving to " + path.string());
    std::string why;
    auto bytes = EncodeSave(state, &why);
    // The order matters, and the first failure stops the chain. Encoding comes first, so a state
    // that cannot be encoded touches no file. The backup is made before the write, while the
    // slot's path still holds the previous version.
    if (bytes && engine::DataDir::Ensure() && engine::KeepBackup(path, WithSuffix(path, kBackupSuffix), &why) &&
        engine::WriteFileAtomic(path, *bytes, &why))
        return true;
    // DataDir::Ensure hands back no error text, so a failure that left `why` empty is put down to
    // the folder.
    if (why.empty()) why = "cannot create the data folder " + engine::DataDir::Path().string();
    engine::Log::Error("Failed to save " + path.string() + ": " + why);
    if (error) *error = why;
    return false;
}

// The stored level number is read before it is overwritten at the end, because the keys are built
// from the previous value. That number goes in after the entities, so an entity whose key came out
// as "lastLevelIndex" could not replace it.
void SavingSystem::CaptureState(SaveValue& state) {
    const int32_t last = LastLevel(state);
    const int32_t cur = CurrentLevel();
    // Falls back to the current engine when this component is not attached to an object.
    engine::Engine* eng = gameObject() ? gameObject()->GetEngine() : engine::Engine::Current();
    for (SaveableEntity* entity : eng->FindObjectsOfType<SaveableEntity>()) {
        // A disabled entity is passed over, so an entry it already has in the map stays as it was.
        if (!entity->enabled()) continue;
        state.Set(SaveableEntity::KeyFor(entity->GetUniqueIdentifier(), entity->AutoGenUID(), cur, last),
                  entity->CaptureState());
    }
    state.Set(kLastLevelKey, SaveValue(cur));
}

// Keys use the level running now, not the one recorded in the slot, so the wanted level has to be
// loaded before this call.
void SavingSystem::RestoreState(const SaveValue& state) {
    const int32_t last = LastLevel(state);
    const int32_t cur = CurrentLevel();
    engine::Engine* eng = gameObject() ? gameObject()->GetEngine() : engine::Engine::Current();
    for (SaveableEntity* entity : eng->FindObjectsOfType<SaveableEntity>()) {
        if (!entity->enabled()) continue;
        if (const SaveValue* entry =
                state.Find(SaveableEntity::KeyFor(entity->GetUniqueIdentifier(), entity->AutoGenUID(), cur, last)))
            entity->RestoreState(*entry);
    }
}

// Equal names make `fresh` false in the other overload, so no second slot is consulted.
bool SavingSystem::Save(const std::string& saveFile) { return Save(saveFile, saveFile); }

bool SavingSystem::Save(const std::string& saveFile, const std::string& carryFrom) {
    std::error_code ec;
    // `carryFrom` counts only while the target has no file. Save("b", "a") without b.sav starts
    // from a.sav's map and writes b.sav; the next such call starts from b.sav.
    const bool fresh = carryFrom != saveFile && !fs::exists(GetPathFromSaveFile(saveFile), ec);
    SaveLoad read = LoadFileRecovering(fresh ? carryFrom : saveFile);
    // A slot that did not decode was moved aside: start it afresh rather than lose the run.
    SaveValue state = read.ok() ? std::move(read.state) : SaveValue::Map();
    CaptureState(state);
    return SaveFile(saveFile, state);
}

// A slot with no file reads as an empty map, so this returns true and changes no entity.
bool SavingSystem::Load(const std::string& saveFile) {
    SaveLoad read = LoadFileRecovering(saveFile);
    if (!read.ok()) return false;
    RestoreState(read.state);
    return true;
}

// The name is taken by value so that the coroutine's frame owns it whenever the body runs. `ok` is
// a plain pointer, written before the first suspension, and its target must still exist then.
engine::Routine SavingSystem::LoadLastScene(std::string saveFile, bool* ok) {
    SaveLoad read = LoadFileRecovering(saveFile);
    if (ok) *ok = read.ok();
    if (!read.ok()) co_return;
    const int32_t level = LastLevel(read.state);
    // Restoring waits for the level, since it can reach only entities that exist by then. Without
    // a LevelsManager the state goes into the scenes already loaded.
    if (auto* levels = Levels::LevelsManager::Instance()) co_await levels->LoadLevelAsync(level);
    RestoreState(read.state);
}

// Both removals ignore their error. Copies moved aside as ".corrupt" are left in place.
void SavingSystem::Delete(const std::string& saveFile) {
    const fs::path path = GetPathFromSaveFile(saveFile);
    std::error_code ec;
    fs::remove(path, ec);
    fs::remove(WithSuffix(path, kBackupSuffix), ec);
}

std::vector<std::string> SavingSystem::ListSaves() const {
    std::vector<std::string> names;
    std::error_code ec;
    // The error-code forms do not throw on a file system error: a folder that cannot be opened
    // gives an empty list. The names come in directory order, which is unspecified.
    for (auto it = fs::directory_iterator(engine::DataDir::Path(), ec); !ec && it != fs::directory_iterator();
         it.increment(ec)) {
        // Kept apart from `ec`, which the loop condition tests, so an entry whose type cannot be
        // read is skipped without ending the listing.
        std::error_code typeEc;
        if (!it->is_regular_file(typeEc)) continue;
        const std::string name = it->path().filename().string();
        const std::string ext = kExtension;
        // The name must be longer than the extension, so a file called just ".sav" is not listed.
        // Only the end is compared: "a.sav" gives "a", while "a.sav.bak" is passed over.
        if (name.size() > ext.size() && name.compare(name.size() - ext.size(), ext.size(), ext) == 0)
            names.push_back(name.substr(0, name.size() - ext.size()));
    }
    return names;
}

}  // namespace VantorGame::Saving
