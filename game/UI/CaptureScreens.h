#pragma once
// The screenshot share page: the last screenshot, a share button and a back button. The
// preference "CaptureScreens" remembers that the page has been shown once.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class RawImage;
}  // namespace engine

namespace VantorGame::UI {

class CaptureScreens : public engine::Component {
public:
    static constexpr const char* kShownPref = "CaptureScreens";

    engine::Ref<engine::Button> _ButtonBack;
    /// Shares the picture (the store builds share it with a video; ours shares the picture).
    engine::Ref<engine::Button> _ButtonVideo;
    engine::Ref<engine::RawImage> _RawImage;

    void Reflect(engine::Reflector& r) override;
    bool WantsUpdates() const override { return false; }

    /// Whether the page has been shown before (the preference holds 1).
    static bool GetCaputreOnce();
    /// Opens the page with the holder's screenshot; nothing at all when there is none.
    /// Back closes it and runs `_close`; share shares the picture, then closes the page
    /// and runs `_action`.
    void Show(std::function<void()> _action, std::function<void()> _close = {});
};

}  // namespace VantorGame::UI
