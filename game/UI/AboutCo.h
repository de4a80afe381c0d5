#pragma once
// The about panel: shows the services' version; a second after it opens, its own button
// closes (destroys) it, so the tap that opened it cannot close it at once.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class Text;
}

namespace VantorGame::UI {

class AboutCo : public engine::Component {
public:
    engine::Ref<engine::Text> _verText;

    void Reflect(engine::Reflector& r) override;
    void Start() override;
    bool WantsUpdates() const override { return false; }

private:
    engine::Routine WireCloseLater();
};

}  // namespace VantorGame::UI
