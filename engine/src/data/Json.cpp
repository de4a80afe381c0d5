#include "Json.h"

#include <algorithm>
#include <fstream>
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

// The library's DOM builder, also catching a key given twice in one object (the library
// would keep the last one silently). Keys are compared by hash: cheap, and a false
// match between two different keys of one object is out of reach in practice.
class DomWithDuplicateCheck : public nlohmann::detail::json_sax_dom_parser<Json> {
public:
    using Base = nlohmann::detail::json_sax_dom_parser<Json>;
    DomWithDuplicateCheck(Json& out, const std::string& f, std::vector<LoadError>& d) : Base(out), file(f), dups(d) {}

    bool start_object(std::size_t n) {
        if (!Enter()) return false;
        if (frames.size() <= depth) frames.emplace_back();
        frames[depth].hashes.clear();
        frames[depth].key.clear();
        ++depth;
        return Base::start_object(n);
    }
    bool end_object() {
        --depth;
        --nesting;
        return Base::end_object();
    }
    bool start_array(std::size_t n) {
        if (!Enter()) return false;
        return Base::start_array(n);
    }
    bool end_array() {
        --nesting;
        return Base::end_array();
    }
    /// True when the parse stopped at the depth limit.
    bool tooDeep = false;
    bool key(string_t& k) {
        Frame& f = frames[depth - 1];
        size_t h = std::hash<std::string>{}(k);
        if (std::find(f.hashes.begin(), f.hashes.end(), h) != f.hashes.end()) {
            std::string path;
            for (size_t i = 0; i + 1 < depth; ++i)
                if (!frames[i].key.empty()) path += (path.empty() ? "" : ".") + frames[i].key;
            dups.push_back({file, 0, 0, {}, {},
                            "key '" + k + "' is given twice in one object" +
                                (path.empty() ? std::string() : " (inside '" + path + "')")});
        }
        f.hashes.push_back(h);
        f.key = k;
        return Base::key(k);
    }

private:
    // Objects and arrays nest no deeper than kMaxJsonDepth: the loaders walk the tree
    // recursively, and the library's own copies and dumps recurse too.
    bool Enter() {
        if (++nesting > kMaxJsonDepth) {
            tooDeep = true;
            return false;  // stops the parse
        }
        return true;
    }

    struct Frame {
        std::vector<size_t> hashes;
        std::string key;
    };
    const std::string& file;
    std::vector<LoadError>& dups;
    std::vector<Frame> frames;
    size_t depth = 0;
    int nesting = 0;
};

}  // namespace

bool ParseJson(std::string_view text, const std::string& file, Json& out, std::vector<LoadError>& errors) {
    std::vector<LoadError> duplicates;
    try {
        DomWithDuplicateCheck sax(out, file, duplicates);
        if (!Json::sax_parse(text.begin(), text.end(), &sax, Json::input_format_t::json, true, true)) {
            out = Json();
            if (sax.tooDeep)
                errors.push_back({file, 0, 0, {}, {},
                                  "bad JSON: objects and arrays nest deeper than " + std::to_string(kMaxJsonDepth) +
                                      " levels"});
            else
                errors.push_back({file, 0, 0, {}, {}, "bad JSON: the document could not be read"});
            return false;
        }
    } catch (const Json::parse_error& e) {
        out = Json();
        LoadError err{file, 0, 0, {}, {}, "bad JSON: " + Detail(e.what())};
        LineColumn(text, e.byte > 0 ? e.byte - 1 : 0, err.line, err.column);
        errors.push_back(std::move(err));
        return false;
    } catch (const Json::exception& e) {
        // Every other error the library raises, such as a number beyond a double ("1e999"),
        // which it reports as out of range.
        out = Json();
        errors.push_back({file, 0, 0, {}, {}, "bad JSON: " + Detail(e.what())});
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
