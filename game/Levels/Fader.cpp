#include "game/Levels/Fader.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"

namespace VantorGame::Levels {

void Fader::Reflect(engine::Reflector& r) { r.Field("canvasGroup", canvasGroup); }

void Fader::Awake() {
    if (!canvasGroup) canvasGroup = gameObject()->GetComponent<engine::CanvasGroup>();
}

float Fader::Opacity() const {
    auto* g = canvasGroup.Get();
    return g ? g->alpha : 0;
}

void Fader::SetOpacity(float alpha) {
    auto* g = canvasGroup.Get();
    if (!g) return;
    g->alpha = alpha;
    // A clear cover lets touches through to the game; any cover at all holds them.
    g->blocksRaycasts = alpha > 0;
}

void Fader::FadeOutImmediate() { SetOpacity(1); }

engine::RoutineHandle Fader::Fade(float target, float time) {
    if (currentActiveFade) StopCoroutine(currentActiveFade);
    currentActiveFade = {};
    const uint64_t serial = ++fadeSerial;
    engine::RoutineHandle h = StartCoroutine(FadeRoutine(target, time, serial));
    // A fade with nothing to do ends inside StartCoroutine: then nothing is running.
    if (finishedSerial != serial) currentActiveFade = h;
    return h;
}

engine::Routine Fader::FadeRoutine(float target, float time, uint64_t serial) {
    while (std::fabs(Opacity() - target) > 1e-6f && canvasGroup) {
        const float a = Opacity();
        const float step = time > 0 ? engine::Time::unscaledDeltaTime() / time : 1.0f;
        SetOpacity(a < target ? std::min(target, a + step) : std::max(target, a - step));
        co_await engine::NextFrame{};
    }
    // Steps of a frame's share can stop a hair off the target (1 - 12 × 1/12 in float is
    // not 0): a cover left at 1e-8 would still hold every touch.
    if (canvasGroup) SetOpacity(target);
    finishedSerial = serial;
    if (fadeSerial == serial) currentActiveFade = {};
}

engine::Routine WaitForFade(engine::Ref<Fader> fader, engine::RoutineHandle fade) {
    // A plain loop: a lambda with captures inside a co_await expression trips GCC 12.
    while (fader && fader->IsFading(fade)) co_await engine::NextFrame{};
}

}  // namespace VantorGame::Levels
