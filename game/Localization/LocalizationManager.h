#pragma once
// Texts and pictures of the device's language, looked up by their Chinese key. The
// language is chosen on the first request and kept for the run; a key with no text
// shows the key itself.
#include <memory>
#include <string>

#include "game/Localization/LangsData.h"
#include "engine/platform/SystemLanguage.h"

namespace VantorGame::Localization {

/// Keys the game's code asks for; the pages' keys are authored on their components.
namespace Keys {
inline constexpr const char* kDamage = "伤害：";
inline constexpr const char* kOwned = "已拥有";
inline constexpr const char* kNotEnoughMoney = "钞票不足！";
inline constexpr const char* kLevelPrefix = "第 ";
inline constexpr const char* kLevelSuffix = " 关";
/// A shared picture was kept; the path follows.
inline constexpr const char* kShareSavedTo = "图片已保存到：";
inline constexpr const char* kShareFailed = "分享失败";
inline constexpr const char* kAll[] = {kDamage, kOwned, kNotEnoughMoney, kLevelPrefix, kLevelSuffix,
                                       kShareSavedTo, kShareFailed};
}  // namespace Keys

class LocalizationManager {
public:
    /// The one manager, created (and the language data loaded) on first access.
    static LocalizationManager& GetInstance();
    /// Drops the manager, so the next access loads the data and chooses again (tests).
    static void ResetInstance();

    std::shared_ptr<LangsData> ld;

    /// The text for `key` in the chosen language, the key itself when there is none;
    /// the two characters backslash and n become a line break.
    std::string GetValue(const std::string& key);
    /// The picture for `key`, or null.
    std::shared_ptr<engine::Sprite> GetSpriteValue(const std::string& key);
    void Chinese();
    void English();
    static engine::SystemLanguage GetLanguage();
    /// Whether a language shows the Chinese tables.
    static bool IsChinese(engine::SystemLanguage language);

private:
    void ChooseLanguage();
    void Select(LangType ltp);

    Tarnix::Shared::StringStringDictionary dic;
    Tarnix::Shared::StringSpriteDictionary dicSprite;
    bool chosen = false;
};

/// Replaces each backslash-n pair by a line break.
std::string UnescapeLineBreaks(std::string text);

}  // namespace VantorGame::Localization
