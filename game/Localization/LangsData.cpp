/*
 * Maps the asset's fields for reflection and finds a language's texts or pictures by a linear
 * search.
 */
#include "game/Localization/LangsData.h"

namespace VantorGame::Localization {

void Lang::Reflect(engine::Reflector& r) {
    r.Field("ltp", ltp);
    r.Field("contents", contents);
}

void LangSprite::Reflect(engine::Reflector& r) {
    r.Field("ltp", ltp);
    r.Field("contents", contents);
}

void LangsData::Reflect(engine::Reflector& r) {
    r.Field("langs", langs);
    r.Field("langSprites", langSprites);
}

// The pointer leads into langs, so it must not be kept across a change to that list. Null means
// the language has no entry, while an entry without texts gives an empty dictionary.
const Tarnix::Shared::StringStringDictionary* LangsData::GetLangContentsByType(LangType ltp) const {
    for (const Lang& l : langs)
        if (l.ltp == ltp) return &l.contents;
    return nullptr;
}

const Tarnix::Shared::StringSpriteDictionary* LangsData::GetLangSpriteContentsByType(LangType ltp) const {
    for (const LangSprite& l : langSprites)
        if (l.ltp == ltp) return &l.contents;
    return nullptr;
}

}  // namespace VantorGame::Localization
