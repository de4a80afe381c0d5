#pragma once
// The offer pop-up: a picture of what is offered and two buttons, decline and watch a
// rewarded video to accept, which trade places at random on each showing.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class RawImage;
class Texture2D;
}  // namespace engine

namespace VantorGame::UI {

class UIEnterExtend : public engine::Component {
public:
    engine::Ref<engine::Button> buttonBack;
    engine::Ref<engine::Button> buttonVideo;
    engine::Ref<engine::RawImage> rawImage;
    /// Where the two buttons were authored (taken at creation).
    engine::Vector3 leftVec{0};
    engine::Vector3 rightVec{0};
    bool IsInit = false;

    void Reflect(engine::Reflector& r) override;
    void Awake() override;
    bool WantsUpdates() const override { return false; }

    /// Shows the pop-up with `_texture`; `_enter` runs when the player declines, `_ad`
    /// after the accepting video paid out. Either may be empty.
    void Show(std::shared_ptr<engine::Texture2D> _texture, std::function<void()> _enter, std::function<void()> _ad);
    /// The same with a render texture by name as the picture (a live preview).
    void Show(const std::string& renderTexture, std::function<void()> _enter, std::function<void()> _ad);

    /// Whether the buttons are swapped from their authored places this showing.
    bool Swapped() const { return swapped; }

private:
    void Open(std::function<void()> _enter, std::function<void()> _ad);
    void Decline();
    void WatchVideo();
    static engine::Vector3 PlaceOf(engine::Button* button);
    static void PutAt(engine::Button* button, const engine::Vector3& place);

    std::function<void()> enter;
    std::function<void()> ad;
    bool swapped = false;
};

}  // namespace VantorGame::UI
