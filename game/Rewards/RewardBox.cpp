/*
 * Runs one showing of a pick-a-box page around two counters: OpenNum is the openings left, OpenSum
 * the boxes opened so far. Show resets both, shuffles the amounts and wires the clicks; a box
 * click leads to OpenBox, which spends an opening and pays through the stored action. When no
 * opening is left the three buttons appear, and a video's callback raises OpenNum and hides them
 * again. Awake has to run before Show, because it records the button places that Show may shuffle.
 */
#include "game/Rewards/RewardBox.h"

#include <string>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/UI/PlanManager.h"

namespace VantorGame::Rewards {

namespace {
// Interface buttons are placed by their rect's anchored position.
engine::Vector3 PlaceOf(engine::Button* button) {
    // A missing button counts as the origin, so listVec keeps three entries in a fixed order.
    if (!button) return engine::Vector3(0);
    if (auto* rect = button->GetComponent<engine::RectTransform>()) return engine::Vector3(rect->anchoredPosition(), 0);
    return button->transform()->localPosition();
}
void PutAt(engine::Button* button, const engine::Vector3& place) {
    if (!button) return;
    if (auto* rect = button->GetComponent<engine::RectTransform>()) rect->SetAnchoredPosition(engine::Vector2(place));
    else button->transform()->SetLocalPosition(place);
}
template <class T>
void Shuffle(std::vector<T>& v, engine::Random& random) {
    // Each position swaps with itself or a later one. Range has to leave out its upper bound, or
    // the index would run past the end; with nine amounts the last step can only draw 8 and
    // changes nothing.
    for (int32_t i = 0; i < int32_t(v.size()); ++i) std::swap(v[size_t(i)], v[size_t(random.Range(i, int32_t(v.size())))]);
}
}  // namespace

void RewardBox::Reflect(engine::Reflector& r) {
    r.Field("_ButtonBack", _ButtonBack);
    r.Field("_ButtonVideo1", _ButtonVideo1);
    r.Field("_ButtonVideo3", _ButtonVideo3);
    r.Field("ContentObject", ContentObject);
    r.Field("_CloseSprite", _CloseSprite);
    r.Field("_OpenSprite", _OpenSprite);
    r.Field("_TextNum", _TextNum);
    r.Field("_delog", _delog);
    r.Field("GoldArr", GoldArr);
}

void RewardBox::Awake() {
    mTuiJianEnterNum = 0;
    mTuiJianEnterTemp = 0;
    // Back, one more, three more: Show hands the places out in this same order, so the indices
    // must agree.
    listVec = {PlaceOf(_ButtonBack.Get()), PlaceOf(_ButtonVideo1.Get()), PlaceOf(_ButtonVideo3.Get())};
}

void RewardBox::VisibleButton(bool _visible) {
    if (auto* t = _TextNum.Get()) t->text = std::to_string(OpenNum);
    SetShown(_ButtonBack.Get(), _visible);
    SetShown(_ButtonVideo1.Get(), _visible);
    SetShown(_ButtonVideo3.Get(), _visible);
    // Once as many boxes are open as there are amounts, another opening would have nothing to pay.
    // With nine amounts that is 1 free opening, 3 from the triple video and 5 from single ones.
    if (OpenSum >= int32_t(GoldArr.size())) {
        if (auto* b = _ButtonVideo1.Get()) b->SetInteractable(false);
        if (auto* b = _ButtonVideo3.Get()) b->SetInteractable(false);
    }
}

engine::Routine RewardBox::ShowDelog() {
    if (auto* d = _delog.Get()) d->SetActive(true);
    co_await engine::WaitForSeconds{kNoticeSeconds};
    if (auto* d = _delog.Get()) d->SetActive(false);
    // The empty handle tells OpenBox that the notice may start again; left set, it would block
    // further notices until the next Show.
    notice = {};
}

void RewardBox::Show(std::function<void(int32_t, engine::Transform*)> _action) {
    gameObject()->SetActive(true);
    // A notice still waiting from the last showing would otherwise hide a newer one too early.
    if (notice) StopCoroutine(notice);
    notice = {};
    if (auto* d = _delog.Get()) d->SetActive(false);
    if (auto* b = _ButtonVideo3.Get()) b->SetInteractable(true);

    engine::Random& random = gameObject()->GetEngine()->random;
    // Steps on showings 1, 4, 7 and so on, before the parity test. On showing 4 it goes from 1 to
    // 2 and the places are shuffled; on showing 7 it becomes 3 and they are left alone. The
    // shuffle works on listVec itself, so showings 7-9 keep the arrangement of showing 6, not the
    // designed one.
    if (mTuiJianEnterTemp % 3 == 0) ++mTuiJianEnterNum;
    ++mTuiJianEnterTemp;
    if (mTuiJianEnterNum % 2 == 0) {
        Shuffle(listVec, random);
        PutAt(_ButtonBack.Get(), listVec[0]);
        PutAt(_ButtonVideo1.Get(), listVec[1]);
        PutAt(_ButtonVideo3.Get(), listVec[2]);
    }
    Shuffle(GoldArr, random);

    action = std::move(_action);
    OpenNum = 1;
    OpenSum = 0;
    VisibleButton(false);

    engine::Ref<RewardBox> self(this);
    boxClicks.clear();
    if (engine::GameObject* content = ContentObject.Get()) {
        const int32_t boxes = content->transform()->childCount();
        _cellBatton.assign(size_t(boxes), {});
        boxClicks.resize(size_t(boxes));
        for (int32_t index = 0; index < boxes; ++index) {
            engine::Transform* cell = content->transform()->GetChild(index);
            auto* button = cell->GetComponent<engine::Button>();
            _cellBatton[size_t(index)] = engine::Ref<engine::Button>(button);
            if (cell->childCount() > 0)
                if (auto* picture = cell->GetChild(0)->GetComponent<engine::Image>()) picture->sprite = _CloseSprite;
            if (cell->childCount() > 1) cell->GetChild(1)->gameObject()->SetActive(false);
            if (!button) continue;
            button->SetInteractable(true);
            boxClicks[size_t(index)].Set(button, [self, index] {
                if (auto* me = self.Get()) me->OpenBox(index);
            });
        }
    }
    backClick.Set(_ButtonBack.Get(), [self] {
        if (auto* me = self.Get()) me->gameObject()->SetActive(false);
    });
    if (auto* b = _ButtonVideo1.Get()) b->SetInteractable(true);
    video1Click.Set(_ButtonVideo1.Get(), [self] {
        // The page may be gone when the video calls back, so the reference is resolved again
        // inside the callback.
        UI::PlanManager::showVideo([self] {
            auto* me = self.Get();
            if (!me) return;
            me->OpenNum += 1;
            me->VisibleButton(false);
        });
    });
    video3Click.Set(_ButtonVideo3.Get(), [self] {
        UI::PlanManager::showVideo([self] {
            auto* me = self.Get();
            if (!me) return;
            me->OpenNum += 3;
            // Lasts until the next Show, since VisibleButton can disable this button but never
            // enables it.
            if (auto* b = me->_ButtonVideo3.Get()) b->SetInteractable(false);
            me->VisibleButton(false);
        });
    });
}

void RewardBox::OpenBox(int32_t index) {
    if (OpenNum <= 0) {
        if (!notice) notice = StartCoroutine(ShowDelog());
        return;
    }
    engine::Button* button = index < int32_t(_cellBatton.size()) ? _cellBatton[size_t(index)].Get() : nullptr;
    // More boxes than amounts (designer data): the extra boxes hold nothing.
    const int32_t gold = index < int32_t(GoldArr.size()) ? GoldArr[size_t(index)] : 0;
    // Both counters change before the action runs, so a callback that looks at the page sees this
    // opening as spent.
    ++OpenSum;
    --OpenNum;
    if (action) action(gold, button ? button->transform() : nullptr);
    if (button) {
        engine::Transform* cell = button->transform();
        if (cell->childCount() > 0)
            if (auto* picture = cell->GetChild(0)->GetComponent<engine::Image>()) picture->sprite = _OpenSprite;
        if (cell->childCount() > 1) {
            engine::GameObject* amount = cell->GetChild(1)->gameObject();
            amount->SetActive(true);
            if (auto* text = amount->GetComponentInChildren<engine::Text>(true)) text->text = std::to_string(gold);
        }
        button->SetInteractable(false);
    }
    if (auto* t = _TextNum.Get()) t->text = std::to_string(OpenNum);
    if (OpenNum <= 0) VisibleButton(true);
}

}  // namespace VantorGame::Rewards
