/*
 * Show loads the stored day count, lets InitTodays add today, limits the count to the page's
 * range, paints the cells and then sets and wires the buttons. Claim and ClaimDoubled both end in
 * Grant, which marks the day as claimed and calls the caller's action. Two separate stamps drive
 * this: "saveToday" guards the counting and "lastDay" guards the claim, so a day can be counted
 * and still be open to claim.
 */
#include "game/Rewards/Day7.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Sprite.h"
#include "game/UI/PlanManager.h"
#include "game/Utils/DayStamp.h"
#include "game/Utils/TarnixUtils.h"

namespace VantorGame::Rewards {

using Utils::DayStamp;

namespace {
void ShowButton(const engine::Ref<engine::Button>& b, bool on) {
    if (auto* button = b.Get()) button->gameObject()->SetActive(on);
}
void SetSprite(engine::Image* image, const std::shared_ptr<engine::Sprite>& sprite) {
    if (image) image->sprite = sprite;
}
void Store(const char* key, float stamp) {
    engine::Prefs::SetFloat(key, stamp);
    engine::Prefs::Save();
}
}  // namespace

Day7::Day7() : _RewardTypes(kDays), _images(kDays) {}
Day7::~Day7() = default;

void Day7::Reflect(engine::Reflector& r) {
    r.Field("_ButtonGet", _ButtonGet);
    r.Field("_ButtonDouble", _ButtonDouble);
    r.Field("ContentObject", ContentObject);
    r.Field("Day7Object", Day7Object);
    r.Field("_ButtonClose", _ButtonClose);
    r.Field("_OpenSprite", _OpenSprite);
    r.Field("_7OpenSprite", _7OpenSprite);
    r.Field("_DefaultSprite", _DefaultSprite);
    r.Field("_TodaySprite", _TodaySprite);
    r.Field("_RawImage", _RawImage);
    r.Field("_RewardTypes", _RewardTypes);
}

// Marks the date as counted without raising the count, so InitTodays skips a day stamped here.
void Day7::SaveToday(const engine::LocalDateTime& time) { Store(kSaveToday, DayStamp::Of(time)); }

// Returns nothing despite its name: it writes the stamp that isSameDay and Grant read as the claim
// mark.
void Day7::ConvertDateTimeToLong(const engine::LocalDateTime& time) { Store(kLastDay, DayStamp::Of(time)); }

engine::LocalDateTime Day7::ConvertLongToDateTime(int64_t timeStamp) {
    return Tarnix::Shared::TarnixUtils::ConvertLongToDateTime(timeStamp);
}

// Works on the member loginDays, so the stored count must be loaded first, as Show does; a stored
// 3 becomes 4 on a new day.
bool Day7::InitTodays() {
    if (DayStamp::IsToday(engine::Prefs::GetFloat(kSaveToday, 0))) return true;
    engine::Prefs::SetFloat(kSaveToday, DayStamp::Now());
    // A tampered count below zero starts again from the first day.
    loginDays = std::max(loginDays, 0) + 1;
    engine::Prefs::SetInt(kLoginDays, loginDays);
    engine::Prefs::Save();
    return false;
}

void Day7::SetRewardState(bool _get) {
    if (!_get) return;
    ShowButton(_ButtonClose, true);
    ShowButton(_ButtonGet, false);
    ShowButton(_ButtonDouble, false);
}

bool Day7::isSameDay() {
    const bool same = DayStamp::IsToday(engine::Prefs::GetFloat(kLastDay, 0));
    if (same) {
        SetRewardState(true);
    } else {
        ShowButton(_ButtonClose, false);
        if (auto* plan = UI::PlanManager::Instance()) plan->DisplayButton(_ButtonGet.Get());
        else ShowButton(_ButtonGet, true);
        ShowButton(_ButtonDouble, true);
    }
    return same;
}

engine::GameObject* Day7::Cell(int i) const {
    engine::GameObject* content = ContentObject.Get();
    // With six children in the content object, indices 0 to 5 find a child and 6 falls through to
    // Day7Object.
    if (content && i < content->transform()->childCount()) return content->transform()->GetChild(i)->gameObject();
    return Day7Object.Get();
}

int Day7::CurrentIndex() const { return std::clamp(loginDays, 1, kDays) - 1; }

void Day7::Show(RewardAction _action, std::function<void()> _close) {
    gameObject()->SetActive(true);
    if (auto* plan = UI::PlanManager::Instance()) plan->InitButtonImage(_ButtonGet.Get());
    if (!engine::Prefs::HasKey(kLoginDays)) {
        engine::Prefs::SetInt(kLoginDays, 0);
        engine::Prefs::Save();
    }
    loginDays = engine::Prefs::GetInt(kLoginDays, 0);
    InitTodays();
    // InitTodays yields at least 1 when it counts, so this needs a day already counted with a
    // stored value below 1.
    if (loginDays < 1) {
        // Only a hand-edited preference gets here: show the first day rather than none.
        engine::Log::Warning(std::string("Day7: preference \"") + kLoginDays + "\" holds " + std::to_string(loginDays) +
                             ", below the first day; day 1 is shown");
        loginDays = 1;
    }
    if (loginDays > kDays - 1) {
        // From the seventh counted day on the page stays on day 7; the stored count grows on.
        loginDays = kDays;
        SetRewardState(true);
    }
    // The list is filled from data and may have another length; added entries have _PropID -1 and
    // _Gold 0, which means no reward.
    _RewardTypes.resize(kDays);
    _images.assign(kDays, {});
    for (int i = 0; i < kDays; ++i) {
        engine::GameObject* cell = Cell(i);
        if (!cell) continue;
        auto* image = cell->GetComponent<engine::Image>();
        _images[size_t(i)] = engine::Ref<engine::Image>(image);
        SetSprite(image, _RewardTypes[size_t(i)]._Sprite);
        // On login day 4 the indices 0 to 2 count as past and get the opened look; index 3 is
        // settled after the loop.
        if (i < loginDays - 1) SetSprite(image, cell == Day7Object.Get() ? _7OpenSprite : _OpenSprite);
        if (cell->transform()->childCount() > 0)
            SetSprite(cell->transform()->GetChild(0)->gameObject()->GetComponent<engine::Image>(),
                      i + 1 == loginDays ? _TodaySprite : _DefaultSprite);
    }
    const bool claimed = isSameDay();
    const int today = CurrentIndex();
    // Today's cell waits for isSameDay, because its look depends on whether it was claimed.
    SetSprite(_images[size_t(today)].Get(), claimed ? _OpenSprite : _RewardTypes[size_t(today)]._Sprite);

    action = std::move(_action);
    close = std::move(_close);
    if (auto* b = _ButtonGet.Get()) {
        // Listeners from an earlier showing are dropped, or one tap would call Claim once per
        // showing.
        b->onClick.RemoveAllListeners();
        b->onClick.AddListener(this, &Day7::Claim);
    }
    if (auto* b = _ButtonDouble.Get()) {
        b->onClick.RemoveAllListeners();
        b->onClick.AddListener(this, &Day7::ClaimDoubled);
    }
    if (auto* b = _ButtonClose.Get()) {
        b->onClick.RemoveAllListeners();
        b->onClick.AddListener(this, &Day7::Close);
    }
}

void Day7::Grant(int32_t factor) {
    // One claim per calendar day, however the buttons were reached (two quick taps, a
    // video that paid out after the plain claim).
    if (DayStamp::IsToday(engine::Prefs::GetFloat(kLastDay, 0))) {
        engine::Log::Info("今日已领");
        SetRewardState(true);
        return;
    }
    // The stamp is stored before the action runs, so a second call, even from inside the action,
    // stops at the check above.
    Store(kLastDay, DayStamp::Now());
    const int today = CurrentIndex();
    SetSprite(_images[size_t(today)].Get(), _OpenSprite);
    SetRewardState(true);
    const RewardType& reward = _RewardTypes[size_t(today)];
    engine::GameObject* cell = Cell(today);
    if (action) action(reward._PropID, reward._Gold * factor, cell ? cell->transform() : nullptr);
}

void Day7::Claim() {
    UI::PlanManager::ClikButtonSound();
    Grant(1);
}

void Day7::ClaimDoubled() {
    UI::PlanManager::ClikButtonSound();
    engine::Ref<Day7> self(this);
    // The page may be gone when the video callback runs, so it is looked up again; Grant then
    // repeats the claim check.
    UI::PlanManager::showVideo([self] {
        if (auto* page = self.Get()) page->Grant(2);
    });
}

void Day7::Close() {
    UI::PlanManager::ClikButtonSound();
    // Hidden first, so the callback may open this page again without it being switched off
    // afterwards.
    gameObject()->SetActive(false);
    if (close) close();
}

}  // namespace VantorGame::Rewards
