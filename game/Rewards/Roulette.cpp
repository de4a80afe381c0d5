/*
 * Runs a prize wheel whose progress lives in the preferences: one won flag per sector and the day
 * of the last finished spin. Show finds the markers, lets SetTodayMax choose the buttons and wires
 * the clicks. StartButton picks the target and starts the spin, FixedUpdate slows the wheel to a
 * stop, and EndSpin reads the sector from the angle, stores the win, pays and refreshes the page.
 * IsStar is true from the start of a spin to the end of EndSpin and blocks a second start or a
 * close click.
 */
#include "game/Rewards/Roulette.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/UI/PlanManager.h"
#include "game/Utils/DayStamp.h"

namespace VantorGame::Rewards {

void Roulette::Reflect(engine::Reflector& r) {
    r.Field("_PanBg", _PanBg);
    r.Field("_ButtonLuck", _ButtonLuck);
    r.Field("_ButtonClose", _ButtonClose);
    r.Field("_ButtonTomorrow", _ButtonTomorrow);
    r.Field("_ButtonVideo", _ButtonVideo);
    r.Field("_RewardData", _RewardData);
    r.Field("CustomLuck", CustomLuck);
    r.Field("_rewardArr", _rewardArr);
}

int32_t Roulette::Flag(int32_t sector) {
    const std::string key = LuckKey(sector);
    // The first read also writes: a missing key is stored as 0.
    if (!engine::Prefs::HasKey(key)) engine::Prefs::SetInt(key, 0);
    return engine::Prefs::GetInt(key, 0);
}

bool Roulette::GetRouleOnce() {
    for (int32_t i = 0; i < kSectors; ++i)
        if (Flag(i) > 0) return true;
    return false;
}

bool Roulette::InitTodays() { return Utils::DayStamp::IsToday(engine::Prefs::GetFloat(kTodayKey, 0)); }

void Roulette::SaveToday(const Tarnix::Shared::DateTime& time) {
    // Milliseconds go in as a fraction of the second, so 30 s and 500 ms become 30.5.
    const double local = engine::Clock::FromFields(time.year, time.month, time.day, time.hour, time.minute,
                                                   time.second + time.millisecond / 1000.0);
    engine::Prefs::SetFloat(kTodayKey, Utils::DayStamp::OfLocalSeconds(local));
}

Tarnix::Shared::DateTime Roulette::ConvertLongToDateTime(int64_t timeStamp) {
    return Tarnix::Shared::TarnixUtils::ConvertLongToDateTime(timeStamp);
}

void Roulette::SetTodayMax() {
    SetShown(_ButtonTomorrow.Get(), false);
    if (InitTodays()) {
        DisplayButton(_ButtonClose.Get());
        SetShown(_ButtonLuck.Get(), false);
        SetShown(_ButtonVideo.Get(), true);
    } else {
        // A new day: the page cannot be closed before its free spin.
        SetShown(_ButtonClose.Get(), false);
        SetShown(_ButtonLuck.Get(), true);
        SetShown(_ButtonVideo.Get(), false);
        // The flags must be wiped before the loop below counts them, or an earlier day's wins
        // would be marked and kept out of today's draw.
        for (int32_t i = 0; i < kSectors; ++i) engine::Prefs::SetInt(LuckKey(i), 0);
    }
    getNum = 0;
    for (int32_t i = 0; i < kSectors; ++i) {
        if (Flag(i) <= 0) continue;
        if (auto* marker = RecImage[size_t(i)].Get()) marker->gameObject()->SetActive(true);
        ++getNum;
    }
    // Comes last because it overrides the buttons chosen above: with nothing left to win, neither
    // a spin nor a video is offered.
    if (getNum >= kSectors) {
        SetShown(_ButtonLuck.Get(), false);
        SetShown(_ButtonClose.Get(), false);
        SetShown(_ButtonVideo.Get(), false);
        SetShown(_ButtonTomorrow.Get(), true);
    }
}

bool Roulette::getRepeatData(int32_t _num) const {
    return std::find(CustomLuck.begin(), CustomLuck.end(), _num) != CustomLuck.end();
}

void Roulette::StartButton(std::function<void(int32_t, engine::Transform*)> _action) {
    if (IsStar) return;
    SetShown(_ButtonLuck.Get(), false);
    SetShown(_ButtonClose.Get(), false);
    SetShown(_ButtonTomorrow.Get(), false);
    SetShown(_ButtonVideo.Get(), false);
    rewardAction = std::move(_action);
    getNum = 0;
    _subArr.clear();
    // A finished spin wins one new sector, so the number of won sectors is also the number of this
    // spin, counted from 0.
    for (int32_t sector : _rewardArr) {
        if (Flag(sector) > 0) ++getNum;
        else _subArr.push_back(sector);
    }
    if (_subArr.empty()) {
        // Every sector is won today: nothing to spin for (the page offers only tomorrow).
        SetTodayMax();
        return;
    }
    // A forced sector already won (designer data changed during the day) is drawn for
    // instead, so the day still ends after eight spins.
    if (!CustomLuck.empty() && getRepeatData(getNum) && Flag(getNum) <= 0) {
        // With CustomLuck {0, 3} the first spin takes sector 0, the next two draw from 1, 2, 4, 5,
        // 6 and 7, and the fourth takes sector 3.
        target = getNum;
    } else {
        // The draw skips the forced sectors. When only forced sectors are left unwon the
        // draw could never end: then the first of them is taken.
        std::vector<int32_t> drawable;
        for (int32_t s : _subArr)
            if (!getRepeatData(s)) drawable.push_back(s);
        engine::Random& random = gameObject()->GetEngine()->random;
        if (drawable.empty()) target = _subArr.front();
        else target = drawable[size_t(random.Range(0, int32_t(drawable.size())))];
    }
    // The spin covers about 720 * 720 / (2 * 144) = 1800 degrees, five whole turns in five
    // seconds, so the wheel stops close to the angle set here. If the speed or deceleration
    // changes, the total must stay a multiple of 360.
    if (auto* wheel = _PanBg.Get()) wheel->SetLocalRotation(engine::math::Euler(0, 0, float(target) * 45.0f));
    RotateSpeed = kStartSpeed;
    enable = true;
    IsStar = true;
}

void Roulette::FixedUpdate() {
    if (!IsStar) return;
    const float dt = engine::Time::fixedDeltaTime();
    // The speed drops before the turn is applied, so the wheel stops a little short. With a 0.02 s
    // step the gap is 7.2 degrees: target 2 starts at 90 and ends near 82.8, still within 67.5 to
    // 112.5. A step above about 0.06 s would end in the neighbouring sector.
    RotateSpeed += dt * -kDeceleration;
    if (auto* wheel = _PanBg.Get())
        wheel->SetLocalRotation(wheel->localRotation() * engine::math::AngleAxis(dt * RotateSpeed, {0, 0, 1}));
    if (RotateSpeed <= 0) {
        RotateSpeed = 0;
        EndSpin();
    }
}

void Roulette::EndSpin() {
    if (auto* wheel = _PanBg.Get()) AngleZ = wheel->localEulerAngles().z;
    UpdateAngle();
    engine::Prefs::SetInt(LuckKey(_rewardIndex), 1);
    if (rewardAction) {
        engine::Image* marker = RecImage[size_t(_rewardIndex)].Get();
        const int32_t value = _rewardIndex < int32_t(_RewardData.size()) ? _RewardData[size_t(_rewardIndex)] : 0;
        rewardAction(value, marker ? marker->transform() : nullptr);
    }
    // The day must be saved before SetTodayMax runs; after the day's first spin it would otherwise
    // see an old day and wipe the flag just set.
    SaveToday(engine::Clock::LocalNow());
    SetTodayMax();
    // Cleared last, so a StartButton call made from inside rewardAction is ignored.
    IsStar = false;
}

void Roulette::UpdateAngle() {
    float a = AngleZ;
    if (a > 360) a -= 360;
    else if (a < -337.5f) a += 360;
    struct Row {
        int32_t sector;
        float negLo, negHi;  // negLo <= a < negHi
        float posLo, posHi;  // posLo < a <= posHi
    };
    // Sector n is centred on n * 45 degrees. Sector 0 straddles the wrap and is tested apart; the
    // rows give the others as a negative and a positive range, so -45 and 315 both mean sector 7.
    if (a >= 337.5f || (a >= -22.5f && a < 22.5f)) {
        _rewardIndex = 0;
        return;
    }
    static constexpr Row kRows[] = {{7, -67.5f, -22.5f, 292.5f, 337.5f},   {6, -112.5f, -67.5f, 247.5f, 292.5f},
                                    {5, -157.5f, -112.5f, 202.5f, 247.5f}, {4, -202.5f, -157.5f, 157.5f, 202.5f},
                                    {3, -247.5f, -202.5f, 112.5f, 157.5f}, {2, -292.5f, -247.5f, 67.5f, 112.5f},
                                    {1, -337.5f, -292.5f, 22.5f, 67.5f}};
    for (const Row& row : kRows) {
        if ((a >= row.negLo && a < row.negHi) || (a > row.posLo && a <= row.posHi)) {
            _rewardIndex = row.sector;
            return;
        }
    }
    // Exactly 22.5 degrees matches no row: the previous sector stands.
}

void Roulette::Show(std::function<void(int32_t, engine::Transform*)> _action, std::function<void()> _close) {
    gameObject()->SetActive(true);
    InitButtonImage(_ButtonClose.Get());
    engine::Transform* wheel = _PanBg.Get();
    for (int32_t i = 0; i < kSectors; ++i) {
        engine::Image* marker = nullptr;
        if (wheel && i < wheel->childCount()) marker = wheel->GetChild(i)->GetComponent<engine::Image>();
        RecImage[size_t(i)] = engine::Ref<engine::Image>(marker);
        // All markers start hidden because SetTodayMax only turns on those of won sectors.
        if (marker) marker->gameObject()->SetActive(false);
    }
    SetTodayMax();
    closeAction = std::move(_close);
    engine::Ref<Roulette> self(this);
    // The free spin and the video spin share this callback. StartButton takes it by value, so each
    // spin gets a copy and the original remains for the next.
    auto action = std::make_shared<std::function<void(int32_t, engine::Transform*)>>(std::move(_action));
    luckClick.Set(_ButtonLuck.Get(), [self, action] {
        if (auto* me = self.Get()) me->StartButton(*action);
    });
    tomorrowClick.Set(_ButtonTomorrow.Get(), [self] {
        if (auto* me = self.Get()) me->Close();
    });
    closeClick.Set(_ButtonClose.Get(), [self] {
        if (auto* me = self.Get(); me && !me->IsStar) me->Close();
    });
    videoClick.Set(_ButtonVideo.Get(), [self, action] {
        UI::PlanManager::showVideo([self, action] {
            if (auto* me = self.Get()) me->StartButton(*action);
        });
    });
    // A spin cut off by an earlier closing is dropped here without a win or a reward.
    IsStar = false;
    RotateSpeed = 0;
    _rewardIndex = 0;
}

void Roulette::Close() {
    gameObject()->SetActive(false);
    // Runs a copy, so the callback may open the page again and replace closeAction while it is
    // running.
    if (auto run = closeAction) run();
}

}  // namespace VantorGame::Rewards
