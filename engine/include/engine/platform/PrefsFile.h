#pragma once
// The text of prefs.json: {"int": {...}, "float": {...}, "string": {...}}. Reading keeps
// every key that reads well and names each that does not, so one bad value never costs
// the others.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

using PrefValue = std::variant<int32_t, float, std::string>;
using PrefValues = std::map<std::string, PrefValue, std::less<>>;

struct PrefsText {
    /// Every key that read well.
    PrefValues values;
    /// One line per part that did not ("int.coins: number 5000000000 is not a 32-bit integer").
    std::vector<std::string> problems;
    /// The text as a whole is not a preferences document (not JSON, not an object): nothing was read.
    bool unreadable = false;
};

/// Reads a preferences document.
PrefsText ReadPrefsText(std::string_view text);
/// Writes one that ReadPrefsText reads back to the same values (floats exactly, NaN and
/// infinities included).
std::string WritePrefsText(const PrefValues& values);

}  // namespace engine
