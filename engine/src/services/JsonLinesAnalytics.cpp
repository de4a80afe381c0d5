#include "engine/services/JsonLinesAnalytics.h"

#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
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

bool JsonLinesAnalytics::Prepare(const std::string& line) {
    namespace fs = std::filesystem;
    auto path = DataDir::FilePath(file);
    if (!path) return false;
    std::error_code ec;
    auto status = fs::symlink_status(*path, ec);
    if (ec || !fs::exists(status)) return true;
    // Anything but a plain file (a pipe nobody reads, a device) could block the game or
    // swallow the history, so it is left alone and nothing is written.
    if (!fs::is_regular_file(fs::status(*path, ec))) {
        if (!refusedLogged) Log::Error("analytics: " + path->string() + " is not a regular file; events are not kept");
        refusedLogged = true;
        return false;
    }
    auto size = fs::file_size(*path, ec);
    if (!ec && size + line.size() > maxBytes) {
        fs::path old = *path;
        old += ".1";
        fs::rename(*path, old, ec);
        if (ec) Log::Error("analytics: cannot rotate " + path->string() + ": " + ec.message());
    }
    return true;
}

void JsonLinesAnalytics::Record(const AnalyticsEvent& event) {
    std::string line = Line(event, Clock::Now());
    if (Prepare(line)) DataDir::AppendFile(file, line);
}

}  // namespace engine
