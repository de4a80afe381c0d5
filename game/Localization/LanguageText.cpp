/*
 * Shows one of two inline strings, picking the language each time the label is set, and fills
 * numbered placeholders in it.
 */
#include "game/Localization/LanguageText.h"

#include "game/Localization/LocalizationManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/ui/Text.h"

namespace VantorGame::Localization {

void LanguageText::Reflect(engine::Reflector& r) {
    r.Field("ChineseStr", ChineseStr);
    r.Field("EnglishStr", EnglishStr);
}

bool LanguageText::LanguageIsChinese() { return LocalizationManager::IsChinese(LocalizationManager::GetLanguage()); }

// Finds the label that UpdateText writes to, so it must run first. A format string shows with its
// placeholders until UpdateText fills them.
void LanguageText::Awake() {
    _text.Reset(GetComponent<engine::Text>());
    if (auto* t = _text.Get()) t->text = Chosen();
}

void LanguageText::UpdateText(const std::vector<std::string>& strs) {
    if (auto* t = _text.Get()) t->text = FormatComposite(Chosen(), strs);
}

// Works in one pass and does not rescan inserted text, so an argument containing "{0}" appears as
// is.
std::string FormatComposite(const std::string& format, const std::vector<std::string>& args) {
    std::string out;
    for (size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        // Tested before placeholders, so "{{0}}" becomes "{0}" and is not filled.
        if ((c == '{' || c == '}') && i + 1 < format.size() && format[i + 1] == c) {
            out += c;
            ++i;
            continue;
        }
        if (c == '{') {
            const size_t close = format.find('}', i);
            if (close != std::string::npos && close > i + 1) {
                const std::string digits = format.substr(i + 1, close - i - 1);
                // The five-digit limit keeps stoul from overflowing. Anything else, such as
                // "{1a}", falls through and is copied character by character.
                if (digits.find_first_not_of("0123456789") == std::string::npos && digits.size() < 6) {
                    const size_t n = std::stoul(digits);
                    if (n < args.size()) {
                        out += args[n];
                        i = close;
                        continue;
                    }
                }
            }
        }
        out += c;
    }
    return out;
}

}  // namespace VantorGame::Localization
