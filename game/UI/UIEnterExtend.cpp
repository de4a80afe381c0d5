/*
 * Shows a picture with two buttons and runs one of two caller-supplied actions, depending on the
 * button pressed. Both Show overloads set the picture and then meet in Open, which activates the
 * object, draws the button places and stores the actions. Awake must have recorded the authored
 * places before Open uses them.
 */
#include "game/UI/UIEnterExtend.h"

#include "game/UI/PlanManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"

namespace VantorGame::UI {

void UIEnterExtend::Reflect(engine::Reflector& r) {
    r.Field("_ButtonBack", buttonBack);
    r.Field("_ButtonVideo", buttonVideo);
    r.Field("_RawImage", rawImage);
}

// Interface buttons are placed by their rect's anchored position; anything else by its
// local position.
engine::Vector3 UIEnterExtend::PlaceOf(engine::Button* button) {
    if (!button) return engine::Vector3(0);
    if (auto* rect = button->GetComponent<engine::RectTransform>()) return engine::Vector3(rect->anchoredPosition(), 0);
    return button->transform()->localPosition();
}

void UIEnterExtend::PutAt(engine::Button* button, const engine::Vector3& place) {
    if (!button) return;
    if (auto* rect = button->GetComponent<engine::RectTransform>()) rect->SetAnchoredPosition(engine::Vector2(place));
    else button->transform()->SetLocalPosition(place);
}

void UIEnterExtend::Awake() {
    // Open reads these two places but never writes them, so repeated swaps start from the authored
    // layout and cannot drift.
    leftVec = PlaceOf(buttonBack.Get());
    rightVec = PlaceOf(buttonVideo.Get());
}

void UIEnterExtend::Show(std::shared_ptr<engine::Texture2D> _texture, std::function<void()> _enter,
                         std::function<void()> _ad) {
    if (auto* image = rawImage.Get()) {
        image->texture = std::move(_texture);
        // The other picture source is cleared here, and in the second overload too, so a picture
        // from an earlier showing does not stay set beside the new one.
        image->renderTexture.clear();
    }
    Open(std::move(_enter), std::move(_ad));
}

void UIEnterExtend::Show(const std::string& renderTexture, std::function<void()> _enter, std::function<void()> _ad) {
    if (auto* image = rawImage.Get()) {
        image->texture.reset();
        image->renderTexture = renderTexture;
    }
    Open(std::move(_enter), std::move(_ad));
}

void UIEnterExtend::Open(std::function<void()> _enter, std::function<void()> _ad) {
    gameObject()->SetActive(true);
    swapped = gameObject()->GetEngine()->random.Range(0, 10) < 5;
    PutAt(buttonBack.Get(), swapped ? rightVec : leftVec);
    PutAt(buttonVideo.Get(), swapped ? leftVec : rightVec);
    // The buttons always run the actions of the showing on screen.
    enter = std::move(_enter);
    ad = std::move(_ad);
    // The listeners are added once and stay; adding them on each showing would make one click run
    // its handler several times.
    if (!IsInit) {
        if (auto* back = buttonBack.Get()) back->onClick.AddListener(this, &UIEnterExtend::Decline);
        if (auto* video = buttonVideo.Get()) video->onClick.AddListener(this, &UIEnterExtend::WatchVideo);
        IsInit = true;
    }
}

void UIEnterExtend::Decline() {
    gameObject()->SetActive(false);
    // Runs a copy, because the action may call Show again and replace `enter` while it is still
    // executing.
    if (auto run = enter) run();
}

void UIEnterExtend::WatchVideo() {
    // The pop-up can be destroyed before the video reports back; the callback then does nothing,
    // and `ad` is not run.
    engine::Ref<UIEnterExtend> self(this);
    PlanManager::showVideo([self] {
        auto* me = self.Get();
        if (!me) return;
        me->gameObject()->SetActive(false);
        if (auto run = me->ad) run();
    });
}

}  // namespace VantorGame::UI
