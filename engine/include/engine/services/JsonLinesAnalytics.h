#pragma once
// Analytics kept locally: one JSON object per line appended to analytics.jsonl in the
// data folder, stamped with the clock's Unix seconds:
//   {"time":1714521600.0,"type":"level","name":"Level 3","params":{"state":"begin"}}
#include <string>

#include "engine/services/IAnalyticsProvider.h"

namespace engine {

class JsonLinesAnalytics : public AnalyticsRecorderBase {
public:
    explicit JsonLinesAnalytics(std::string fileName = "analytics.jsonl") : file(std::move(fileName)) {}
    /// The line written for an event at a time.
    static std::string Line(const AnalyticsEvent& event, double unixSeconds);

protected:
    void Record(const AnalyticsEvent& event) override;

private:
    std::string file;
};

}  // namespace engine
