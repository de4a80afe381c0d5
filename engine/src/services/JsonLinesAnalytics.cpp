#include "engine/services/JsonLinesAnalytics.h"

#include <nlohmann/json.hpp>

#include "engine/platform/Clock.h"
#include "engine/platform/DataDir.h"

namespace engine {

std::string JsonLinesAnalytics::Line(const AnalyticsEvent& event, double unixSeconds) {
    nlohmann::ordered_json j;
    j["time"] = unixSeconds;
    j["type"] = event.type;
    j["name"] = event.name;
    j["params"] = nlohmann::ordered_json::object();
    for (auto& [k, v] : event.params) j["params"][k] = v;
    // Invalid UTF-8 from game data is replaced rather than failing the whole line.
    return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

void JsonLinesAnalytics::Record(const AnalyticsEvent& event) { DataDir::AppendFile(file, Line(event, Clock::Now())); }

}  // namespace engine
