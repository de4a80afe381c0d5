#pragma once
// A constant argument of a data-bound call: none, bool, int, float or string.
#include <cstdint>
#include <string>
#include <variant>

namespace engine {

using Argument = std::variant<std::monostate, bool, int32_t, float, std::string>;

}  // namespace engine
