#pragma once
// The application's persistent data folder (saves, preferences, analytics, shared
// pictures) and file helpers that stay inside it. File names come from game data, so
// every helper refuses names that would leave the folder.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Inputs of the folder rule; empty strings count as unset.
struct DataDirInputs {
    std::string explicitDir;   // --data-dir
    std::string vantorDataDir; // $VANTOR_DATA_DIR
    std::string xdgDataHome;   // $XDG_DATA_HOME (ignored unless absolute)
    std::string home;          // $HOME
};

class DataDir {
public:
    /// The rule: explicit folder, else $VANTOR_DATA_DIR, else $XDG_DATA_HOME/vantor,
    /// else ~/.local/share/vantor.
    static std::filesystem::path Resolve(const DataDirInputs& in);
    /// Sets the explicit folder (from --data-dir); empty returns to the environment rule.
    static void SetExplicit(const std::string& path);
    /// The folder in use now (not created).
    static std::filesystem::path Path();
    /// Creates the folder if needed; false (logged) when it cannot.
    static bool Ensure();

    /// True when `name` is a relative path that stays inside the folder.
    static bool IsSafeName(std::string_view name);
    /// Full path of a file in the folder; empty (and logged) when the name is refused.
    static std::optional<std::filesystem::path> FilePath(std::string_view name);

    static bool Exists(std::string_view name);
    /// Whole file contents (bytes); empty optional when missing, unreadable, not a regular
    /// file (a FIFO or a folder is never opened for long) or refused.
    static std::optional<std::string> ReadFile(std::string_view name);
    /// Replaces the file atomically, creating folders on the way; false (logged) on failure.
    static bool WriteFile(std::string_view name, std::string_view data);
    /// Creates an empty file (or empties an existing one).
    static bool CreateFile(std::string_view name) { return WriteFile(name, {}); }
    /// Appends bytes at the end of the file, creating it when missing; false (logged) when
    /// it is not a regular file.
    static bool AppendFile(std::string_view name, std::string_view data);
    /// Removes a file; false when it was not there or cannot be removed.
    static bool DeleteFile(std::string_view name);
    /// Names of the regular files in a subfolder ("" for the folder itself), sorted,
    /// optionally only those ending in `extension` (".sav").
    static std::vector<std::string> List(std::string_view subfolder = "", std::string_view extension = "");

    /// True for the name of an atomic write's temporary (".prefs.json.tmp-a1B2c3").
    static bool IsAtomicTemporary(std::string_view file);
    /// Removes the temporaries that writes cut short by a crash or a kill left in the
    /// folder and its subfolders (the game runs once per folder, so none is in use at
    /// start); returns how many went.
    static int RemoveStaleTemporaries();
};

}  // namespace engine
