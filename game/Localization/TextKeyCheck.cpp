#include "game/Localization/TextKeyCheck.h"

#include <string_view>

#include "game/Localization/LangsData.h"
#include "game/Localization/LocalizationManager.h"
#include "game/Localization/LanguageText.h"
#include "game/Localization/LocalizationText.h"
#include "engine/core/GameObject.h"
#include "engine/data/DataFiles.h"
#include "engine/data/Resources.h"
#include "engine/ui/Text.h"

namespace VantorGame::Localization {
namespace {

constexpr std::string_view kGameTypePrefix = "VantorGame.";

bool HasEnglish(const std::string& key) {
    auto data = engine::Resources::Load<LangsData>(LangsData::kResourcePath);
    const auto* english = data ? data->GetLangContentsByType(LangType::English) : nullptr;
    return english && english->ContainsKey(key);
}

// A character of the CJK blocks (U+2E80 to U+9FFF, where the Chinese texts live) in UTF-8:
// their three-byte forms start with 0xE2 0xBA and up, through 0xE9.
bool HasChinese(const std::string& text) {
    for (size_t i = 0; i + 2 < text.size(); ++i) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const auto next = static_cast<unsigned char>(text[i + 1]);
        if ((lead > 0xE2 && lead <= 0xE9) || (lead == 0xE2 && next >= 0xBA)) return true;
    }
    return false;
}

// Something on the object writes its text in the chosen language: a translation, or a
// component of the game's own that fills the text in (the level label, counters), which
// sits on the text's object.
bool TextIsWritten(const engine::GameObject& go) {
    if (go.GetComponent<LocalizationText>() || go.GetComponent<LanguageText>()) return true;
    for (const auto* c : go.GetComponents<engine::Component>())
        if (c->TypeName().starts_with(kGameTypePrefix)) return true;
    return false;
}

}  // namespace

void CheckTextKeys(engine::GameObject& root, const std::string& file, std::vector<engine::LoadError>& errors) {
    for (auto* text : root.GetComponentsInChildren<LocalizationText>(true)) {
        if (HasEnglish(text->key)) continue;
        errors.push_back({file, 0, 0, "object '" + engine::ObjectPath(*text->gameObject()) + "'", "key",
                          "the text key \"" + text->key + "\" has no English text in Resources/" +
                              LangsData::kResourcePath + ".json"});
    }
    // A Chinese text nothing rewrites shows as authored in English too.
    for (auto* text : root.GetComponentsInChildren<engine::Text>(true)) {
        if (!HasChinese(text->text) || TextIsWritten(*text->gameObject())) continue;
        errors.push_back({file, 0, 0, "object '" + engine::ObjectPath(*text->gameObject()) + "'", "text",
                          "the text \"" + text->text +
                              "\" is Chinese and nothing puts it in the chosen language: give the object a "
                              "LocalizationText with it as key (a LanguageText when it should read the same in both)"});
    }
}

std::vector<std::string> MissingCodeKeys() {
    std::vector<std::string> missing;
    for (const char* key : Keys::kAll)
        if (!HasEnglish(key)) missing.push_back(key);
    return missing;
}

}  // namespace VantorGame::Localization
