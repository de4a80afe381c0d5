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
    for (const Case& c : cases) EXPECT_EQ(ParseSystemLanguage(c.text), c.expected) << c.text;
    EXPECT_STREQ(SystemLanguageName(SystemLanguage::ChineseTraditional), "ChineseTraditional");
}

TEST(SystemLanguage, OverrideThenLocaleVariablesInOrder) {
    const char* vars[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    std::string saved[3];
    bool had[3];
    for (int i = 0; i < 3; ++i) {
        const char* v = std::getenv(vars[i]);
        had[i] = v != nullptr;
        if (v) saved[i] = v;
    }

    ::unsetenv("LC_ALL");
    ::unsetenv("LC_MESSAGES");
    ::setenv("LANG", "en_US.UTF-8", 1);
    EXPECT_EQ(Language::System(), SystemLanguage::English);
    ::setenv("LC_MESSAGES", "", 1);  // empty counts as unset
    EXPECT_EQ(Language::System(), SystemLanguage::English);
    ::setenv("LC_ALL", "zh_CN.UTF-8", 1);
    EXPECT_EQ(Language::System(), SystemLanguage::ChineseSimplified);
    Language::SetOverride("en");
    EXPECT_EQ(Language::System(), SystemLanguage::English);
    Language::SetOverride("");
    EXPECT_EQ(Language::System(), SystemLanguage::ChineseSimplified);

    for (int i = 0; i < 3; ++i) {
        if (had[i]) ::setenv(vars[i], saved[i].c_str(), 1);
        else ::unsetenv(vars[i]);
    }
}

}  // namespace
}  // namespace engine
