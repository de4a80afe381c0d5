/*
 * Checks how a locale text becomes a SystemLanguage and which source decides the system language.
 * The first test feeds texts straight to the parser. The second changes the process environment
 * and expects the override to win, then LANGUAGE, then LC_ALL, then LANG. Environment and override
 * are shared by the whole process, so that test saves the variables first and restores them at the
 * end.
 */
#include "engine/platform/SystemLanguage.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace engine {
namespace {

TEST(SystemLanguage, ParsesLocaleCodesAndNames) {
    struct Case {
        const char* text;
        SystemLanguage expected;
    } cases[] = {
        {"zh_CN.UTF-8", SystemLanguage::ChineseSimplified},
        {"zh_SG", SystemLanguage::ChineseSimplified},
        {"zh-Hans-CN", SystemLanguage::ChineseSimplified},
        {"zh_TW.UTF-8", SystemLanguage::ChineseTraditional},
        {"zh_HK", SystemLanguage::ChineseTraditional},
        {"zh-Hant", SystemLanguage::ChineseTraditional},
        {"zh", SystemLanguage::Chinese},
        {"en_US.UTF-8", SystemLanguage::English},
        {"en", SystemLanguage::English},
        {"de_DE@euro", SystemLanguage::German},
        {"English", SystemLanguage::English},
        {"chinesesimplified", SystemLanguage::ChineseSimplified},
        {"C", SystemLanguage::Unknown},
        {"POSIX", SystemLanguage::Unknown},
        {"C.UTF-8", SystemLanguage::Unknown},
        {"", SystemLanguage::Unknown},
        {"xx_YY", SystemLanguage::Unknown},
    };
    // Streaming the text names the failing row, since the rows share one assertion.
    for (const Case& c : cases) EXPECT_EQ(ParseSystemLanguage(c.text), c.expected) << c.text;
    EXPECT_STREQ(SystemLanguageName(SystemLanguage::ChineseTraditional), "ChineseTraditional");
}

TEST(SystemLanguage, OverrideThenLocaleVariablesInOrder) {
    const char* vars[] = {"LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE"};
    std::string saved[4];
    // Keeps "unset" apart from "set but empty", which a saved string alone cannot do.
    bool had[4];
    for (int i = 0; i < 4; ++i) {
        const char* v = std::getenv(vars[i]);
        had[i] = v != nullptr;
        if (v) saved[i] = v;
    }

    ::unsetenv("LANGUAGE");
    ::unsetenv("LC_ALL");
    ::unsetenv("LC_MESSAGES");
    ::setenv("LANG", "en_US.UTF-8", 1);
    EXPECT_EQ(Language::System(), SystemLanguage::English);
    ::setenv("LC_MESSAGES", "", 1);  // empty counts as unset
    EXPECT_EQ(Language::System(), SystemLanguage::English);
    ::setenv("LC_ALL", "zh_CN.UTF-8", 1);
    // LC_ALL now outranks LANG, which still says English.
    EXPECT_EQ(Language::System(), SystemLanguage::ChineseSimplified);
    Language::SetOverride("en");
    EXPECT_EQ(Language::System(), SystemLanguage::English);
    // An empty override removes it, and the environment decides again.
    Language::SetOverride("");
    EXPECT_EQ(Language::System(), SystemLanguage::ChineseSimplified);

    // LANGUAGE comes first; its entries are tried in order, unknown ones skipped.
    ::setenv("LANGUAGE", "xx:zh_TW:en", 1);
    // "xx" is skipped and zh_TW is taken, ahead of both the later "en" and the zh_CN in LC_ALL.
    EXPECT_EQ(Language::System(), SystemLanguage::ChineseTraditional);
    ::setenv("LANGUAGE", "en_GB", 1);
    EXPECT_EQ(Language::System(), SystemLanguage::English);
    ::setenv("LANGUAGE", "xx", 1);  // nothing known: fall back to LC_ALL
    EXPECT_EQ(Language::System(), SystemLanguage::ChineseSimplified);
    Language::SetOverride("en");
    ::setenv("LANGUAGE", "zh_CN", 1);
    // The override beats LANGUAGE too, not only the locale variables.
    EXPECT_EQ(Language::System(), SystemLanguage::English);
    Language::SetOverride("");

    // Only EXPECT checks are used above, so this restore also runs after a failed check; an ASSERT
    // there would return early and skip it.
    for (int i = 0; i < 4; ++i) {
        if (had[i]) ::setenv(vars[i], saved[i].c_str(), 1);
        else ::unsetenv(vars[i]);
    }
}

}  // namespace
}  // namespace engine
