#pragma once
// A text written inline in both languages, optionally a format ("{0}/{1}") filled later.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}

namespace VantorGame::Localization {

class LanguageText : public engine::Component {
public:
    std::string ChineseStr;
    std::string EnglishStr;

    void Reflect(engine::Reflector& r) override;
    void Awake() override;
    bool WantsUpdates() const override { return false; }

    /// Shows the chosen string with "{0}", "{1}", ... replaced by `strs`.
    void UpdateText(const std::vector<std::string>& strs);
    static bool LanguageIsChinese();

private:
    const std::string& Chosen() const { return LanguageIsChinese() ? ChineseStr : EnglishStr; }
    engine::Ref<engine::Text> _text;
};

/// Fills "{n}" placeholders from `args`; "{{" and "}}" stand for braces, and a
/// placeholder with no argument stays as written.
std::string FormatComposite(const std::string& format, const std::vector<std::string>& args);

}  // namespace VantorGame::Localization
