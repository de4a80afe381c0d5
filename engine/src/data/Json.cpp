#include "Json.h"

#include <fstream>
#include <set>
#include <sstream>

namespace engine::data {
namespace {

// Line and column (1-based) of a byte offset.
void LineColumn(std::string_view text, size_t byte, int& line, int& column) {
    line = 1;
    column = 1;
    size_t end = std::min(byte, text.size());
    for (size_t i = 0; i < end; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
}

// The library's message without its own "[json.exception...] parse error at ...:" prefix.
std::string Detail(const std::string& what) {
    size_t col = what.find("column ");
    size_t colon = col == std::string::npos ? what.find(": ") : what.find(": ", col);
    return colon == std::string::npos ? what : what.substr(colon + 2);
}

}  // namespace

bool ParseJson(std::string_view text, const std::string& file, Json& out, std::vector<LoadError>& errors) {
    // Keys seen in each open object, to catch a key given twice (the library keeps the last).
    struct Frame {
        bool object;
        std::set<std::string> keys;
        std::string key;
    };
    std::vector<Frame> stack;
    std::vector<LoadError> duplicates;
    auto callback = [&](int, Json::parse_event_t event, Json& parsed) {
        switch (event) {
            case Json::parse_event_t::object_start: stack.push_back({true, {}, {}}); break;
            case Json::parse_event_t::array_start: stack.push_back({false, {}, {}}); break;
            case Json::parse_event_t::object_end:
            case Json::parse_event_t::array_end:
                if (!stack.empty()) stack.pop_back();
                break;
            case Json::parse_event_t::key:
                if (!stack.empty() && parsed.is_string()) {
                    Frame& f = stack.back();
                    const std::string& k = parsed.get_ref<const std::string&>();
                    if (!f.keys.insert(k).second) {
                        std::string path;
                        for (auto& s : stack)
                            if (s.object && &s != &f && !s.key.empty()) path += (path.empty() ? "" : ".") + s.key;
                        duplicates.push_back({file, 0, 0, {}, {},
                                              "key '" + k + "' is given twice in one object" +
                                                  (path.empty() ? std::string() : " (inside '" + path + "')")});
                    }
                    f.key = k;
                }
                break;
            case Json::parse_event_t::value: break;
        }
        return true;
    };
    try {
        out = Json::parse(text.begin(), text.end(), callback, true, true);
    } catch (const Json::parse_error& e) {
        LoadError err{file, 0, 0, {}, {}, "bad JSON: " + Detail(e.what())};
        LineColumn(text, e.byte > 0 ? e.byte - 1 : 0, err.line, err.column);
        errors.push_back(std::move(err));
        return false;
    }
    if (!duplicates.empty()) {
        errors.insert(errors.end(), duplicates.begin(), duplicates.end());
        return false;
    }
    return true;
}

bool ReadTextFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

std::string Describe(const Json& v) {
    switch (v.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::boolean: return v.get<bool>() ? "true" : "false";
        case Json::value_t::string: {
            std::string s = v.get<std::string>();
            if (s.size() > 40) s = s.substr(0, 37) + "...";
            return "string \"" + s + "\"";
        }
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float: return "number " + v.dump();
        case Json::value_t::array: return "an array of " + std::to_string(v.size());
        case Json::value_t::object: return "an object";
        default: return "a value";
    }
}

void CheckKeys(const Json& object, std::initializer_list<const char*> allowed, const LoadError& where,
               std::vector<LoadError>& errors) {
    for (auto& [key, value] : object.items()) {
        bool ok = false;
        for (const char* a : allowed) ok = ok || key == a;
        if (!ok) {
            LoadError e = where;
            e.message = "unknown field '" + key + "'";
            errors.push_back(std::move(e));
        }
    }
}

}  // namespace engine::data
