#pragma once
// The pages of the local service providers, drawn by the game: the full-screen ad
// (an animated card with its countdown and close button), the banner strip, the
// offerwall and the rating dialog. Each frame it shows what the providers are doing;
// its buttons are the providers' buttons.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Image;
class Text;
class RectTransform;
}  // namespace engine

namespace VantorGame::Services {

class LocalServicePages : public engine::Component {
public:
    engine::Ref<engine::GameObject> adPage;
    engine::Ref<engine::Text> adTitle;
    engine::Ref<engine::Text> adCountdown;
    /// Fills as the video plays.
    engine::Ref<engine::Image> adProgress;
    engine::Ref<engine::GameObject> adCloseButton;
    /// The animated card of the "advertisement".
    engine::Ref<engine::RectTransform> adCard;
    engine::Ref<engine::GameObject> bannerTop;
    engine::Ref<engine::GameObject> bannerBottom;
    engine::Ref<engine::GameObject> offerPage;
    engine::Ref<engine::Text> offerCredits;
    engine::Ref<engine::GameObject> reviewDialog;

    void Reflect(engine::Reflector& r) override;
    void Update() override;

    /// Buttons.
    void CloseAd();
    void TakeOffer();
    void Rate(int32_t stars);
    void NotNow();

    /// Countdown text: whole seconds left, rounded up ("5", ..., "1").
    static int32_t CountdownSeconds(float secondsLeft);

private:
    float animTime = 0;
};

}  // namespace VantorGame::Services
