// Cost of the UI layout pass and of a hit test on a page-sized widget tree, against
// a baseline walk that only computes every widget's world matrix.
#include <benchmark/benchmark.h>

#include "support/RatioReporter.h"

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiLayout.h"

namespace {

using namespace engine;

// Builds a page of 20 panels with 50 items each and times three things on it: reading the items'
// world matrices, building the draw list, and processing a press and release. Each benchmark makes
// its own Page before its loop, so construction is not timed. The matrix walk is the baseline for
// the other two, and all three report their rate over the same 1,000 items.
constexpr int kPanels = 20;
constexpr int kPerPanel = 50;  // 1,000 image widgets, a button on every fifth

struct Page {
    std::unique_ptr<Engine> engine = std::make_unique<Engine>();
    EventSystem* events = nullptr;
    std::vector<Transform*> widgets;

    Page() {
        Log::SetStderr(false);
        Screen::SetSize(540, 960);
        engine->MakeCurrent();
        events = engine->AddSubsystem<EventSystem>();
        GameObject* canvas = engine->CreateGameObject("Canvas");
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<Canvas>();
        for (int p = 0; p < kPanels; ++p) {
            GameObject* panel = engine->CreateGameObject("Panel", canvas->transform());
            auto* prt = panel->AddComponent<RectTransform>();
            // The cast keeps the division in floating point, as 3 / 20 in integers would be 0.
            // Panel 3 takes the band from 0.15 to 0.2.
            prt->SetAnchorMin({0, float(p) / kPanels});
            prt->SetAnchorMax({1, float(p + 1) / kPanels});
            prt->SetSizeDelta({0, 0});
            for (int i = 0; i < kPerPanel; ++i) {
                GameObject* w = engine->CreateGameObject("Item", panel->transform());
                auto* rt = w->AddComponent<RectTransform>();
                // Items split their panel into 50 columns: item 7 runs from 0.14 to 0.16.
                rt->SetAnchorMin({float(i) / kPerPanel, 0});
                rt->SetAnchorMax({float(i + 1) / kPerPanel, 1});
                rt->SetSizeDelta({-2, -2});
                w->AddComponent<Image>();
                // Items 0, 5, up to 45 match, ten per panel and 200 on the page.
                if (i % 5 == 0) w->AddComponent<Button>();
                widgets.push_back(w->transform());
            }
        }
    }
};

void BM_BaselineWorldMatrices(benchmark::State& state) {
    Page page;
    for (auto _ : state) {
        for (Transform* t : page.widgets) benchmark::DoNotOptimize(t->localToWorldMatrix());
    }
    state.SetItemsProcessed(state.iterations() * int64_t(page.widgets.size()));
}
BENCHMARK(BM_BaselineWorldMatrices);

void BM_LayoutPass(benchmark::State& state) {
    Page page;
    // Declared outside the loop so that passes can reuse its storage.
    std::vector<UiDrawItem> items;
    for (auto _ : state) {
        UiLayout::Build(*page.engine, items);
        benchmark::DoNotOptimize(items.data());
    }
    state.SetItemsProcessed(state.iterations() * int64_t(page.widgets.size()));
}
BENCHMARK(BM_LayoutPass);

void BM_InputStepWithTap(benchmark::State& state) {
    Page page;
    // Done once before the loop, so the timed passes handle input on a page already laid out.
    page.events->Layout(*page.engine);
    for (auto _ : state) {
        // Down and Up share pointer 0 and the centre of the 540 x 960 screen, and both are queued
        // before the single Process call.
        page.events->QueuePointer(0, {270, 480}, PointerAction::Down);
        page.events->QueuePointer(0, {270, 480}, PointerAction::Up);
        page.events->Process(*page.engine);
    }
    state.SetItemsProcessed(state.iterations() * int64_t(page.widgets.size()));
}
BENCHMARK(BM_InputStepWithTap);

}  // namespace

int main(int argc, char** argv) {
    return vantor::bench::RunWithRatios(argc, argv, {
        {"BM_LayoutPass", "BM_BaselineWorldMatrices"},
        {"BM_InputStepWithTap", "BM_BaselineWorldMatrices"},
    });
}
