/*
 * Holds a scene's pop-ups and gives them shared operations: adverts, sharing, screen capture, the
 * click sound and delayed buttons. Awake publishes the instance and hides the pop-ups. SetCapture
 * and ShareVideo meet in screenShot, so a capture has to finish before there is a picture to
 * share. Work that must wait runs in coroutines, and pendingButtons keeps the handle of each
 * button's delay so that a newer request can cancel it.
 */
#include "game/UI/PlanManager.h"

#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "engine/services/Services.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Texture2D.h"
#include "game/Localization/LocalizationManager.h"
#include "game/Rewards/Day7.h"
#include "game/Services/IronManager.h"
#include "game/Shared/IUIPort.h"
#include "game/Shared/SingleInstance.h"
#include "game/UI/CaptureScreens.h"
#include "game/UI/UIEnterExtend.h"
#include "game/Rewards/Flop.h"
#include "game/Rewards/GameOnline.h"
#include "game/Rewards/RewardBox.h"
#include "game/Rewards/Roulette.h"

namespace VantorGame::UI {
using Instances = Tarnix::Shared::SingleInstance<PlanManager>;

namespace {
// Turns a typed reference into its game object, or null when the reference is empty, so pages of
// different types fit in one list. T must be a complete type here, which is why the pages' own
// headers are included above.
template <class T>
engine::GameObject* ObjectOf(const engine::Ref<T>& ref) {
    T* c = ref.Get();
    return c ? c->gameObject() : nullptr;
}

// Climbs the parent chain starting from t itself, so an object counts as lying under itself. A
// null t gives false.
bool IsUnder(const engine::Transform* t, const engine::GameObject* root) {
    for (; t; t = t->parent())
        if (t->gameObject() == root) return true;
    return false;
}
}  // namespace

PlanManager::~PlanManager() = default;

PlanManager* PlanManager::Instance() { return Instances::Get(); }

void PlanManager::Reflect(engine::Reflector& r) {
    r.Field("ver", ver);
    r.Field("AdType", AdType);
    r.Field("DisplaySleep", DisplaySleep);
    r.Field("_EnterExtend", _EnterExtend);
    r.Field("_CaptureScreens", _CaptureScreens);
    r.Field("_Day7", _Day7);
    r.Field("_RewardBox", _RewardBox);
    r.Field("_Flop", _Flop);
    r.Field("_Roulette", _Roulette);
    r.Field("_GameOnline", _GameOnline);
}

void PlanManager::Awake() {
    Instances::Publish(this);
    for (engine::GameObject* popup : Popups()) popup->SetActive(false);
}

// The list is built anew at each call and leaves out unset references, so callers such as Awake
// need no null check.
std::vector<engine::GameObject*> PlanManager::Popups() const {
    std::vector<engine::GameObject*> out;
    for (engine::GameObject* go : {ObjectOf(_EnterExtend), ObjectOf(_CaptureScreens), ObjectOf(_RewardBox), ObjectOf(_Day7),
                                   ObjectOf(_Flop), ObjectOf(_Roulette), ObjectOf(_GameOnline)})
        if (go) out.push_back(go);
    return out;
}

bool PlanManager::PlaysOwnClick(const engine::Button* button) const {
    if (!button) return false;
    // Just the share page and the seven-day page are tested; a button on another pop-up gives
    // false.
    for (engine::GameObject* page : {ObjectOf(_CaptureScreens), ObjectOf(_Day7)})
        if (page && IsUnder(button->transform(), page)) return true;
    return false;
}

void PlanManager::showVideo(std::function<void()> _callback, std::function<void()> actionFail) {
    if (auto* iron = Services::IronManager::Instance()) iron->showVideo(std::move(_callback), std::move(actionFail));
}

void PlanManager::ShowChaping() {
    if (auto* iron = Services::IronManager::Instance()) iron->showChaping();
}

void PlanManager::ShareVideo(std::function<void()> _callback) {
    if (!screenShot || !screenShot->IsValid()) {
        engine::Log::Info("分享：没有截图");
        if (_callback) _callback();
        return;
    }
    // The service gets a view into this local buffer, not a copy. The buffer is freed when
    // ShareVideo returns, so the bytes can only be read during the call.
    const std::vector<uint8_t> png = screenShot->EncodeToPNG();
    engine::Ref<PlanManager> self(this);
    engine::Services::Social().ShareScreenshot(
        std::string_view(reinterpret_cast<const char*>(png.data()), png.size()),
        [self, callback = std::move(_callback)](const engine::ShareResult& result) {
            auto& texts = Localization::LocalizationManager::GetInstance();
            auto* ui = Shared::IUIPort::Instance();
            // A failed share ends here with a tip, so the caller's callback, which may grant
            // something, runs on success only.
            if (!result.ok) {
                engine::Log::Error("分享失败：" + result.error);
                if (ui) ui->ShowTipsBubbleTextAtCenter(texts.GetValue(Localization::Keys::kShareFailed));
                return;
            }
            engine::Log::Info("分享成功：" + result.path);
            // A local share keeps the picture: say where, so the player can find it.
            if (ui && !result.path.empty())
                ui->ShowTipsBubbleTextAtCenter(texts.GetValue(Localization::Keys::kShareSavedTo) + result.path);
            if (callback) callback();
        });
}

void PlanManager::SetCapture(std::function<void()> done) { StartCoroutine(CaptureAtEndOfFrame(std::move(done))); }

engine::Routine PlanManager::CaptureAtEndOfFrame(std::function<void()> done) {
    co_await engine::EndOfFrame{};
    engine::Picture picture;
    if (auto* render = gameObject()->GetEngine()->GetSubsystem<engine::RenderSystem>()) picture = render->CaptureScreen();
    if (picture.empty()) {
        engine::Log::Info("截屏：没有画面");
    } else {
        // Opaque, as the screen is: the pixels keep their colour and lose nothing.
        for (size_t i = 3; i < picture.pixels.size(); i += 4) picture.pixels[i] = 255;
        auto texture = std::make_shared<engine::Texture2D>();
        texture->SetPixels(picture.width, picture.height, std::move(picture.pixels));
        texture->Apply();
        // Replaced only once the new texture is filled and applied, so readers never see a
        // half-made picture. Whoever still shares the old pointer keeps the old picture alive.
        screenShot = std::move(texture);
    }
    if (done) done();
}

void PlanManager::ClikButtonSound() {
    // With no interface port the click is silent.
    if (auto* ui = Shared::IUIPort::Instance()) ui->PlayBtnSound();
}

void PlanManager::InitButtonImage(engine::Button* _button) {
    if (!_button) return;
    // Only the Image component is switched; the button's object stays as active as it was.
    if (auto* image = _button->GetComponent<engine::Image>()) image->SetEnabled(AdType == ADTYPE::Douyin);
}

void PlanManager::DisplayButton(engine::Button* _button) {
    if (!_button) return;
    // A button shown again replaces the wait it had.
    if (auto it = pendingButtons.find(_button); it != pendingButtons.end()) {
        // An old wait left running would show the button too early: with a delay of 2 seconds, a
        // second call 1 second into the first wait would see the button appear after 1 second
        // instead of 2.
        StopCoroutine(it->second);
        pendingButtons.erase(it);
    }
    if (AdType == ADTYPE::Douyin) {
        _button->gameObject()->SetActive(true);
        return;
    }
    _button->gameObject()->SetActive(false);
    // The routine gets a Ref rather than the bare pointer because the button may be gone when the
    // wait ends. The handle is stored so that the next DisplayButton for the same button can stop
    // it.
    pendingButtons[_button] = StartCoroutine(ShowLater(engine::Ref<engine::Button>(_button), DisplaySleep));
}

engine::Routine PlanManager::ShowLater(engine::Ref<engine::Button> button, float seconds) {
    co_await engine::WaitForSecondsRealtime{seconds};
    // This wait is over, so its handle is dropped and a later DisplayButton finds nothing to stop.
    pendingButtons.erase(button.Get());
    if (auto* b = button.Get()) b->gameObject()->SetActive(true);
}

}  // namespace VantorGame::UI
