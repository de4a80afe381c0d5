#include "game/Localization/TextKeyCheck.h"

#include "game/Localization/LangsData.h"
#include "game/Localization/LocalizationManager.h"
#include "game/Localization/LocalizationText.h"
#include "engine/core/GameObject.h"
#include "engine/data/DataFiles.h"
#include "engine/data/Resources.h"

namespace VantorGame::Localization {
namespace {

bool HasEnglish(const std::string& key) {
    auto data = engine::Resources::Load<LangsData>(LangsData::kResourcePath);
    const auto* english = data ? data->GetLangContentsByType(LangType::English) : nullptr;
    return english && english->ContainsKey(key);
}

}  // namespace

void CheckTextKeys(engine::GameObject& root, const std::string& file, std::vector<engine::LoadError>& errors) {
    for (auto* text : root.GetComponentsInChildren<LocalizationText>(true)) {
        if (HasEnglish(text->key)) continue;
        errors.push_back({file, 0, 0, "object '" + engine::ObjectPath(*text->gameObject()) + "'", "key",
                          "the text key \"" + text->key + "\" has no English text in Resources/" +
                              LangsData::kResourcePath + ".json"});
    }
}

std::vector<std::string> MissingCodeKeys() {
    std::vector<std::string> missing;
    for (const char* key : Keys::kAll)
        if (!HasEnglish(key)) missing.push_back(key);
    return missing;
}

}  // namespace VantorGame::Localization
