/*
 * Replaces files so that a reader finds either the old content or the new, by filling a hidden
 * temporary in the same folder, syncing it and renaming it over the target. A settable callback
 * can force failures at the open, write, sync and rename steps, and a hook hears of each
 * successful replacement. Both live in function-local statics shared by the whole process.
 * KeepBackup uses the same rename step on a hard link, and RemoveStaleTemporaries clears what an
 * interrupted run left behind.
 */
#include "engine/platform/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

namespace engine {
namespace {

std::function<bool(AtomicWriteStep)>& Fault() {
    static std::function<bool(AtomicWriteStep)> fault;
    return fault;
}

/// "." + file name + suffix, built by appending: GCC 12 at -O3 sees a false overlap in
/// `"." + name + suffix` and -Werror stops the release build.
std::string HiddenName(const std::filesystem::path& file, const char* suffix) {
    std::string name(1, '.');
    name.append(file.filename().string());
    name.append(suffix);
    return name;
}

std::function<void(const std::filesystem::path&)>& WrittenHook() {
    static std::function<void(const std::filesystem::path&)> hook;
    return hook;
}

bool Injected(AtomicWriteStep step) { return Fault() && Fault()(step); }

// Returning false lets callers report and leave in one statement. The error code is passed by
// value because cleanup calls such as close and unlink may change errno first.
bool Fail(std::string* error, const std::string& what, int err) {
    if (error) *error = what + ": " + std::strerror(err);
    return false;
}

}  // namespace

void SetAtomicWriteFault(std::function<bool(AtomicWriteStep)> fault) { Fault() = std::move(fault); }

void SetFileWrittenHook(std::function<void(const std::filesystem::path&)> hook) { WrittenHook() = std::move(hook); }

void NotifyFileWritten(const std::filesystem::path& file) {
    if (WrittenHook()) WrittenHook()(file);
}

bool WriteFileAtomic(const std::filesystem::path& target, std::string_view data, std::string* error) {
    const std::filesystem::path dir = target.has_parent_path() ? target.parent_path() : ".";
    // The temporary must share the target's folder because rename cannot cross file systems. For
    // "saves/a.json" the pattern is "saves/.a.json.tmp-XXXXXX".
    std::string tmpl = (dir / HiddenName(target, ".tmp-XXXXXX")).string();
    // mkstemp overwrites the six X in place, so it needs a writable, null-terminated copy.
    std::vector<char> name(tmpl.begin(), tmpl.end());
    name.push_back('\0');

    if (Injected(AtomicWriteStep::Open)) return Fail(error, "cannot create a temporary file in " + dir.string(), EIO);
    int fd = ::mkstemp(name.data());
    if (fd < 0) return Fail(error, "cannot create a temporary file in " + dir.string(), errno);
    const std::string tmpPath(name.data());
    auto abandon = [&](const std::string& what, int err) {
        ::close(fd);
        ::unlink(tmpPath.c_str());
        return Fail(error, what, err);
    };
    // mkstemp makes the file private; data files are ordinary user files.
    ::fchmod(fd, 0644);

    size_t done = 0;
    while (done < data.size()) {
        if (Injected(AtomicWriteStep::Write)) {
            // Leave some bytes behind in the temporary, as a full disk would.
            (void)!::write(fd, data.data(), (data.size() - done) / 2);
            return abandon("cannot write " + tmpPath, ENOSPC);
        }
        // write may accept fewer bytes than asked, so each pass resumes at `done`. Empty data
        // skips the loop and still produces an empty file.
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return abandon("cannot write " + tmpPath, errno);
        }
        done += size_t(n);
    }
    if (Injected(AtomicWriteStep::Sync)) return abandon("cannot flush " + tmpPath, EIO);
    // The bytes must reach the disk before the rename, or a crash could leave the target's name on
    // incomplete content.
    if (::fsync(fd) != 0) return abandon("cannot flush " + tmpPath, errno);
    // A failed close must not be followed by a second one, so this path cleans up by itself
    // instead of calling `abandon`.
    if (::close(fd) != 0) {
        int err = errno;
        ::unlink(tmpPath.c_str());
        return Fail(error, "cannot close " + tmpPath, err);
    }
    const bool renameFault = Injected(AtomicWriteStep::Rename);
    if (renameFault || ::rename(tmpPath.c_str(), target.c_str()) != 0) {
        int err = renameFault ? EIO : errno;
        ::unlink(tmpPath.c_str());
        return Fail(error, "cannot replace " + target.string(), err);
    }
    // The rename itself is only durable once the folder's entry is on disk.
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    // Failing to open the folder is not reported, since the new content is already in place under
    // the target's name.
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    NotifyFileWritten(target);
    return true;
}

// Looks only at the direct entries of `dir` and returns how many it removed. Names such as
// ".a.json.tmp-Ab12Cd" and ".a.json.tmp-link" match.
int RemoveStaleTemporaries(const std::filesystem::path& dir) {
    int removed = 0;
    std::error_code ec;
    for (auto it = std::filesystem::directory_iterator(dir, ec); !ec && it != std::filesystem::directory_iterator();
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() < 2 || name[0] != '.') continue;
        const size_t tmp = name.rfind(".tmp-");
        // A name that starts with ".tmp-" has no target name in front of the mark, so it is kept.
        if (tmp == std::string::npos || tmp == 0) continue;
        const std::string tail = name.substr(tmp + 5);
        if (tail != "link" && tail.size() != 6) continue;
        std::error_code rm;
        if (std::filesystem::remove(it->path(), rm)) ++removed;
    }
    return removed;
}

// A target that does not exist or is not a regular file counts as success, because there is
// nothing to back up.
bool KeepBackup(const std::filesystem::path& target, const std::filesystem::path& backup, std::string* error) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(target, ec)) return true;
    const std::filesystem::path dir = backup.has_parent_path() ? backup.parent_path() : ".";
    // This name is fixed, not random, so a leftover from an earlier run has to go first: link
    // fails when the new name exists.
    const std::filesystem::path link = dir / HiddenName(backup, ".tmp-link");
    ::unlink(link.c_str());
    // The hard link gives the current content a second name without copying it. When
    // WriteFileAtomic later renames a new file over the target, the backup name still holds the
    // old content.
    if (::link(target.c_str(), link.c_str()) == 0) {
        if (::rename(link.c_str(), backup.c_str()) != 0) {
            int err = errno;
            ::unlink(link.c_str());
            return Fail(error, "cannot replace " + backup.string(), err);
        }
        int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
        if (dfd >= 0) {
            ::fsync(dfd);
            ::close(dfd);
        }
        NotifyFileWritten(backup);
        return true;
    }
    // Reached when the link could not be made, for example on a file system without hard links;
    // the content is copied instead.
    std::ifstream in(target, std::ios::binary);
    if (!in) return Fail(error, "cannot read " + target.string(), errno);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return WriteFileAtomic(backup, bytes.str(), error);
}

}  // namespace engine
