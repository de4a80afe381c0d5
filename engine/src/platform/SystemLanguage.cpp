/*
 * Picks the language the game runs in, from an override or from the environment. Language::System
 * takes the stored override first, then the LANGUAGE list, then the locale variables, and hands
 * each text to ParseSystemLanguage. The parser accepts an enum name or a locale code and returns
 * Unknown when neither fits. The override is process-wide state, kept as raw text and parsed again
 * on each call.
 */
#include "engine/platform/SystemLanguage.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <optional>
#include <utility>

namespace engine {
namespace {

constexpr std::array<std::pair<SystemLanguage, const char*>, 13> kNames{{
    {SystemLanguage::Unknown, "Unknown"},
    {SystemLanguage::Chinese, "Chinese"},
    {SystemLanguage::ChineseSimplified, "ChineseSimplified"},
    {SystemLanguage::ChineseTraditional, "ChineseTraditional"},
    {SystemLanguage::English, "English"},
    {SystemLanguage::Japanese, "Japanese"},
    {SystemLanguage::Korean, "Korean"},
    {SystemLanguage::French, "French"},
    {SystemLanguage::German, "German"},
    {SystemLanguage::Spanish, "Spanish"},
    {SystemLanguage::Portuguese, "Portuguese"},
    {SystemLanguage::Russian, "Russian"},
    {SystemLanguage::Italian, "Italian"},
}};

constexpr std::array<std::pair<const char*, SystemLanguage>, 10> kCodes{{
    {"en", SystemLanguage::English},
    {"ja", SystemLanguage::Japanese},
    {"ko", SystemLanguage::Korean},
    {"fr", SystemLanguage::French},
    {"de", SystemLanguage::German},
    {"es", SystemLanguage::Spanish},
    {"pt", SystemLanguage::Portuguese},
    {"ru", SystemLanguage::Russian},
    {"it", SystemLanguage::Italian},
    {"zh", SystemLanguage::Chinese},
}};

std::string Lower(std::string_view s) {
    std::string out(s);
    // tolower is undefined for negative values, so a char that may be signed goes through unsigned
    // char first.
    for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::optional<std::string>& Override() {
    static std::optional<std::string> value;
    return value;
}

}  // namespace

const char* SystemLanguageName(SystemLanguage language) {
    for (auto& [l, n] : kNames)
        if (l == language) return n;
    return "Unknown";
}

SystemLanguage ParseSystemLanguage(std::string_view text) {
    const std::string lower = Lower(text);
    // Names are tried before codes, ignoring case, so the name of a listed language parses back to
    // the same value.
    for (auto& [l, n] : kNames)
        if (lower == Lower(n)) return l;
    // Locale code: language[_-]region-or-script[.charset][@modifier]
    std::string code = lower.substr(0, lower.find_first_of(".@"));
    std::string lang = code.substr(0, code.find_first_of("_-"));
    // The size test shows that a separator follows lang, so skipping one more character stays in
    // range. "zh_TW.UTF-8" gives code "zh_tw", lang "zh" and rest "tw", hence ChineseTraditional.
    std::string rest = code.size() > lang.size() ? code.substr(lang.size() + 1) : "";
    if (lang == "zh") {
        if (rest.empty()) return SystemLanguage::Chinese;
        if (rest.starts_with("hant") || rest == "tw" || rest == "hk" || rest == "mo")
            return SystemLanguage::ChineseTraditional;
        // Other regions and scripts count as simplified: "zh_CN" ends here.
        return SystemLanguage::ChineseSimplified;
    }
    for (auto& [c, l] : kCodes)
        if (lang == c) return l;
    return SystemLanguage::Unknown;
}

void Language::SetOverride(std::string_view text) {
    if (text.empty()) Override().reset();
    else Override() = std::string(text);
}

SystemLanguage Language::System() {
    // An override that parses to Unknown is still final; the environment is not consulted.
    if (Override()) return ParseSystemLanguage(*Override());
    // LANGUAGE is a priority list ("zh_CN:en"); its first entry the game knows wins.
    if (const char* list = std::getenv("LANGUAGE")) {
        std::string_view rest(list);
        while (!rest.empty()) {
            const size_t colon = rest.find(':');
            const SystemLanguage l = ParseSystemLanguage(rest.substr(0, colon));
            if (l != SystemLanguage::Unknown) return l;
            rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
        }
    }
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        // The first variable that is set and not empty decides, even when it parses to Unknown:
        // LC_ALL=C hides LANG=fr_FR.
        if (v && *v) return ParseSystemLanguage(v);
    }
    return SystemLanguage::Unknown;
}

}  // namespace engine
