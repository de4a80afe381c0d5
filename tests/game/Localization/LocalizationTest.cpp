/*
 * Checks the text lookup, the two components that write translated text and the validation of text
 * keys, using a small language table written to a scratch folder. The fixture makes that folder's
 * asset database current, and In() fixes the language and drops the manager singleton so that the
 * next lookup comes from a new one. Component tests build their object inactive, fill in its
 * fields and then activate it, because the text is written on the first enable. The last test
 * leaves the fixture and reads the assets root that the engine finds.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "game/Localization/LanguageText.h"
#include "game/Localization/LocalizationManager.h"
#include "game/Localization/LocalizationText.h"
#include "game/Localization/TextKeyCheck.h"
#include "game/VantorGame.h"
#include "TempFolder.h"
#include "World.h"
#include "engine/core/AssetRegistry.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/DataFiles.h"
#include "engine/platform/SystemLanguage.h"
#include "engine/ui/Text.h"

namespace {

using VantorGame::Localization::LanguageText;
using VantorGame::Localization::LocalizationManager;
using VantorGame::Localization::LocalizationText;

// A scratch assets folder with a small language data file, read through the real asset
// reader, and the language fixed by the override.
class Localization : public ::testing::Test {
protected:
    // The data file is written before the database is built on the same root, so the test does not
    // depend on when the database reads it.
    void SetUp() override {
        root = folder.path.string();
        std::filesystem::create_directories(root + "/Resources");
        // The literal is raw, so the file holds two backslashes before the n; JSON reading leaves
        // one backslash and an n, and the lookup must turn that pair into a line break. The first
        // English table repeats a key with "Own" and "Owned", and a second English table holds the
        // same key again, so the expected "Owned" settles both rules. The temporary stream closes
        // at the end of the statement, which puts the whole text on disk.
        std::ofstream(root + "/Resources/LangsData.json") << R"({
          "type": "VantorGame.Localization.LangsData",
          "langs": [
            {"ltp": "Chinese", "contents": {"m_keys": ["已拥有", "两行"], "m_values": ["已拥有", "第一\\n第二"]}},
            {"ltp": "English", "contents": {"m_keys": ["已拥有", "两行", "已拥有"],
                                            "m_values": ["Own", "one\\ntwo", "Owned"]}},
            {"ltp": "English", "contents": {"m_keys": ["已拥有"], "m_values": ["second table"]}}
          ]})";
        VantorGame::RegisterAll(components, assetTypes);
        db = std::make_unique<engine::AssetDatabase>(root, &components, &assetTypes);
        db->MakeCurrent();
        // The manager is one per process, so an instance left by an earlier test would answer from
        // that test's table.
        LocalizationManager::ResetInstance();
    }
    // The manager is dropped while the database still exists, so no later test can meet an
    // instance that was filled from it.
    void TearDown() override {
        LocalizationManager::ResetInstance();
        engine::Language::SetOverride("");
        db.reset();
    }
    // The override has to come before the reset and the lookup, because a manager keeps the
    // language it started with. Treat a reference from an earlier call as stale once this runs
    // again.
    static LocalizationManager& In(const char* lang) {
        engine::Language::SetOverride(lang);
        LocalizationManager::ResetInstance();
        return LocalizationManager::GetInstance();
    }

    engine::testing::TempFolder folder;
    std::string root;
    engine::ComponentRegistry components;
    engine::AssetRegistry assetTypes;
    // Declared after the folder and the registries whose addresses it is given, so it would be
    // destroyed before them even without the reset in TearDown.
    std::unique_ptr<engine::AssetDatabase> db;
};

TEST_F(Localization, TextsByKeyInTheChosenLanguage) {
    struct Case {
        const char* lang;
        const char* key;
        const char* expected;
    };
    // In the missing-key row the key holds a backslash and an n while the expected text holds a
    // real line break, so the conversion also applies to a key that is handed back for want of a
    // text.
    const std::vector<Case> cases = {
        {"en", "已拥有", "Owned"},           // a repeated key takes the later text; first table wins
        {"en", "两行", "one\ntwo"},           // authored line breaks
        {"en", "没有这个", "没有这个"},        // a missing key shows itself
        {"en", "缺\\n失", "缺\n失"},          // ... with its line breaks too
        {"zh_CN", "已拥有", "已拥有"},
        {"zh_TW", "两行", "第一\n第二"},
        {"zh", "两行", "第一\n第二"},
        {"fr", "已拥有", "Owned"},            // anything but Chinese reads English
    };
    // Each row goes through In(), so its language takes effect on a new manager.
    for (const Case& c : cases) EXPECT_EQ(In(c.lang).GetValue(c.key), c.expected) << c.lang << " " << c.key;
}

TEST_F(Localization, TheLanguageIsChosenOnceForTheRun) {
    auto& manager = In("en");
    EXPECT_EQ(manager.GetValue("已拥有"), "Owned");
    // Only the override changes here, with no reset. A new manager would now give the Chinese
    // text, so "Owned" shows that the existing one keeps its choice.
    engine::Language::SetOverride("zh_CN");
    EXPECT_EQ(manager.GetValue("已拥有"), "Owned");
    EXPECT_EQ(manager.GetSpriteValue("none"), nullptr);
}

TEST_F(Localization, ComponentsWriteTheirTextWhenFirstEnabled) {
    engine::testing::World world;
    In("en");
    auto* go = world.Create("label");
    // Inactive before the components are added, so the first enable comes only after the text and
    // the key are set.
    go->SetActive(false);
    auto* text = go->AddComponent<engine::Text>();
    text->text = "已拥有";
    go->AddComponent<LocalizationText>()->key = "已拥有";
    go->SetActive(true);
    EXPECT_EQ(text->text, "Owned");
    // A text set at run time must survive a later disable and enable; writing on every enable
    // would bring "Owned" back.
    text->text = "changed by the game";
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_EQ(text->text, "changed by the game");  // only the first enable writes
}

TEST_F(Localization, LanguageTextShowsItsOwnStringAndFillsPlaceholders) {
    struct Case {
        const char* lang;
        std::vector<std::string> args;
        const char* expected;
    };
    // With arguments 2 and 3, {0} and {1} are filled, while {2} has no argument and {x} is no
    // number, so both stay as written. With the single argument 2, {1} stays as well.
    const std::vector<Case> cases = {
        {"en", {"2", "3"}, "2/3 left {2} {x}"},
        {"zh_CN", {"2", "3"}, "剩 2 个，共 3"},
        {"en", {"2"}, "2/{1} left {2} {x}"},
    };
    for (const Case& c : cases) {
        engine::testing::World world;
        engine::Language::SetOverride(c.lang);
        auto* go = world.Create("count");
        go->SetActive(false);
        go->AddComponent<engine::Text>();
        auto* lt = go->AddComponent<LanguageText>();
        lt->ChineseStr = "剩 {0} 个，共 {1}";
        lt->EnglishStr = "{0}/{1} left {2} {x}";
        go->SetActive(true);
        // Enabling alone shows the string of the current language with its placeholders untouched;
        // UpdateText fills them afterwards.
        EXPECT_EQ(go->GetComponent<engine::Text>()->text, c.lang[0] == 'e' ? lt->EnglishStr : lt->ChineseStr);
        lt->UpdateText(c.args);
        EXPECT_EQ(go->GetComponent<engine::Text>()->text, c.expected) << c.lang;
    }
    // Doubled braces stand for literal ones, so {{0}} becomes {0} and is not filled, while the
    // plain {0} becomes a.
    EXPECT_EQ(VantorGame::Localization::FormatComposite("{{0}} {0}", {"a"}), "{0} a");
}

TEST_F(Localization, ValidationNamesKeysWithNoEnglishText) {
    engine::testing::World world;
    auto* page = world.Create("Page");
    world.Create("Good", page)->AddComponent<LocalizationText>()->key = "已拥有";
    world.Create("Bad", page)->AddComponent<LocalizationText>()->key = "未翻译";
    std::vector<engine::LoadError> errors;
    VantorGame::Localization::CheckTextKeys(*page, "prefabs/ui/Page.json", errors);
    // Exactly one error: the key with an English text passes, and the other must be reported with
    // the asset, the object's path from the page and the key itself.
    ASSERT_EQ(errors.size(), 1u);
    const std::string line = errors[0].ToString();
    EXPECT_NE(line.find("prefabs/ui/Page.json"), std::string::npos) << line;
    EXPECT_NE(line.find("Page/Bad"), std::string::npos) << line;
    EXPECT_NE(line.find("未翻译"), std::string::npos) << line;
    // This file has none of the code's keys but "已拥有".
    const auto missing = VantorGame::Localization::MissingCodeKeys();
    EXPECT_EQ(std::count(missing.begin(), missing.end(), std::string("已拥有")), 0);
    EXPECT_GE(std::count(missing.begin(), missing.end(), std::string("钞票不足！")), 1);
}

TEST_F(Localization, ValidationNamesChineseTextsThatNothingTranslates) {
    // What sits beside each Text, and whether the page would show it untranslated.
    enum class Beside { Nothing, Key, BothLanguages, LevelNumber };
    struct Case {
        const char* name;
        const char* text;
        Beside beside;
        bool hidden;
        bool flagged;
    };
    // A text is flagged when it holds Chinese and nothing beside it translates it. One Chinese
    // character among Latin ones is enough, being hidden is no excuse, and symbols such as ▶ or ×
    // do not count as Chinese.
    const std::vector<Case> cases = {
        {"Hint", "按住屏幕前进", Beside::Nothing, false, true},
        {"HiddenHint", "点击继续", Beside::Nothing, true, true},
        {"Mixed", "Level 第 3 关", Beside::Nothing, false, true},
        {"Punctuation", "剩余：", Beside::Nothing, false, true},
        {"Keyed", "已拥有", Beside::Key, false, false},
        {"Both", "潜行特工", Beside::BothLanguages, false, false},
        {"LevelLabel", "第 1 关", Beside::LevelNumber, false, false},
        {"English", "Hold to move", Beside::Nothing, false, false},
        {"Symbols", "▶ 100 · ×2", Beside::Nothing, false, false},
        {"Empty", "", Beside::Nothing, false, false},
    };
    engine::testing::World world;
    auto* page = world.Create("Page");
    for (const Case& c : cases) {
        auto* go = world.Create(c.name, page);
        go->AddComponent<engine::Text>()->text = c.text;
        if (c.beside == Beside::Key) go->AddComponent<LocalizationText>()->key = c.text;
        // Its two strings are left unset, so the mere presence of the component is enough to
        // exempt the text.
        if (c.beside == Beside::BothLanguages) go->AddComponent<LanguageText>();
        // As the loader builds it, under its registered name.
        if (c.beside == Beside::LevelNumber) go->AddComponent(components.Create("VantorGame.UI.LevelText"));
        if (c.hidden) go->SetActive(false);
    }
    std::vector<engine::LoadError> errors;
    VantorGame::Localization::CheckTextKeys(*page, "prefabs/ui/HUD.json", errors);
    for (const Case& c : cases) {
        const std::string path = std::string("Page/") + c.name;
        // The quotes around the path make the match whole, so an object whose name begins with
        // another's name cannot be taken for it.
        const auto hit = std::find_if(errors.begin(), errors.end(), [&](const engine::LoadError& e) {
            return e.ToString().find("'" + path + "'") != std::string::npos;
        });
        EXPECT_EQ(hit != errors.end(), c.flagged) << c.name;
        if (hit == errors.end()) continue;
        const std::string line = hit->ToString();
        EXPECT_NE(line.find("prefabs/ui/HUD.json"), std::string::npos) << line;
        EXPECT_NE(line.find(c.text), std::string::npos) << line;
        EXPECT_NE(line.find("LocalizationText"), std::string::npos) << "says how to mend it: " << line;
    }
}

// Runs without the fixture, so the key check and the lookup use the real assets instead of the
// scratch table.
TEST(LocalizationData, TheShippedTableHasEnglishForEveryKeyTheCodeUses) {
    const auto root = engine::FindAssetsRoot();
    engine::ComponentRegistry components;
    engine::AssetRegistry assetTypes;
    VantorGame::RegisterAll(components, assetTypes);
    engine::AssetDatabase db(root, &components, &assetTypes);
    db.MakeCurrent();
    EXPECT_TRUE(VantorGame::Localization::MissingCodeKeys().empty());
    engine::Language::SetOverride("en");
    LocalizationManager::ResetInstance();
    EXPECT_EQ(LocalizationManager::GetInstance().GetValue("已拥有"), "Owned");
    // The local database ends with this test, so the manager filled from it is dropped first.
    LocalizationManager::ResetInstance();
    engine::Language::SetOverride("");
}

}  // namespace
