/*
 * Keeps named integers, floats and strings in one in-memory map that is written to a file in the
 * data folder. The first access goes through Loaded(), which reads the file once; setters and
 * deletes then change only the map and mark it dirty, and Save() rewrites the whole file when
 * something changed. A file that cannot be parsed is set aside under a numbered name, and one with
 * some bad values is copied aside while its good values are used. A file that exists but cannot be
 * read blocks saving until Unload() forces a fresh load.
 */
#include "engine/platform/Prefs.h"

#include <system_error>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/DataDir.h"
#include "engine/platform/PrefsFile.h"

namespace fs = std::filesystem;

namespace engine {
namespace {

using Value = PrefValue;

struct PrefsState {
    bool loaded = false;
    // Set by each edit and cleared only by a load, an unload or a successful write, so a failed
    // save is tried again next time.
    bool dirty = false;
    /// False when the file is there but could not be read: saving over it would lose it.
    bool writable = true;
    // One map serves all three types, so a key holds a single value: setting "x" as a float
    // replaces an integer "x".
    PrefValues values;
};

PrefsState& State() {
    static PrefsState s;
    return s;
}

// Earlier corrupt copies are kept too: prefs.json.corrupt is the newest, then
// prefs.json.corrupt.1 up to .corrupt.<kOlderCopies>.
constexpr int kOlderCopies = 3;

// Age 0 is the newest copy and has no number: 0 gives "prefs.json.corrupt", 2 gives
// "prefs.json.corrupt.2".
fs::path CorruptCopy(const fs::path& file, int age) {
    fs::path p = file;
    p += ".corrupt";
    if (age > 0) {
        // Two appends: GCC 12 at -O3 sees a false overlap in "." + std::to_string(age).
        p += ".";
        p += std::to_string(age);
    }
    return p;
}

// Makes room for a new newest copy by shifting the older ones up, dropping the oldest.
void ShiftCorruptCopies(const fs::path& file) {
    std::error_code ec;
    // The oldest goes first, then the loop runs downwards: .2 to .3, .1 to .2, and the unnumbered
    // one to .1. Going upwards would overwrite copies that had not moved yet. Errors are ignored
    // so that housekeeping cannot stop a load.
    fs::remove(CorruptCopy(file, kOlderCopies), ec);
    for (int age = kOlderCopies - 1; age >= 0; --age)
        if (fs::exists(CorruptCopy(file, age), ec)) fs::rename(CorruptCopy(file, age), CorruptCopy(file, age + 1), ec);
}

std::string Joined(const std::vector<std::string>& problems) {
    std::string out;
    for (auto& p : problems) out += (out.empty() ? "" : "; ") + p;
    return out;
}

// Nothing in the file could be read: it moves aside whole and play starts empty.
void MoveAside(const fs::path& file, const std::string& problem) {
    // Shifting comes first because the rename below needs the unnumbered name free; otherwise it
    // would replace the newest earlier copy.
    ShiftCorruptCopies(file);
    fs::path aside = CorruptCopy(file, 0);
    std::error_code ec;
    fs::rename(file, aside, ec);
    if (ec)
        Log::Error("prefs: " + file.string() + " is corrupt (" + problem + ") and could not be moved to " +
                   aside.string() + ": " + ec.message() + "; starting with empty preferences");
    else
        Log::Error("prefs: " + file.string() + " is corrupt (" + problem + "); kept as " + aside.string() +
                   ", starting with empty preferences");
}

// Some keys did not read: the file is copied aside as it was and the good keys stay.
void CopyAside(const fs::path& file, const std::string& text, const std::vector<std::string>& problems) {
    ShiftCorruptCopies(file);
    fs::path aside = CorruptCopy(file, 0);
    std::string error;
    // Writes the text already read, so the original stays in place until the next save replaces
    // it.
    bool kept = WriteFileAtomic(aside, text, &error);
    Log::Error("prefs: " + file.string() + ": " + Joined(problems) + "; those values are dropped, the others kept" +
               (kept ? "; the file as it was is kept as " + aside.string() : "; no copy kept: " + error));
}

PrefsState& Loaded() {
    PrefsState& s = State();
    if (s.loaded) return s;
    // Set before the file is read, so a failed load is not repeated, nor logged again, on every
    // lookup.
    s.loaded = true;
    s.dirty = false;
    s.writable = true;
    s.values.clear();
    const fs::path file = Prefs::FilePath();
    std::error_code ec;
    // Looks at the entry itself without following links, so a link to a missing target counts as
    // present and ends in the unreadable case below.
    auto status = fs::symlink_status(file, ec);
    if (ec || !fs::exists(status)) return s;
    auto text = DataDir::ReadFile(Prefs::kFileName);
    if (!text) {
        s.writable = false;
        Log::Error("prefs: " + file.string() +
                   " is there but cannot be read; starting with empty preferences and leaving the file untouched");
        return s;
    }
    PrefsText read = ReadPrefsText(*text);
    if (read.unreadable) {
        MoveAside(file, Joined(read.problems));
        return s;
    }
    s.values = std::move(read.values);
    if (!read.problems.empty()) {
        CopyAside(file, *text, read.problems);
        // The next save writes the file without the bad values.
        s.dirty = true;
    }
    return s;
}

// Gives null both for a missing key and for a value of another type, so GetInt on a stored float
// returns the default. The pointer leads into the map, so callers copy the value at once.
template <class T>
const T* Find(std::string_view key) {
    auto& values = Loaded().values;
    auto it = values.find(key);
    return it == values.end() ? nullptr : std::get_if<T>(&it->second);
}

void Put(std::string_view key, Value v) {
    auto& s = Loaded();
    auto it = s.values.find(key);
    if (it == s.values.end()) s.values.emplace(std::string(key), std::move(v));
    else it->second = std::move(v);
    s.dirty = true;
}

}  // namespace

int32_t Prefs::GetInt(std::string_view key, int32_t defaultValue) {
    const int32_t* v = Find<int32_t>(key);
    return v ? *v : defaultValue;
}
void Prefs::SetInt(std::string_view key, int32_t value) { Put(key, value); }

float Prefs::GetFloat(std::string_view key, float defaultValue) {
    const float* v = Find<float>(key);
    return v ? *v : defaultValue;
}
void Prefs::SetFloat(std::string_view key, float value) { Put(key, value); }

std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) {
    const std::string* v = Find<std::string>(key);
    return v ? *v : std::string(defaultValue);
}
void Prefs::SetString(std::string_view key, std::string_view value) { Put(key, std::string(value)); }

// Ignores the type: this can be true while a getter of another type still returns its default.
bool Prefs::HasKey(std::string_view key) { return Loaded().values.find(key) != Loaded().values.end(); }

void Prefs::DeleteKey(std::string_view key) {
    auto& s = Loaded();
    auto it = s.values.find(key);
    // A missing key leaves the dirty flag alone, so the next Save() has no needless write.
    if (it == s.values.end()) return;
    s.values.erase(it);
    s.dirty = true;
}

void Prefs::DeleteAll() {
    auto& s = Loaded();
    s.values.clear();
    s.dirty = true;
}

bool Prefs::Save() {
    auto& s = Loaded();
    // Tested before writable, so an unreadable file with no edits pending still counts as success.
    if (!s.dirty) return true;
    if (!s.writable) {
        Log::Error("prefs: not saving over " + FilePath().string() + ", which could not be read");
        return false;
    }
    if (!DataDir::WriteFile(kFileName, WritePrefsText(s.values))) {
        Log::Error("prefs: could not save " + FilePath().string() + "; the previous file is unchanged");
        return false;
    }
    s.dirty = false;
    return true;
}

void Prefs::Unload() {
    // Uses State() rather than Loaded() so that unloading never triggers a read. Unsaved edits are
    // dropped, and the next access loads the file again.
    auto& s = State();
    s.loaded = false;
    s.dirty = false;
    s.values.clear();
}

void Prefs::SaveOnPauseAndQuit(Engine& engine) {
    engine.onApplicationPause.AddListener([](bool paused) {
        // The event also fires with false on resume, when nothing is saved.
        if (paused) Save();
    });
    engine.onApplicationQuit.AddListener([] { Save(); });
}

fs::path Prefs::FilePath() { return DataDir::Path() / kFileName; }

}  // namespace engine
