#include "engine/platform/Prefs.h"

#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <system_error>
#include <variant>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/DataDir.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace engine {
namespace {

using Value = std::variant<int32_t, float, std::string>;

struct PrefsState {
    bool loaded = false;
    bool dirty = false;
    std::map<std::string, Value, std::less<>> values;
};

PrefsState& State() {
    static PrefsState s;
    return s;
}

// JSON has no NaN or infinity; they are written as strings in the float table.
json FloatToJson(float f) {
    if (std::isnan(f)) return "nan";
    if (std::isinf(f)) return f > 0 ? "inf" : "-inf";
    return double(f);
}

bool FloatFromJson(const json& j, float& out) {
    if (j.is_number()) {
        out = float(j.get<double>());
        return true;
    }
    if (j.is_string()) {
        const auto& s = j.get_ref<const std::string&>();
        if (s == "nan") out = NAN;
        else if (s == "inf") out = INFINITY;
        else if (s == "-inf") out = -INFINITY;
        else return false;
        return true;
    }
    return false;
}

// Fills `out` from the file's JSON; on a problem returns its description.
std::string Parse(const std::string& text, std::map<std::string, Value, std::less<>>& out) {
    json doc;
    try {
        doc = json::parse(text);
    } catch (const json::parse_error& e) {
        return e.what();
    }
    if (!doc.is_object()) return "the top level is not an object";
    for (auto& [section, table] : doc.items()) {
        if (section != "int" && section != "float" && section != "string")
            return "unknown section \"" + section + "\" (expected int, float or string)";
        if (!table.is_object()) return "section \"" + section + "\" is not an object";
        for (auto& [key, v] : table.items()) {
            if (section == "int") {
                if (!v.is_number_integer() || v.get<int64_t>() < INT32_MIN || v.get<int64_t>() > INT32_MAX)
                    return "int." + key + " is not a 32-bit integer";
                out[key] = int32_t(v.get<int64_t>());
            } else if (section == "float") {
                float f;
                if (!FloatFromJson(v, f)) return "float." + key + " is not a number";
                out[key] = f;
            } else {
                if (!v.is_string()) return "string." + key + " is not a string";
                out[key] = v.get<std::string>();
            }
        }
    }
    return {};
}

void MoveAside(const fs::path& file, const std::string& problem) {
    fs::path aside = file;
    aside += ".corrupt";
    std::error_code ec;
    fs::rename(file, aside, ec);
    if (ec)
        Log::Error("prefs: " + file.string() + " is corrupt (" + problem + ") and could not be moved to " +
                   aside.string() + ": " + ec.message() + "; starting with empty preferences");
    else
        Log::Error("prefs: " + file.string() + " is corrupt (" + problem + "); kept as " + aside.string() +
                   ", starting with empty preferences");
}

PrefsState& Loaded() {
    PrefsState& s = State();
    if (s.loaded) return s;
    s.loaded = true;
    s.dirty = false;
    s.values.clear();
    auto text = DataDir::ReadFile(Prefs::kFileName);
    if (!text) return s;
    std::map<std::string, Value, std::less<>> values;
    std::string problem = Parse(*text, values);
    if (!problem.empty()) {
        MoveAside(Prefs::FilePath(), problem);
        return s;
    }
    s.values = std::move(values);
    return s;
}

template <class T>
const T* Find(std::string_view key) {
    auto& values = Loaded().values;
    auto it = values.find(key);
    return it == values.end() ? nullptr : std::get_if<T>(&it->second);
}

void Put(std::string_view key, Value v) {
    auto& s = Loaded();
    auto it = s.values.find(key);
    if (it == s.values.end()) s.values.emplace(std::string(key), std::move(v));
    else it->second = std::move(v);
    s.dirty = true;
}

}  // namespace

int32_t Prefs::GetInt(std::string_view key, int32_t defaultValue) {
    const int32_t* v = Find<int32_t>(key);
    return v ? *v : defaultValue;
}
void Prefs::SetInt(std::string_view key, int32_t value) { Put(key, value); }

float Prefs::GetFloat(std::string_view key, float defaultValue) {
    const float* v = Find<float>(key);
    return v ? *v : defaultValue;
}
void Prefs::SetFloat(std::string_view key, float value) { Put(key, value); }

std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) {
    const std::string* v = Find<std::string>(key);
    return v ? *v : std::string(defaultValue);
}
void Prefs::SetString(std::string_view key, std::string_view value) { Put(key, std::string(value)); }

bool Prefs::HasKey(std::string_view key) { return Loaded().values.find(key) != Loaded().values.end(); }

void Prefs::DeleteKey(std::string_view key) {
    auto& s = Loaded();
    auto it = s.values.find(key);
    if (it == s.values.end()) return;
    s.values.erase(it);
    s.dirty = true;
}

void Prefs::DeleteAll() {
    auto& s = Loaded();
    s.values.clear();
    s.dirty = true;
}

bool Prefs::Save() {
    auto& s = Loaded();
    if (!s.dirty) return true;
    json doc = {{"int", json::object()}, {"float", json::object()}, {"string", json::object()}};
    for (auto& [key, v] : s.values) {
        if (auto* i = std::get_if<int32_t>(&v)) doc["int"][key] = *i;
        else if (auto* f = std::get_if<float>(&v)) doc["float"][key] = FloatToJson(*f);
        else doc["string"][key] = std::get<std::string>(v);
    }
    if (!DataDir::WriteFile(kFileName, doc.dump(2) + "\n")) {
        Log::Error("prefs: could not save " + FilePath().string() + "; the previous file is unchanged");
        return false;
    }
    s.dirty = false;
    return true;
}

void Prefs::Unload() {
    auto& s = State();
    s.loaded = false;
    s.dirty = false;
    s.values.clear();
}

void Prefs::SaveOnPauseAndQuit(Engine& engine) {
    engine.onApplicationPause.AddListener([](bool paused) {
        if (paused) Save();
    });
    engine.onApplicationQuit.AddListener([] { Save(); });
}

fs::path Prefs::FilePath() { return DataDir::Path() / kFileName; }

}  // namespace engine
