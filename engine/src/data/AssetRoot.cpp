/*
 * Picks the assets folder from an ordered list of sources; the first that answers wins, and a
 * relative "assets" is the last resort.
 */
#include <cstdlib>
#include <filesystem>

#include "engine/data/DataFiles.h"

namespace fs = std::filesystem;

namespace engine {

std::string FindAssetsRoot(const std::string& requested) {
    if (!requested.empty()) return requested;
    if (const char* env = std::getenv("VANTOR_ASSETS"); env && *env) return env;
    std::error_code ec;
#ifdef VANTOR_DEFAULT_ASSETS
    if (fs::is_directory(VANTOR_DEFAULT_ASSETS, ec)) return VANTOR_DEFAULT_ASSETS;
#endif
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        for (fs::path dir = exe.parent_path(); !dir.empty(); dir = dir.parent_path()) {
            if (fs::is_directory(dir / "assets", ec)) return (dir / "assets").string();
            // The root's parent is the root itself, so the empty test alone would not end the
            // climb.
            if (dir == dir.root_path()) break;
        }
    }
    return "assets";
}

}  // namespace engine
