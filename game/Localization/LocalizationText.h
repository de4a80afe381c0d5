#pragma once
// Puts the text of `key` in the chosen language on the Text beside it, when first enabled.
#include <string>

#include "engine/core/Component.h"

namespace VantorGame::Localization {

class LocalizationText : public engine::Component {
public:
    std::string key;

    void Reflect(engine::Reflector& r) override;
    void OnEnable() override;
    bool WantsUpdates() const override { return false; }

private:
    bool applied = false;
};

}  // namespace VantorGame::Localization
