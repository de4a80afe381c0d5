#pragma once
// The language data asset (Resources/LangsData): per language, texts and pictures by key.
// Keys are the Chinese source texts the pages and the code use.
#include <vector>

#include "game/Shared/SerializableDictionary.h"
#include "engine/core/Asset.h"
#include "engine/core/Reflect.h"

namespace VantorGame::Localization {

enum class LangType { Chinese = 0, English = 1 };

struct Lang {
    LangType ltp = LangType::Chinese;
    Tarnix::Shared::StringStringDictionary contents;
    void Reflect(engine::Reflector& r);
};

struct LangSprite {
    LangType ltp = LangType::Chinese;
    Tarnix::Shared::StringSpriteDictionary contents;
    void Reflect(engine::Reflector& r);
};

class LangsData : public engine::Asset {
public:
    /// Where the game loads it from, below Resources.
    static constexpr const char* kResourcePath = "LangsData";

    std::vector<Lang> langs;
    std::vector<LangSprite> langSprites;

    void Reflect(engine::Reflector& r) override;

    /// The texts of the first entry for `ltp`, or null.
    const Tarnix::Shared::StringStringDictionary* GetLangContentsByType(LangType ltp) const;
    /// The pictures of the first entry for `ltp`, or null.
    const Tarnix::Shared::StringSpriteDictionary* GetLangSpriteContentsByType(LangType ltp) const;
};

}  // namespace VantorGame::Localization

template <>
struct engine::EnumNames<VantorGame::Localization::LangType> {
    static const EnumInfo& Get() {
        static EnumInfo info{{"Chinese", "English"}, 0};
        return info;
    }
};
