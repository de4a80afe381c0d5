/*
 * Drives a fill and a time label from one tween whose value is the share of time used. Start,
 * enabling and disabling act on that same tween, and its completion is passed on through
 * OnComplete.
 */
#include "game/UI/Countdown.h"

#include <cmath>
#include <string>

#include "game/Utils/GameUtils.h"
#include "engine/core/Reflect.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/ValueTween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace VantorGame::UI {

void Countdown::Reflect(engine::Reflector& r) {
    r.Field("img", img);
    r.Field("text", text);
    r.Field("duration", duration);
    r.Field("formatText", formatText);
    r.Field("OnComplete", OnComplete);
    r.Method("StartTimer", &Countdown::StartTimer);
    r.Method("ResetTimer", &Countdown::ResetTimer);
    r.Method("StopTimer", &Countdown::StopTimer);
    r.Method("ResumeTimer", &Countdown::ResumeTimer);
}

void Countdown::Start() {
    // A timer already started by a caller is not begun again.
    if (!tw) StartTimer();
}

std::string Countdown::RemainingText(float left, bool formatText) {
    if (formatText) return Utils::GameUtils::FormatTime(left);
    // Truncates, so 4.9 seconds left shows "4" and the last second shows "0".
    return std::to_string(static_cast<int64_t>(std::trunc(left)));
}

void Countdown::Show(float value) {
    // With a duration of 5 and a value of 0.25, the fill is 0.75 and 3.75 seconds remain, shown as
    // "3".
    if (auto* i = img.Get()) i->SetFillAmount(1 - value);
    if (auto* t = text.Get()) t->text = RemainingText(duration - duration * value, formatText);
}

void Countdown::StartTimer() {
    // Otherwise the old tween could go on writing to the same image and text.
    if (tw) tw->Kill();
    // Kept after completing, so a later showing can restart the same tween.
    tw = engine::Tweens::Float(0, 1, duration, [this](float v) { Show(v); })
             ->SetEase(engine::Ease::Linear)
             ->SetAutoKill(false)
             ->SetTarget(this)
             ->OnComplete([this] { OnTweenComplete(); });
    // The full time shows at once, not from the tween's first step.
    Show(0);
    // Started while disabled, the countdown waits for OnEnable to play it.
    if (!isActiveAndEnabled()) tw->Pause();
}

void Countdown::ResetTimer() {
    // Without a live tween there is nothing to restart, so a new one is made.
    if (!tw || !tw->IsActive()) {
        StartTimer();
        return;
    }
    tw->Restart(true);
    Show(0);
}

void Countdown::StopTimer() {
    if (tw) tw->Pause();
}

void Countdown::ResumeTimer() {
    if (tw) tw->Play();
}

// Does nothing until StartTimer has made a tween.
void Countdown::OnEnable() { ResumeTimer(); }

void Countdown::OnDisable() { StopTimer(); }

void Countdown::OnTweenComplete() { OnComplete.Invoke(); }

}  // namespace VantorGame::UI
