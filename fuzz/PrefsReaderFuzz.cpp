// prefs.json: any bytes read as preferences never crash, and what the reader keeps
// writes back to a document that reads to exactly the same values with no problems.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/platform/PrefsFile.h"

namespace {

bool Same(const engine::PrefValue& a, const engine::PrefValue& b) {
    if (a.index() != b.index()) return false;
    if (auto* fa = std::get_if<float>(&a)) {
        float fb = std::get<float>(b);
        return (std::isnan(*fa) && std::isnan(fb)) || *fa == fb;
    }
    return a == b;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::PrefsText first = engine::ReadPrefsText(std::string_view(reinterpret_cast<const char*>(data), size));
    if (first.unreadable && !first.values.empty()) std::abort();
    std::string written = engine::WritePrefsText(first.values);
    engine::PrefsText second = engine::ReadPrefsText(written);
    if (second.unreadable || !second.problems.empty() || second.values.size() != first.values.size()) std::abort();
    for (auto& [key, value] : first.values) {
        auto it = second.values.find(key);
        if (it == second.values.end() || !Same(value, it->second)) std::abort();
    }
    return 0;
}
