#pragma once
// The hidden about panel's trigger: a transparent button that counts quick taps; the
// ninth tap in a row, each within half a second of the one before, opens the about panel
// on the topmost canvas.
#include <cstdint>
#include <memory>

#include "engine/core/Component.h"

namespace engine {
class Canvas;
class Prefab;
}  // namespace engine

namespace VantorGame::UI {

class TouchCo : public engine::Component {
public:
    /// Quick taps counted so far (the first tap of a run counts 0).
    int32_t mNum = 0;
    /// Real time of the last tap.
    float _laseTime = 0;
    std::shared_ptr<engine::Prefab> _aboutPrefab;

    /// Longest pause between two taps of a run.
    static constexpr float kTapGap = 0.5f;
    /// The count at which the panel opens: nine taps.
    static constexpr int32_t kTaps = 8;

    void Reflect(engine::Reflector& r) override;
    /// Makes the button's picture fully transparent and listens to it.
    void Awake() override;
    bool WantsUpdates() const override { return false; }

    /// One tap.
    void OnTap();
    /// Among enabled canvases on active objects, the one with the highest sorting layer,
    /// then the highest sorting order (the first in scene order on a tie); null when none.
    static engine::Canvas* TopmostCanvas();
};

}  // namespace VantorGame::UI
