#pragma once
// The debug log: information and error lines, to the console (stderr), an optional file
// and any number of sinks (tests capture lines through one). The file and the sinks get
// every line; the console may leave out information lines and collapses repeats.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Notice: a line of the run's own (what it did, its outcome), shown on the console even
/// when information lines are not.
enum class LogLevel { Info, Warning, Error, Notice };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    using Sink = std::function<void(const LogLine&)>;

    /// Writes an information line.
    static void Info(std::string_view text);
    /// Writes a warning line.
    static void Warning(std::string_view text);
    /// Writes an error line.
    static void Error(std::string_view text);
    /// Writes a line of the run's own, for the console as well as the log.
    static void Notice(std::string_view text);
    static void Write(LogLevel level, std::string_view text);

    /// Adds a sink; returns an id for RemoveSink.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
    /// Mirrors every line into a file (appending); empty path closes it. False if it cannot open.
    static bool SetFile(const std::string& path);
    /// Turns stderr output on or off (tests keep it off to stay quiet).
    static void SetStderr(bool enabled);
    /// Whether the console shows information lines too (on by default). Warnings, errors
    /// and notices are always shown.
    static void SetConsoleVerbose(bool verbose);
    /// A console line that repeats one shown among the last few distinct lines is counted,
    /// not printed; the count follows when the line leaves that window, or at Flush.
    static constexpr size_t kConsoleRepeatWindow = 8;
    /// Prints the counts of repeats still held back (at the end of a run).
    static void Flush();
};

/// Collects log lines while alive; used by tests.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& Lines() const { return lines; }
    std::vector<std::string> Texts() const;
    std::vector<std::string> Errors() const;
    bool Contains(std::string_view fragment) const;
    void Clear() { lines.clear(); }

private:
    std::vector<LogLine> lines;
    int sinkId;
};

}  // namespace engine
