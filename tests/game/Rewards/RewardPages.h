#pragma once
// Reward pages built in code for the tests: the objects and references each page's
// designer would set, a recording ad provider that pays out or closes on demand, and a
// clock set to a chosen local day.
#include <memory>
#include <string>
#include <vector>

#include "GameWorld.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Clock.h"
#include "engine/services/RecordingProviders.h"
#include "engine/services/Services.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Services/ShowRewardedVideoScript.h"
#include "game/VantorGame.h"

namespace VantorGame::Rewards::testing {

/// A local day and hour, by the calendar of a clock at UTC+8.
inline double LocalInstant(int year, int month, int day, int hour = 12) {
    return engine::Clock::FromFields(year, month, day, hour) - 8 * 3600;
}

struct PageWorld {
    engine::testing::GameWorld g{VantorGame::RegisterAll};
    engine::RecordingAdsProvider* ads = nullptr;
    engine::FixedClock* clock = nullptr;
    engine::GameObject* canvas = nullptr;

    explicit PageWorld(uint64_t seed = 1, double now = LocalInstant(2026, 12, 24)) {
        g->random.SetSeed(seed);
        auto a = std::make_unique<engine::RecordingAdsProvider>();
        ads = a.get();
        engine::Services::SetAds(std::move(a));
        Services::ShowRewardedVideoScript::ResetPending();
        auto c = std::make_unique<engine::FixedClock>(now, 8 * 3600);
        clock = c.get();
        engine::Clock::Set(std::move(c));
        canvas = g->CreateGameObject("Canvas");
        canvas->AddComponent<engine::Canvas>();
        canvas->AddComponent<engine::RectTransform>();
    }
    ~PageWorld() {
        Services::ShowRewardedVideoScript::ResetPending();
        engine::Clock::Set(nullptr);
    }
    engine::GameObject* Make(const std::string& name, engine::GameObject* parent) {
        auto* go = g->CreateGameObject(name, parent ? parent->transform() : canvas->transform());
        go->AddComponent<engine::RectTransform>();
        return go;
    }
    engine::Button* MakeButton(const std::string& name, engine::GameObject* parent, engine::Vector2 at = {0, 0}) {
        auto* go = Make(name, parent);
        go->GetComponent<engine::RectTransform>()->SetAnchoredPosition(at);
        go->AddComponent<engine::Image>();
        return go->AddComponent<engine::Button>();
    }
    /// Watches the video the page asked for to its end (or closes it).
    void PayVideo() { ads->FinishRewarded(); }
    void CloseVideo() { ads->CloseRewarded(); }
    int VideosAsked() const { return ads->Count("ShowRewardedVideo"); }
};

}  // namespace VantorGame::Rewards::testing
