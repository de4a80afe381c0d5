#pragma once
// Whole-file replacement that never leaves a half-written file behind: the bytes go
// to a temporary file in the same folder, are flushed to disk, then renamed over the
// target. A crash or a failed write leaves the previous file complete.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

/// Steps of an atomic write, for fault injection in tests.
enum class AtomicWriteStep { Open, Write, Sync, Rename };

/// Replaces `target` with `data`; false (with `error` filled) when any step fails.
bool WriteFileAtomic(const std::filesystem::path& target, std::string_view data, std::string* error = nullptr);

/// Makes `backup` a complete copy of `target` as it is now, replacing an older backup
/// atomically: a hard link where the file system allows (the next atomic write of
/// `target` renames a new file over it, so the linked bytes are never touched), else a
/// copy written atomically. A missing target leaves the backup as it was and succeeds.
bool KeepBackup(const std::filesystem::path& target, const std::filesystem::path& backup,
                std::string* error = nullptr);

/// Removes the temporaries that writes cut short (a killed process) left in `dir`; returns
/// how many went. Only names this writer makes (".<name>.tmp-XXXXXX", ".<name>.tmp-link").
int RemoveStaleTemporaries(const std::filesystem::path& dir);

/// Called with the path of each file a write has finished with: replaced by
/// `WriteFileAtomic`, backed up by `KeepBackup`, appended to or deleted through `DataDir`.
/// Each call comes once the file is complete, so a copy taken then is never torn (the web
/// build copies the data folder into the browser's storage from here). Empty: no hook.
void SetFileWrittenHook(std::function<void(const std::filesystem::path&)> hook);
/// Calls the hook, if any, for `file` (writers outside this header that finish a file).
void NotifyFileWritten(const std::filesystem::path& file);

/// Test hook: `fault` is asked before each step and fails it by returning true.
/// An empty function removes the hook.
void SetAtomicWriteFault(std::function<bool(AtomicWriteStep)> fault);

}  // namespace engine
