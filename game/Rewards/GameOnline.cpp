/*
 * Lets gold build up while the game runs and pays it out through a dialog. Update derives Gold
 * from the base _StarReward plus _AddReward for each whole _AddTime since starTime, and saves each
 * change; Claim hands over the amount, clears the base and restarts the clock. Show must run
 * first: while starTime is -1, Update only turns the decoration.
 */
#include "game/Rewards/GameOnline.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/UI/PlanManager.h"

namespace VantorGame::Rewards {

void GameOnline::Reflect(engine::Reflector& r) {
    r.Field("_CDImage", _CDImage);
    r.Field("_BUttonIcon", _BUttonIcon);
    r.Field("_rewardText", _rewardText);
    r.Field("_RewardDelog", _RewardDelog);
    r.Field("_ButtonGet", _ButtonGet);
    r.Field("_ButtonVideo", _ButtonVideo);
    r.Field("_TextDelog", _TextDelog);
    r.Field("_FxObject", _FxObject);
    r.Field("_AddReward", _AddReward);
    r.Field("_AddTime", _AddTime);
}

std::string GameOnline::CheckSettings() const {
    if (_AddReward <= 0) return "_AddReward is " + std::to_string(_AddReward) + "; the gold per period must be positive";
    // Written as a negated comparison so that NaN is refused too.
    if (!(_AddTime > 0)) return "_AddTime is " + std::to_string(_AddTime) + "; the period must be positive";
    return {};
}

void GameOnline::Show(std::function<void(int32_t, engine::Transform*)> _action) {
    if (engine::Prefs::HasKey(kGoldKey)) _StarReward = engine::Prefs::GetInt(kGoldKey, 0);
    else engine::Prefs::SetInt(kGoldKey, 0);
    // A tampered preference cannot make the widget owe a negative amount.
    if (_StarReward < 0) _StarReward = 0;
    stored = _StarReward;
    gameObject()->SetActive(true);
    if (auto* d = _RewardDelog.Get()) d->SetActive(false);
    const float now = engine::Time::time();
    // With a period of 50, a start at 10 and a call at 130, the start moves to 110: two periods
    // are in the base, and the 20 seconds already run still count.
    if (starTime == -1) {
        starTime = now;
    } else if (_AddTime > 0) {
        // Counting goes on, but the periods already run are in the stored amount now:
        // count from the current period's start so they are not paid twice.
        starTime = now - std::fmod(now - starTime, _AddTime);
    }
    Gold = _StarReward;
    action = std::move(_action);
    engine::Ref<GameOnline> self(this);
    iconClick.Set(_BUttonIcon.Get(), [self] {
        auto* me = self.Get();
        if (me && me->Gold > 0)
            if (auto* d = me->_RewardDelog.Get()) d->SetActive(true);
    });
    getClick.Set(_ButtonGet.Get(), [self] {
        if (auto* me = self.Get()) me->Claim(me->Gold);
    });
    videoClick.Set(_ButtonVideo.Get(), [self] {
        UI::PlanManager::showVideo([self] {
            // Gold is read when the video callback runs, so gold that arrived during the video is
            // doubled as well.
            if (auto* me = self.Get()) me->Claim(me->Gold * 2);
        });
    });
}

void GameOnline::Claim(int32_t amount) {
    if (action) {
        engine::Button* icon = _BUttonIcon.Get();
        action(amount, icon ? icon->transform() : nullptr);
    }
    // Update rebuilds Gold from _StarReward and starTime, so clearing Gold alone would bring the
    // amount back on the next frame. The part of a period already run is dropped.
    Gold = 0;
    _StarReward = 0;
    starTime = engine::Time::time();
    // Stored at once: a run ending before the next frame must not pay the amount again.
    engine::Prefs::SetInt(kGoldKey, 0);
    stored = 0;
    if (auto* d = _RewardDelog.Get()) d->SetActive(false);
}

void GameOnline::Update() {
    if (engine::GameObject* fx = _FxObject.Get()) fx->transform()->Rotate({0, 0, 1});
    if (starTime == -1) return;
    const float t = engine::Time::time() - starTime;
    if (_AddTime > 0 && _AddReward > 0) {
        if (auto* ring = _CDImage.Get()) ring->SetFillAmount(std::fmod(t, _AddTime) / _AddTime);
        // Whole periods run since counting started; the amount steps at each period's end.
        const int64_t periods = int64_t(std::floor(t / _AddTime));
        // Summed in 64 bits and capped, so the cast below cannot overflow. A base of 20 with 5 per
        // 60 seconds gives 30 after 150 seconds, with the ring at one half.
        const int64_t v = std::min<int64_t>(int64_t(_StarReward) + periods * _AddReward, INT32_MAX);
        Gold = int32_t(v);
        // Writes the preference only when the amount changes, not on each frame.
        if (Gold != stored) {
            engine::Prefs::SetInt(kGoldKey, Gold);
            stored = Gold;
        }
    }
    const std::string shown = std::to_string(Gold);
    if (auto* text = _rewardText.Get()) text->text = shown;
    if (auto* text = _TextDelog.Get()) text->text = shown;
}

}  // namespace VantorGame::Rewards
