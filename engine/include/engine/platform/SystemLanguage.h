#pragma once
// The device language, from --lang or the locale variables (LANGUAGE, LC_ALL, LC_MESSAGES, LANG).
#include <string>
#include <string_view>

namespace engine {

enum class SystemLanguage {
    Unknown,
    Chinese,             // "zh" with no region or script
    ChineseSimplified,   // zh_CN, zh_SG, zh-Hans
    ChineseTraditional,  // zh_TW, zh_HK, zh_MO, zh-Hant
    English,
    Japanese,
    Korean,
    French,
    German,
    Spanish,
    Portuguese,
    Russian,
    Italian,
};

/// Member name ("ChineseSimplified").
const char* SystemLanguageName(SystemLanguage language);
/// Language of a locale code ("zh_CN.UTF-8", "en-US", "zh-Hant") or a member name
/// ("English"); Unknown when not recognised ("C", "POSIX", empty).
SystemLanguage ParseSystemLanguage(std::string_view text);

class Language {
public:
    /// Fixes the language (from --lang); an empty text returns to the locale variables.
    static void SetOverride(std::string_view text);
    /// The override if set, else LANGUAGE's first known entry, else the first non-empty of
    /// LC_ALL, LC_MESSAGES, LANG.
    static SystemLanguage System();
};

}  // namespace engine
