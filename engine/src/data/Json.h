#pragma once
// JSON reading shared by the data loaders. Only files in this folder include it, so
// the rest of the build never compiles the JSON library.
#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <vector>

#include "engine/data/LoadError.h"

namespace engine::data {

using Json = nlohmann::json;

/// How deep objects and arrays may nest in a data file.
constexpr int kMaxJsonDepth = 128;

/// Parses JSON with comments; a syntax error, a number beyond a double, nesting deeper
/// than kMaxJsonDepth or a key given twice in one object becomes an error naming `file`
/// (with line and column for syntax errors).
bool ParseJson(std::string_view text, const std::string& file, Json& out, std::vector<LoadError>& errors);

/// Whole file as text; false when it cannot be read.
bool ReadTextFile(const std::string& path, std::string& out);

/// Short description of a value for messages: `string "abc"`, `number 3`, `an array`.
std::string Describe(const Json& value);

/// Keys of an object not in `allowed`, as errors on `where`.
void CheckKeys(const Json& object, std::initializer_list<const char*> allowed, const LoadError& where,
               std::vector<LoadError>& errors);

}  // namespace engine::data
