#include "engine/platform/PrefsFile.h"

#include <cfloat>
#include <cmath>
#include <nlohmann/json.hpp>

using nlohmann::json;

namespace engine {
namespace {

// The document is two levels deep; anything much deeper is not preferences, and the
// library's recursive copy and dump must never see it.
constexpr int kMaxDepth = 8;

std::string Describe(const json& v) {
    std::string text = v.is_structured() ? (v.is_array() ? "an array" : "an object") : v.dump();
    if (text.size() > 40) text = text.substr(0, 37) + "...";
    return v.is_structured() ? text : (v.is_string() ? "text " : v.is_boolean() || v.is_null() ? "" : "number ") + text;
}

// JSON has no NaN or infinity; they are written as strings in the float table.
json FloatToJson(float f) {
    if (std::isnan(f)) return "nan";
    if (std::isinf(f)) return f > 0 ? "inf" : "-inf";
    return double(f);
}

// Empty on success, else why the value is not a float.
std::string FloatFromJson(const json& j, float& out) {
    if (j.is_number()) {
        double d = j.get<double>();
        if (!std::isfinite(d) || std::fabs(d) > double(FLT_MAX)) return Describe(j) + " is out of range of a float";
        out = float(d);
        return {};
    }
    if (j.is_string()) {
        const auto& s = j.get_ref<const std::string&>();
        if (s == "nan") out = NAN;
        else if (s == "inf") out = INFINITY;
        else if (s == "-inf") out = -INFINITY;
        else return Describe(j) + " is not a number";
        return {};
    }
    return Describe(j) + " is not a number";
}

// Empty on success, else why the value is not a 32-bit integer.
std::string IntFromJson(const json& j, int32_t& out) {
    if (j.is_number_unsigned()) {
        if (j.get<uint64_t>() > uint64_t(INT32_MAX)) return Describe(j) + " is out of range of a 32-bit integer";
        out = int32_t(j.get<uint64_t>());
        return {};
    }
    if (j.is_number_integer()) {
        int64_t v = j.get<int64_t>();
        if (v < INT32_MIN || v > INT32_MAX) return Describe(j) + " is out of range of a 32-bit integer";
        out = int32_t(v);
        return {};
    }
    return Describe(j) + " is not a whole number";
}

}  // namespace

PrefsText ReadPrefsText(std::string_view text) {
    PrefsText out;
    json doc;
    bool tooDeep = false;
    try {
        doc = json::parse(text, [&](int depth, json::parse_event_t event, json&) {
            bool opens = event == json::parse_event_t::object_start || event == json::parse_event_t::array_start;
            if (opens && depth >= kMaxDepth) {
                tooDeep = true;
                return false;  // dropped unbuilt
            }
            return true;
        });
    } catch (const json::exception& e) {
        // Syntax errors and numbers beyond a double ("1e999") alike.
        out.unreadable = true;
        out.problems.push_back(e.what());
        return out;
    }
    if (!doc.is_object()) {
        out.unreadable = true;
        out.problems.push_back("the top level is not an object");
        return out;
    }
    if (tooDeep) out.problems.push_back("values nested deeper than " + std::to_string(kMaxDepth) + " levels were dropped");
    for (auto& [section, table] : doc.items()) {
        if (section != "int" && section != "float" && section != "string") {
            out.problems.push_back("unknown section \"" + section + "\" (expected int, float or string)");
            continue;
        }
        if (!table.is_object()) {
            out.problems.push_back("section \"" + section + "\" is not an object");
            continue;
        }
        for (auto& [key, v] : table.items()) {
            std::string why;
            if (section == "int") {
                int32_t i = 0;
                why = IntFromJson(v, i);
                if (why.empty()) out.values[key] = i;
            } else if (section == "float") {
                float f = 0;
                why = FloatFromJson(v, f);
                if (why.empty()) out.values[key] = f;
            } else if (v.is_string()) {
                out.values[key] = v.get<std::string>();
            } else {
                why = Describe(v) + " is not a text";
            }
            if (!why.empty()) out.problems.push_back(section + "." + key + ": " + why);
        }
    }
    return out;
}

std::string WritePrefsText(const PrefValues& values) {
    json doc = {{"int", json::object()}, {"float", json::object()}, {"string", json::object()}};
    for (auto& [key, v] : values) {
        if (auto* i = std::get_if<int32_t>(&v)) doc["int"][key] = *i;
        else if (auto* f = std::get_if<float>(&v)) doc["float"][key] = FloatToJson(*f);
        else doc["string"][key] = std::get<std::string>(v);
    }
    // Keys and texts are whatever the game stored: bytes that are not UTF-8 are written as
    // U+FFFD rather than failing the whole save.
    return doc.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

}  // namespace engine
