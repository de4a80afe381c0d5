/*
 * Counts quick taps on an invisible button and opens the about panel once enough follow each other
 * without a long pause.
 */
#include "game/UI/TouchCo.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/data/Prefab.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

namespace VantorGame::UI {

void TouchCo::Reflect(engine::Reflector& r) {
    r.Field("mNum", mNum);
    r.Field("_laseTime", _laseTime);
    r.Field("_aboutPrefab", _aboutPrefab);
}

void TouchCo::Awake() {
    if (auto* image = GetComponent<engine::Image>()) {
        engine::Color c = image->color;
        c.a = 0;
        image->color = c;
    }
    if (auto* button = GetComponent<engine::Button>()) button->onClick.AddListener(this, &TouchCo::OnTap);
}

// A pause longer than kTapGap restarts the run at 0: taps at 10.0, 10.3 and 10.9 seconds end on 0,
// since the last gap is 0.6. The count is cleared on reaching kTaps, so opening the panel again
// takes a new run.
void TouchCo::OnTap() {
    const float now = engine::Time::realtimeSinceStartup();
    if (now - _laseTime > kTapGap) mNum = 0;
    else ++mNum;
    _laseTime = now;
    if (mNum < kTaps) return;
    mNum = 0;
    if (!_aboutPrefab) return;
    engine::Canvas* top = TopmostCanvas();
    engine::Log::Info("打开关于面板");
    _aboutPrefab->Instantiate(*gameObject()->GetEngine(), top ? top->transform() : nullptr);
}

// The layer is compared before the order, so layer 1 with order 0 beats layer 0 with order 100.
engine::Canvas* TouchCo::TopmostCanvas() {
    engine::Canvas* best = nullptr;
    for (engine::Canvas* c : engine::Engine::Current()->FindObjectsOfType<engine::Canvas>()) {
        if (!c->enabled() || !c->gameObject()->activeInHierarchy()) continue;
        if (!best || c->sortingLayer > best->sortingLayer ||
            (c->sortingLayer == best->sortingLayer && c->sortingOrder > best->sortingOrder))
            best = c;
    }
    return best;
}

}  // namespace VantorGame::UI
