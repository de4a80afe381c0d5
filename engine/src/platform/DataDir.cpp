/*
 * Finds the game's data folder and gives access to its files by relative name. Names pass
 * IsSafeName before they are joined to the folder, and the folder is worked out afresh on each
 * call, so a changed override or environment variable takes effect at once. WriteFile replaces a
 * file atomically while AppendFile extends it in place; both create missing folders first and tell
 * the file-written hook on success. Read and write failures are logged here, so callers only need
 * to test the result.
 */
#include "engine/platform/DataDir.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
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

// An unset variable and one set to nothing both come back empty, which Resolve treats as absent.
std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

std::string HomeDir() {
    std::string home = Env("HOME");
    if (!home.empty()) return home;
    // Without HOME the password database supplies the folder, and the current folder is the last
    // resort.
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return ".";
}

void LogError(const std::string& text) { Log::Error("data folder: " + text); }

// Opens a file of the folder without ever waiting (a FIFO put in its place would hang the
// game on open) and only when it is a regular file; -1 otherwise, with the reason in `why`.
int OpenRegular(const fs::path& p, int flags, std::string& why) {
    // O_CLOEXEC keeps the descriptor out of programs started with exec. The mode matters only when
    // the caller passes O_CREAT.
    int fd = ::open(p.c_str(), flags | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) {
        why = std::strerror(errno);
        return -1;
    }
    // Testing the descriptor instead of the path means the file checked is the file used, even if
    // the name is replaced meanwhile.
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        why = "not a regular file";
        return -1;
    }
    return fd;
}

}  // namespace

// Depends on nothing but its inputs. The first usable one wins: explicit folder, dedicated
// variable, absolute XDG folder, then the default under home.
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

// Works on the text alone and never touches the disk. Any ".." part is refused, even in "a/../b",
// which would stay inside; "./a" passes.
bool DataDir::IsSafeName(std::string_view name) {
    if (name.empty() || name.front() == '/') return false;
    // A null byte would cut the name short in system calls that take C strings.
    if (name.find('\0') != std::string_view::npos || name.find('\\') != std::string_view::npos) return false;
    bool hasFile = false;
    size_t start = 0;
    // With `<=` the loop also visits the empty part after a final slash: "saves/" ends on an empty
    // part, so `hasFile` is false.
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
    // Normalising drops "." parts and doubled slashes, so "a//./b" and "a/b" give the same path.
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
    // A missing file returns quietly. symlink_status does not follow links, so a dangling link
    // counts as present and gets a logged error from the open below.
    if (!fs::exists(fs::symlink_status(*p, ec))) return std::nullopt;
    std::string why;
    int fd = OpenRegular(*p, O_RDONLY, why);
    if (fd < 0) {
        LogError("cannot read " + p->string() + ": " + why);
        return std::nullopt;
    }
    std::string out;
    char buffer[16384];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            LogError("cannot read " + p->string() + ": " + std::strerror(errno));
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        out.append(buffer, size_t(n));
    }
    ::close(fd);
    return out;
}

bool DataDir::WriteFile(std::string_view name, std::string_view data) {
    auto p = FilePath(name);
    if (!p || !Ensure()) return false;
    std::error_code ec;
    // The error is not checked here because the write below fails and reports the reason if the
    // folder is still missing.
    fs::create_directories(p->parent_path(), ec);
    std::string error;
    if (!WriteFileAtomic(*p, data, &error)) {
        LogError(error);
        return false;
    }
    return true;
}

// Works on the file itself, so a failure midway can leave part of `data` appended. The hook runs
// only after all bytes are written.
bool DataDir::AppendFile(std::string_view name, std::string_view data) {
    auto p = FilePath(name);
    if (!p || !Ensure()) return false;
    std::error_code ec;
    fs::create_directories(p->parent_path(), ec);
    std::string why;
    int fd = OpenRegular(*p, O_WRONLY | O_APPEND | O_CREAT, why);
    if (fd < 0) {
        LogError("cannot append to " + p->string() + ": " + why);
        return false;
    }
    size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        // A result of 0 also ends the loop; retrying it could spin forever without progress.
        if (n <= 0) {
            LogError("cannot append to " + p->string() + ": " + std::strerror(errno));
            ::close(fd);
            return false;
        }
        done += size_t(n);
    }
    ::close(fd);
    NotifyFileWritten(*p);
    return true;
}

bool DataDir::DeleteFile(std::string_view name) {
    auto p = FilePath(name);
    if (!p) return false;
    std::error_code ec;
    // A missing file or a folder returns false without a log entry; only a failed removal is
    // logged.
    if (!fs::is_regular_file(*p, ec)) return false;
    if (!fs::remove(*p, ec)) {
        LogError("cannot delete " + p->string() + ": " + ec.message());
        return false;
    }
    // The hook also runs for deletions, so a listener must expect a path that no longer exists.
    NotifyFileWritten(*p);
    return true;
}

bool DataDir::IsAtomicTemporary(std::string_view file) {
    // ".<target>.tmp-XXXXXX", as WriteFileAtomic names them (mkstemp fills the six X).
    constexpr std::string_view kMark = ".tmp-";
    // The shortest match has 13 characters: the dot, one for the target, five for the mark and six
    // random, as in ".a.tmp-Ab12Cd".
    if (file.size() < 1 + 1 + kMark.size() + 6 || file.front() != '.') return false;
    std::string_view tail = file.substr(file.size() - 6 - kMark.size());
    if (!tail.starts_with(kMark)) return false;
    for (char c : tail.substr(kMark.size()))
        if (!std::isalnum(static_cast<unsigned char>(c))) return false;
    return true;
}

int DataDir::RemoveStaleTemporaries() {
    int removed = 0;
    std::error_code ec;
    const fs::path dir = Path();
    // Symlinked folders are not followed: only the folder's own files are cleaned.
    for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        // The folder's own entries have depth 0. Entries at depth 9 are still examined, but
        // folders there are not entered.
        if (it.depth() > 8) it.disable_recursion_pending();
        // A separate error code keeps trouble with one file from ending the walk, which stops once
        // `ec` is set.
        std::error_code fileEc;
        if (!it->is_regular_file(fileEc) || it->is_symlink(fileEc)) continue;
        if (!IsAtomicTemporary(it->path().filename().string())) continue;
        if (fs::remove(it->path(), fileEc)) ++removed;
    }
    if (removed > 0)
        Log::Info("data folder: removed " + std::to_string(removed) + " temporary file" + (removed == 1 ? "" : "s") +
                  " left by an interrupted save");
    return removed;
}

// Returns bare file names without the subfolder. A folder that cannot be opened gives an empty
// list and no log entry.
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
        if (IsAtomicTemporary(file)) continue;
        // The extension is a plain, case-sensitive suffix, so callers include the dot: ".json"
        // does not match "A.JSON".
        if (!extension.empty() && !file.ends_with(extension)) continue;
        out.push_back(std::move(file));
    }
    // Directory iteration has no defined order; sorting makes the result repeatable.
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace engine
