/*
 * Sends each log line to the console, an optional file and the registered sinks. Write handles
 * console and file under one lock, then calls the sinks after releasing it. The console folds
 * recent repeats into a count, while the file and sinks get every line. LogCapture is a sink that
 * stores lines for later queries.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>
#include <deque>
#include <fstream>
#include <mutex>

namespace engine {
namespace {

struct ShownLine {
    LogLevel level;
    std::string text;
    long repeats = 0;
};

struct LogState {
    // Not recursive, so code holding it must not call back into Log; the console helpers print
    // straight to stderr instead.
    std::mutex mutex;
    std::vector<std::pair<int, Log::Sink>> sinks;
    // Ids only count up, so a removed sink's id isn't handed out again.
    int nextId = 1;
    std::ofstream file;
    bool toStderr = true;
    bool verbose = true;
    // The last distinct lines the console showed, oldest first.
    std::deque<ShownLine> shown;
};

LogState& State() {
    static LogState s;
    return s;
}

const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "";
        case LogLevel::Warning: return "warning: ";
        case LogLevel::Error: return "error: ";
        case LogLevel::Notice: return "";
    }
    return "";
}

void PrintLine(LogLevel level, std::string_view text) {
    // The explicit length is needed because a string_view may lack a terminating null.
    std::fprintf(stderr, "%s%.*s\n", Prefix(level), int(text.size()), text.data());
}

void PrintRepeats(const ShownLine& line) {
    if (line.repeats == 0) return;
    std::fprintf(stderr, "%s(%ld more %s) %s\n", Prefix(line.level), line.repeats, line.repeats == 1 ? "time" : "times",
                 line.text.c_str());
}

// Called with the lock held.
void ToConsole(LogState& s, LogLevel level, std::string_view text) {
    if (!s.toStderr) return;
    // Verbose affects only Info on the console; the file and sinks still receive those lines.
    if (level == LogLevel::Info && !s.verbose) return;
    // A repeat is counted without moving its entry, so eviction follows first appearance. With a
    // window of 2, the lines A, B, A, C print A, B, C and then "(1 more time) A" as A drops out.
    for (ShownLine& line : s.shown)
        if (line.level == level && line.text == text) {
            ++line.repeats;
            return;
        }
    PrintLine(level, text);
    s.shown.push_back({level, std::string(text)});
    if (s.shown.size() > Log::kConsoleRepeatWindow) {
        PrintRepeats(s.shown.front());
        s.shown.pop_front();
    }
}

void FlushConsole(LogState& s) {
    if (s.toStderr)
        for (const ShownLine& line : s.shown) PrintRepeats(line);
    // Forgetting the lines makes the next identical one print in full again.
    s.shown.clear();
    std::fflush(stderr);
}

}  // namespace

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }
void Log::Notice(std::string_view text) { Write(LogLevel::Notice, text); }

void Log::Write(LogLevel level, std::string_view text) {
    LogState& s = State();
    std::vector<Sink> sinks;
    {
        std::lock_guard lock(s.mutex);
        ToConsole(s, level, text);
        if (s.file.is_open()) {
            s.file << Prefix(level) << text << '\n';
            s.file.flush();
        }
        for (auto& [id, sink] : s.sinks) sinks.push_back(sink);
    }
    // Sinks run outside the lock so one may log or remove itself.
    LogLine line{level, std::string(text)};
    for (auto& sink : sinks) sink(line);
}

int Log::AddSink(Sink sink) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    int id = s.nextId++;
    s.sinks.emplace_back(id, std::move(sink));
    return id;
}

void Log::RemoveSink(int id) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    std::erase_if(s.sinks, [id](auto& p) { return p.first == id; });
}

// Closes the current file first, so a failed open leaves file logging off. An empty path just
// stops it and counts as success; otherwise new lines are appended to what the file holds.
bool Log::SetFile(const std::string& path) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    if (s.file.is_open()) s.file.close();
    if (path.empty()) return true;
    s.file.open(path, std::ios::out | std::ios::app);
    return s.file.is_open();
}

void Log::SetStderr(bool enabled) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    // Flushed before the switch changes, so pending repeat counts still print when the console is
    // being turned off.
    FlushConsole(s);
    s.toStderr = enabled;
}

void Log::SetConsoleVerbose(bool verbose) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.verbose = verbose;
}

void Log::Flush() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    FlushConsole(s);
}

LogCapture::LogCapture() {
    // The sink captures this, so the object must stay at the same address until its destructor
    // removes the sink.
    sinkId = Log::AddSink([this](const LogLine& line) { lines.push_back(line); });
}
LogCapture::~LogCapture() { Log::RemoveSink(sinkId); }

std::vector<std::string> LogCapture::Texts() const {
    std::vector<std::string> out;
    for (auto& l : lines) out.push_back(l.text);
    return out;
}

std::vector<std::string> LogCapture::Errors() const {
    std::vector<std::string> out;
    for (auto& l : lines)
        if (l.level == LogLevel::Error) out.push_back(l.text);
    return out;
}

// Matches a fragment within a single line of any level; text spanning two lines isn't found.
bool LogCapture::Contains(std::string_view fragment) const {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const LogLine& l) { return l.text.find(fragment) != std::string::npos; });
}

}  // namespace engine
