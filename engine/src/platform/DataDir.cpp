#include "engine/platform/DataDir.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"

namespace fs = std::filesystem;

namespace engine {
namespace {

std::string& ExplicitDir() {
    static std::string dir;
    return dir;
}

std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

std::string HomeDir() {
    std::string home = Env("HOME");
    if (!home.empty()) return home;
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return ".";
}

void LogError(const std::string& text) { Log::Error("data folder: " + text); }

}  // namespace

fs::path DataDir::Resolve(const DataDirInputs& in) {
    if (!in.explicitDir.empty()) return fs::path(in.explicitDir);
    if (!in.vantorDataDir.empty()) return fs::path(in.vantorDataDir);
    // The XDG rules say a relative XDG_DATA_HOME is invalid and must be ignored.
    if (!in.xdgDataHome.empty() && fs::path(in.xdgDataHome).is_absolute())
        return fs::path(in.xdgDataHome) / "vantor";
    return fs::path(in.home) / ".local" / "share" / "vantor";
}

void DataDir::SetExplicit(const std::string& path) { ExplicitDir() = path; }

fs::path DataDir::Path() {
    if (!ExplicitDir().empty()) return fs::path(ExplicitDir());
    return Resolve({"", Env("VANTOR_DATA_DIR"), Env("XDG_DATA_HOME"), HomeDir()});
}

bool DataDir::Ensure() {
    std::error_code ec;
    fs::path dir = Path();
    if (fs::is_directory(dir, ec)) return true;
    fs::create_directories(dir, ec);
    if (ec || !fs::is_directory(dir)) {
        LogError("cannot create " + dir.string() + ": " + (ec ? ec.message() : "not a folder"));
        return false;
    }
    return true;
}

bool DataDir::IsSafeName(std::string_view name) {
    if (name.empty() || name.front() == '/') return false;
    if (name.find('\0') != std::string_view::npos || name.find('\\') != std::string_view::npos) return false;
    bool hasFile = false;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string_view::npos) end = name.size();
        std::string_view part = name.substr(start, end - start);
        if (part == "..") return false;
        hasFile = !part.empty() && part != ".";
        start = end + 1;
    }
    // The last part must name a file, not the folder itself ("." or "saves/").
    return hasFile;
}

std::optional<fs::path> DataDir::FilePath(std::string_view name) {
    if (!IsSafeName(name)) {
        LogError("refused file name \"" + std::string(name) + "\": it must be a relative path inside " +
                 Path().string());
        return std::nullopt;
    }
    return (Path() / fs::path(std::string(name))).lexically_normal();
}

bool DataDir::Exists(std::string_view name) {
    auto p = FilePath(name);
    std::error_code ec;
    return p && fs::is_regular_file(*p, ec);
}

std::optional<std::string> DataDir::ReadFile(std::string_view name) {
    auto p = FilePath(name);
    if (!p) return std::nullopt;
    std::error_code ec;
    if (!fs::is_regular_file(*p, ec)) return std::nullopt;
    std::ifstream in(*p, std::ios::binary);
    if (!in) {
        LogError("cannot read " + p->string());
        return std::nullopt;
    }
    std::ostringstream out;
    out << in.rdbuf();
    return std::move(out).str();
}

bool DataDir::WriteFile(std::string_view name, std::string_view data) {
    auto p = FilePath(name);
    if (!p || !Ensure()) return false;
    std::error_code ec;
    fs::create_directories(p->parent_path(), ec);
    std::string error;
    if (!WriteFileAtomic(*p, data, &error)) {
        LogError(error);
        return false;
    }
    return true;
}

bool DataDir::AppendFile(std::string_view name, std::string_view data) {
    auto p = FilePath(name);
    if (!p || !Ensure()) return false;
    std::error_code ec;
    fs::create_directories(p->parent_path(), ec);
    std::ofstream out(*p, std::ios::binary | std::ios::app);
    out.write(data.data(), std::streamsize(data.size()));
    out.flush();
    if (!out) {
        LogError("cannot append to " + p->string());
        return false;
    }
    return true;
}

bool DataDir::DeleteFile(std::string_view name) {
    auto p = FilePath(name);
    if (!p) return false;
    std::error_code ec;
    if (!fs::is_regular_file(*p, ec)) return false;
    if (!fs::remove(*p, ec)) {
        LogError("cannot delete " + p->string() + ": " + ec.message());
        return false;
    }
    return true;
}

std::vector<std::string> DataDir::List(std::string_view subfolder, std::string_view extension) {
    fs::path dir = Path();
    if (!subfolder.empty()) {
        if (!IsSafeName(subfolder)) {
            LogError("refused folder name \"" + std::string(subfolder) + "\": it must be a relative path inside " +
                     Path().string());
            return {};
        }
        dir /= fs::path(std::string(subfolder));
    }
    std::vector<std::string> out;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        std::string file = it->path().filename().string();
        // Temporaries of an interrupted atomic write are not data.
        if (file.starts_with('.') && file.find(".tmp-") != std::string::npos) continue;
        if (!extension.empty() && !file.ends_with(extension)) continue;
        out.push_back(std::move(file));
    }
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace engine
