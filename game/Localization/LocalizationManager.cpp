/*
 * Serves texts and pictures from two tables filled for one language out of the loaded language
 * data. A lookup that meets an empty table asks for the language choice, which reads the system
 * language, copies the matching tables and runs once per manager. Texts have their backslash-n
 * pairs turned into line breaks on the way out.
 */
#include "game/Localization/LocalizationManager.h"

#include "engine/core/Log.h"
#include "engine/data/Resources.h"

namespace VantorGame::Localization {
namespace {

std::unique_ptr<LocalizationManager>& Slot() {
    static std::unique_ptr<LocalizationManager> slot;
    return slot;
}

}  // namespace

LocalizationManager& LocalizationManager::GetInstance() {
    auto& slot = Slot();
    // The slot is filled before the load, so a failed load still leaves a usable manager with a
    // null ld: Select then keeps both tables empty and GetValue answers with the keys.
    if (!slot) {
        slot = std::make_unique<LocalizationManager>();
        slot->ld = engine::Resources::Load<LangsData>(LangsData::kResourcePath);
        if (!slot->ld)
            engine::Log::Error(std::string("language data missing: Resources/") + LangsData::kResourcePath +
                               ".json did not load; texts show their keys");
    }
    return *slot;
}

// A reference taken from GetInstance before this call dangles after it; callers must fetch the
// manager again.
void LocalizationManager::ResetInstance() { Slot().reset(); }

std::string UnescapeLineBreaks(std::string text) {
    // Copied rather than replaced in place: GCC 12 at -O3 sees a false overlap in
    // std::string::replace and the release build stops under -Werror.
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // The bounds test keeps a lone backslash at the end of the text. The four characters a,
        // backslash, n, b come out as three: a, line break, b.
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            out.push_back('\n');
            ++i;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

std::string LocalizationManager::GetValue(const std::string& key) {
    if (dic.empty()) ChooseLanguage();
    const std::string* text = dic.Find(key);
    return UnescapeLineBreaks(text ? *text : key);
}

std::shared_ptr<engine::Sprite> LocalizationManager::GetSpriteValue(const std::string& key) {
    if (dicSprite.empty()) ChooseLanguage();
    const auto* picture = dicSprite.Find(key);
    return picture ? *picture : nullptr;
}

void LocalizationManager::Chinese() {
    engine::Log::Info("Chinese");
    Select(LangType::Chinese);
}

void LocalizationManager::English() {
    engine::Log::Info("English");
    Select(LangType::English);
}

engine::SystemLanguage LocalizationManager::GetLanguage() { return engine::Language::System(); }

bool LocalizationManager::IsChinese(engine::SystemLanguage language) {
    return language == engine::SystemLanguage::Chinese || language == engine::SystemLanguage::ChineseSimplified ||
           language == engine::SystemLanguage::ChineseTraditional;
}

void LocalizationManager::ChooseLanguage() {
    // An empty table would otherwise be chosen again on every request: once is enough.
    if (chosen) return;
    chosen = true;
    if (IsChinese(GetLanguage())) Chinese();
    else English();
}

void LocalizationManager::Select(LangType ltp) {
    // Cleared before the null check, so missing data or a language without tables leaves nothing
    // of the previous language behind.
    dic.Clear();
    dicSprite.Clear();
    if (!ld) return;
    if (const auto* texts = ld->GetLangContentsByType(ltp)) dic.CopyFrom(*texts);
    if (const auto* pictures = ld->GetLangSpriteContentsByType(ltp)) dicSprite.CopyFrom(*pictures);
}

}  // namespace VantorGame::Localization
