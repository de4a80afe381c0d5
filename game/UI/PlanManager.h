#pragma once
// The pop-up holder's entry points for advertisements. The request logic needs no page
// state, so the two operations are static: they work from any scene, with or without a
// holder in it.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace VantorGame::Rewards {
class RewardBox;
class Flop;
class Roulette;
class GameOnline;
}  // namespace VantorGame::Rewards

namespace VantorGame::UI {

class UIEnterExtend;

class PlanManager : public engine::Component {
public:
    /// The offer pop-up (the skin offer before a level).
    engine::Ref<UIEnterExtend> _EnterExtend;
    /// The reward pop-ups it holds (each hidden when the holder is created).
    engine::Ref<Rewards::RewardBox> _RewardBox;
    engine::Ref<Rewards::Flop> _Flop;
    engine::Ref<Rewards::Roulette> _Roulette;
    engine::Ref<Rewards::GameOnline> _GameOnline;

    ~PlanManager() override;
    void Reflect(engine::Reflector& r) override;
    /// The holder of the loaded scene, or null.
    static PlanManager* Instance();
    void Awake() override;
    bool WantsUpdates() const override { return false; }

    /// A rewarded video: `_callback` runs when it paid out; `actionFail`, if given, runs
    /// once when this request's video closed (paid out or not) or could not show.
    static void showVideo(std::function<void()> _callback, std::function<void()> actionFail = {});
    /// An interstitial.
    static void ShowChaping();
};

}  // namespace VantorGame::UI
