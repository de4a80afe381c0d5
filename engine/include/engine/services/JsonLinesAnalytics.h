#pragma once
// Analytics kept locally: one JSON object per line appended to analytics.jsonl in the
// data folder, stamped with the clock's Unix seconds:
//   {"time":1714521600.0,"type":"level","name":"Level 3","params":{"state":"begin"}}
// A line that would take the file past maxBytes first moves it to analytics.jsonl.1
// (replacing the older one), so the history on disk stays under twice that size.
#include <cstdint>
#include <string>

#include "engine/services/IAnalyticsProvider.h"

namespace engine {

class JsonLinesAnalytics : public AnalyticsRecorderBase {
public:
    static constexpr std::uintmax_t kMaxBytes = 1024 * 1024;

    explicit JsonLinesAnalytics(std::string fileName = "analytics.jsonl", std::uintmax_t maxFileBytes = kMaxBytes)
        : file(std::move(fileName)), maxBytes(maxFileBytes) {}
    /// The line written for an event at a time.
    static std::string Line(const AnalyticsEvent& event, double unixSeconds);

protected:
    void Record(const AnalyticsEvent& event) override;

private:
    /// Rotates a full file; false when the file must not be written.
    bool Prepare(const std::string& line);

    std::string file;
    std::uintmax_t maxBytes;
    bool refusedLogged = false;
};

}  // namespace engine
