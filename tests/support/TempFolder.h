#pragma once
// A fresh folder under the system temp folder, removed with everything in it at the
// end of the test; and a scope that points the data folder at one.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/DataDir.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/Settings.h"

namespace engine::testing {

class TempFolder {
public:
    TempFolder() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "vantor-test-XXXXXX").string();
        char* made = ::mkdtemp(tmpl.data());
        path = made ? std::filesystem::path(made) : std::filesystem::path();
    }
    ~TempFolder() {
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::filesystem::path path;
};

/// Writes `text` to `file`, making the folders above it first.
inline void WriteFile(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

/// Points the data folder at a temp folder (a subfolder that does not exist yet, so
/// creation on demand is exercised) and forgets loaded prefs and settings around it; the
/// folder before comes back at the end.
class ScopedDataDir {
public:
    ScopedDataDir() : before(DataDir::Path()), dir(temp.path / "data") {
        Log::SetStderr(false);
        DataDir::SetExplicit(dir.string());
        Prefs::Unload();
        Settings::Reload();
    }
    ~ScopedDataDir() {
        Prefs::Unload();
        Settings::Reload();
        DataDir::SetExplicit(before.string());
    }

    std::filesystem::path before;
    TempFolder temp;
    std::filesystem::path dir;
};

}  // namespace engine::testing
