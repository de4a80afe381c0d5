#pragma once
// One heart of a health bar. Points beyond one row are stacked as layers: the icon shows
// the layer it is at over the one below it, each layer in its own picture.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
class Sprite;
}  // namespace engine

namespace VantorGame::UI {

class BloodIcon : public engine::Component {
public:
    /// Picture per layer: 0 is the empty heart, k + 1 the colour of layer k.
    std::vector<std::shared_ptr<engine::Sprite>> bloodMappingSprite;
    engine::Ref<engine::Image> currentImg;
    engine::Ref<engine::Image> nextImg;

    void Reflect(engine::Reflector& r) override;
    bool WantsUpdates() const override { return false; }

    /// -1: an empty heart. k >= 0: picture k under picture k + 1. Levels past the end of the
    /// picture list show its last picture.
    void SetBloodLevel(int32_t level);

private:
    std::shared_ptr<engine::Sprite> Picture(int32_t index) const;
};

}  // namespace VantorGame::UI
