#pragma once
// Puts the picture of `key` in the chosen language on the Image beside it, when first
// enabled (a key with no picture clears it).
#include <string>

#include "engine/core/Component.h"

namespace VantorGame::Localization {

class LocalizationSprite : public engine::Component {
public:
    std::string key;

    void Reflect(engine::Reflector& r) override;
    void OnEnable() override;
    bool WantsUpdates() const override { return false; }

private:
    bool applied = false;
};

}  // namespace VantorGame::Localization
