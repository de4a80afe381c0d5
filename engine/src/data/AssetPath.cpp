#include "engine/data/AssetPath.h"

#include <system_error>

namespace fs = std::filesystem;

namespace engine {
namespace {

bool Inside(const fs::path& folder, const fs::path& file) {
    auto f = folder.begin(), p = file.begin();
    for (; f != folder.end(); ++f, ++p) {
        if (f->empty()) continue;  // a trailing separator
        if (p == file.end() || *p != *f) return false;
    }
    return true;
}

std::optional<fs::path> Refuse(std::string* why, std::string text) {
    if (why) *why = std::move(text);
    return std::nullopt;
}

// Where the assets folder really is. Every path check needs it and the folder does not move
// while the game runs, so the answer for the last folder (a relative one taken from the
// working folder) is kept: walking its links costs several calls into the file system.
fs::path RealRoot(const fs::path& root) {
    static thread_local fs::path lastRoot, lastReal;
    std::error_code ec;
    const fs::path key = root.is_absolute() ? root : fs::current_path(ec) / root;
    if (!lastRoot.empty() && key == lastRoot) return lastReal;
    fs::path real = fs::weakly_canonical(root, ec);
    if (ec) real = root.lexically_normal();
    lastRoot = key;
    lastReal = real;
    return real;
}

}  // namespace

std::optional<fs::path> PathInsideRoot(const fs::path& root, const std::string& relative, std::string* why) {
    if (relative.empty()) return Refuse(why, "the path is empty");
    if (relative.find('\0') != std::string::npos) return Refuse(why, "the path holds a NUL byte");
    fs::path rel(relative);
    if (rel.is_absolute() || rel.has_root_name() || rel.has_root_directory())
        return Refuse(why, "absolute paths are refused: '" + relative + "' must be relative to the assets folder");
    fs::path lexical = rel.lexically_normal();
    if (!lexical.empty() && *lexical.begin() == "..")
        return Refuse(why, "'" + relative + "' leaves the assets folder");
    std::error_code ec;
    fs::path realRoot = RealRoot(root);
    // Symbolic links inside the folder may point anywhere: compare where the file really is.
    fs::path real = fs::weakly_canonical(realRoot / lexical, ec);
    if (ec) real = (realRoot / lexical).lexically_normal();
    if (!Inside(realRoot.lexically_normal(), real.lexically_normal()))
        return Refuse(why, "'" + relative + "' leads out of the assets folder through a symbolic link");
    return root / lexical;
}

}  // namespace engine
