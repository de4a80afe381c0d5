/*
 * Looks up settings by dotted name from two JSON files and from values set at run time. The first
 * lookup loads through Values(), in layers: the file in the assets folder, then the one in the
 * data folder, then run-time values, each replacing equal keys below it. Nested objects become
 * flat keys holding text, and the typed getters parse that text on each call. Reload() and
 * SetAssetsDir() empty the map, run-time values included, and the next lookup reads the files
 * again.
 */
#include "engine/platform/Settings.h"

#include <charconv>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/platform/DataDir.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace engine {
namespace {

struct Value {
    std::string text;
    json raw;
};

struct SettingsState {
    fs::path assetsDir = "assets";
    bool loaded = false;
    std::map<std::string, Value, std::less<>> values;
};

SettingsState& State() {
    static SettingsState s;
    return s;
}

constexpr int kMaxDepth = 32;

void Flatten(const json& j, const std::string& prefix, std::map<std::string, Value, std::less<>>& out) {
    for (auto& [k, v] : j.items()) {
        // {"ads": {"rewarded": {"unit": "x"}}} gives the key "ads.rewarded.unit". An empty object
        // leaves no key at all.
        std::string key = prefix.empty() ? k : prefix + "." + k;
        if (v.is_object()) Flatten(v, key, out);
        else out[key] = Value{v.is_string() ? v.get<std::string>() : v.dump(), v};
    }
}

void ReadFileInto(const fs::path& file, std::map<std::string, Value, std::less<>>& out) {
    std::error_code ec;
    // Either file may be missing, which is not an error and is not logged.
    if (!fs::is_regular_file(file, ec)) return;
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    json doc;
    bool tooDeep = false;
    // Settings nest a few levels ("ads.rewarded.unit"); Flatten recurses, so a deeper
    // document is refused rather than walked.
    auto limit = [&](int depth, json::parse_event_t event, json&) {
        if ((event == json::parse_event_t::object_start || event == json::parse_event_t::array_start) &&
            depth >= kMaxDepth) {
            // Returning false only drops this value and parsing goes on, so the flag is needed to
            // refuse the whole file afterwards.
            tooDeep = true;
            return false;
        }
        return true;
    };
    try {
        doc = json::parse(text.str(), limit, true, /*ignore_comments=*/true);
    } catch (const json::exception& e) {
        // Syntax errors and numbers beyond a double ("1e999") alike.
        Log::Error("settings: " + file.string() + " is not valid JSON (" + e.what() + "); its values are ignored");
        return;
    }
    if (tooDeep) {
        Log::Error("settings: " + file.string() + " nests deeper than " + std::to_string(kMaxDepth) +
                   " levels; its values are ignored");
        return;
    }
    if (!doc.is_object()) {
        Log::Error("settings: " + file.string() + " must hold an object of settings; its values are ignored");
        return;
    }
    Flatten(doc, "", out);
}

std::map<std::string, Value, std::less<>>& Values() {
    SettingsState& s = State();
    if (!s.loaded) {
        // Set before reading, so a missing or broken file is not tried again on every lookup.
        s.loaded = true;
        // Run-time Set values survive a lazy first load.
        auto set = std::move(s.values);
        s.values.clear();
        // Order matters: the second file overwrites equal keys from the first, so the data folder
        // can override what the assets supply.
        ReadFileInto(s.assetsDir / Settings::kFileName, s.values);
        ReadFileInto(DataDir::Path() / Settings::kFileName, s.values);
        for (auto& [k, v] : set) s.values[k] = std::move(v);
    }
    return s.values;
}

const Value* Find(std::string_view key) {
    auto& values = Values();
    auto it = values.find(key);
    return it == values.end() ? nullptr : &it->second;
}

}  // namespace

void Settings::SetAssetsDir(const fs::path& dir) {
    State().assetsDir = dir;
    State().loaded = false;
    State().values.clear();
}

bool Settings::Has(std::string_view key) { return Find(key) != nullptr; }

std::string Settings::GetString(std::string_view key, std::string_view defaultValue) {
    const Value* v = Find(key);
    return v ? v->text : std::string(defaultValue);
}

int Settings::GetInt(std::string_view key, int defaultValue) {
    const Value* v = Find(key);
    if (!v) return defaultValue;
    int out = 0;
    auto [p, ec] = std::from_chars(v->text.data(), v->text.data() + v->text.size(), out);
    // The whole text must be a number: "12" gives 12, while "12px", "1.5" and values too big for
    // an int give the default.
    return ec == std::errc() && p == v->text.data() + v->text.size() ? out : defaultValue;
}

double Settings::GetNumber(std::string_view key, double defaultValue) {
    const Value* v = Find(key);
    if (!v) return defaultValue;
    double out = 0;
    auto [p, ec] = std::from_chars(v->text.data(), v->text.data() + v->text.size(), out);
    return ec == std::errc() && p == v->text.data() + v->text.size() ? out : defaultValue;
}

bool Settings::GetBool(std::string_view key, bool defaultValue) {
    const Value* v = Find(key);
    if (!v) return defaultValue;
    // Only these four exact spellings count; "True" or "yes" gives the default.
    if (v->text == "true" || v->text == "1") return true;
    if (v->text == "false" || v->text == "0") return false;
    return defaultValue;
}

void Settings::Set(std::string_view key, std::string_view value) {
    // Before the first load, stash it; Values() lays it over the files.
    State().values[std::string(key)] = Value{std::string(value), json(std::string(value))};
}

void Settings::Reload() {
    State().loaded = false;
    State().values.clear();
}

}  // namespace engine
