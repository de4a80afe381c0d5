/*
 * Show shuffles the pool, takes the first amounts, sorts them and resets the cards; a press goes
 * through PressCard, which plays a video first if the card's label shows the video sprite, and
 * ends in onClick. getNum is shared state: it counts the turned cards and is the index of the next
 * amount in _rewardArr. The label sprite is both display and state, since it alone tells a free
 * card from a paid one.
 */
#include "game/Rewards/Flop.h"

#include <algorithm>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/UI/PlanManager.h"

namespace VantorGame::Rewards {

namespace {
// Null for a missing button, a button without children or a first child without an image, so
// callers must test it.
engine::Image* LabelOf(engine::Button* button) {
    if (!button || button->transform()->childCount() == 0) return nullptr;
    return button->transform()->GetChild(0)->GetComponent<engine::Image>();
}
// A null sprite clears the image but keeps its size, as there is no sprite to measure.
void SetSprite(engine::Image* image, const std::shared_ptr<engine::Sprite>& sprite) {
    if (!image) return;
    image->sprite = sprite;
    if (sprite) image->SetNativeSize();
}
}  // namespace

void Flop::Reflect(engine::Reflector& r) {
    r.Field("FxObject", FxObject);
    r.Field("BoxObject", BoxObject);
    r.Field("ButtonObject", ButtonObject);
    r.Field("ButtonNext", ButtonNext);
    r.Field("_ButtonDefautSprite", _ButtonDefautSprite);
    r.Field("_ButtonOpenSprite", _ButtonOpenSprite);
    r.Field("_ButtonVideoSprite", _ButtonVideoSprite);
    r.Field("_ButtonOkSprite", _ButtonOkSprite);
    r.Field("_GoldIcon", _GoldIcon);
    r.Field("_BoxIcon", _BoxIcon);
    r.Field("GoldArr", GoldArr);
}

std::string Flop::CheckPool(const std::vector<int32_t>& pool) {
    if (pool.size() >= size_t(kCards)) return {};
    return "GoldArr holds " + std::to_string(pool.size()) + " amounts; the three cards need at least " +
           std::to_string(kCards);
}

void Flop::BubbleSort(std::vector<int32_t>& R) {
    // Pairwise exchange from the end towards the front; a pass without an exchange ends it.
    const size_t n = R.size();
    // After pass i the smallest remaining value is at index i: 30, 10, 20 becomes 10, 30, 20 and
    // then 10, 20, 30. The i + 1 form also ends at once for an empty list, where n - 1 would wrap.
    for (size_t i = 0; i + 1 < n; ++i) {
        bool exchanged = false;
        for (size_t j = n - 1; j > i; --j) {
            if (R[j] < R[j - 1]) {
                std::swap(R[j], R[j - 1]);
                exchanged = true;
            }
        }
        if (!exchanged) break;
    }
}

void Flop::Update() {
    if (engine::GameObject* fx = FxObject.Get())
        for (int32_t i = 0; i < fx->transform()->childCount(); ++i)
            fx->transform()->GetChild(i)->Rotate({0, 0, 1});
}

void Flop::Show(std::function<void()> _next, std::function<void(int32_t, engine::Transform*)> _action) {
    gameObject()->SetActive(true);
    InitButtonImage(ButtonNext.Get());
    getNum = 0;
    engine::Random& random = gameObject()->GetEngine()->random;
    // Shuffles in place: slot i swaps with a slot from i to the end, so slots already drawn stay
    // put. GoldArr keeps the new order for the next showing.
    for (int32_t i = 0; i < int32_t(GoldArr.size()); ++i)
        std::swap(GoldArr[size_t(i)], GoldArr[size_t(random.Range(i, int32_t(GoldArr.size())))]);
    // A short pool pays the cards it can; the rest stay face down and cannot be turned.
    if (std::string problem = CheckPool(GoldArr); !problem.empty())
        engine::Log::Error(gameObject()->name + ": Flop: " + problem);
    const size_t drawn = std::min(GoldArr.size(), size_t(kCards));
    _rewardArr.assign(GoldArr.begin(), GoldArr.begin() + long(drawn));
    BubbleSort(_rewardArr);

    SetShown(ButtonNext.Get(), false);
    engine::Ref<Flop> self(this);
    // The page hides before next runs, and next runs even if the page is already gone.
    nextClick.Set(ButtonNext.Get(), [self, next = std::move(_next)] {
        if (auto* me = self.Get()) me->gameObject()->SetActive(false);
        if (next) next();
    });
    action = std::move(_action);
    cardClicks.clear();
    engine::GameObject* buttons = ButtonObject.Get();
    engine::GameObject* faces = BoxObject.Get();
    const int32_t count = buttons ? buttons->transform()->childCount() : 0;
    _cellBatton.assign(size_t(count), {});
    cardClicks.resize(size_t(count));
    for (int32_t index = 0; index < count; ++index) {
        auto* button = buttons->transform()->GetChild(index)->GetComponent<engine::Button>();
        _cellBatton[size_t(index)] = engine::Ref<engine::Button>(button);
        if (button) {
            // A card is playable only if an amount exists for it: with a pool of two, index 2
            // stays locked.
            button->SetInteractable(index < int32_t(_rewardArr.size()));
            SetSprite(button->GetComponent<engine::Image>(), _ButtonDefautSprite);
            if (engine::Image* label = LabelOf(button)) {
                // onClick hides the label of a turned card, so a new showing must bring it back.
                label->gameObject()->SetActive(true);
                SetSprite(label, _ButtonOpenSprite);
            }
            cardClicks[size_t(index)].Set(button, [self, index] {
                if (auto* me = self.Get()) me->PressCard(index);
            });
        }
        if (faces && index < faces->transform()->childCount()) {
            engine::Transform* face = faces->transform()->GetChild(index);
            SetSprite(face->GetComponent<engine::Image>(), _BoxIcon);
            // Closes the amount plate that a card turned in an earlier showing left open.
            if (face->childCount() > 0) face->GetChild(0)->gameObject()->SetActive(false);
        }
    }
}

void Flop::PressCard(int32_t index) {
    engine::Button* button = index < int32_t(_cellBatton.size()) ? _cellBatton[size_t(index)].Get() : nullptr;
    engine::Image* label = LabelOf(button);
    if (label && _ButtonVideoSprite && label->sprite == _ButtonVideoSprite) {
        engine::Ref<Flop> self(this);
        // The callback reads the page and its action again when it runs, as either may have
        // changed during the video.
        UI::PlanManager::showVideo([self, index] {
            if (auto* me = self.Get()) me->onClick(index, me->action);
        });
        return;
    }
    onClick(index, action);
}

void Flop::onClick(int32_t _temp, std::function<void(int32_t, engine::Transform*)> _action) {
    // Every amount of a short pool is paid out: the remaining cards cannot pay.
    if (getNum >= int32_t(_rewardArr.size())) return;
    engine::GameObject* faces = BoxObject.Get();
    // One pass handles the pressed card and relabels the others that can still be turned, so after
    // the first turn they ask for a video. With amounts 10, 20 and 30, turning card 2 first pays
    // 10 and card 0 next pays 20.
    for (int32_t i = 0; i < int32_t(_cellBatton.size()); ++i) {
        engine::Button* button = _cellBatton[size_t(i)].Get();
        if (!button) continue;
        if (i == _temp) {
            // This return skips the getNum step, so pressing a turned card uses up no amount.
            if (!button->interactable()) return;  // already turned
            button->SetInteractable(false);
            SetSprite(button->GetComponent<engine::Image>(), _ButtonOkSprite);
            if (engine::Image* label = LabelOf(button)) label->gameObject()->SetActive(false);
            engine::Transform* face = faces && i < faces->transform()->childCount() ? faces->transform()->GetChild(i) : nullptr;
            const int32_t amount = _rewardArr[size_t(getNum)];
            if (face) {
                SetSprite(face->GetComponent<engine::Image>(), _GoldIcon);
                if (face->childCount() > 0) {
                    engine::Transform* plate = face->GetChild(0);
                    plate->gameObject()->SetActive(true);
                    if (plate->childCount() > 0)
                        if (auto* text = plate->GetChild(0)->GetComponent<engine::Text>()) text->text = std::to_string(amount);
                }
            }
            DisplayButton(ButtonNext.Get());
            if (_action) _action(amount, face);
        } else if (button->interactable()) {
            SetSprite(LabelOf(button), _ButtonVideoSprite);
        }
    }
    ++getNum;
}

}  // namespace VantorGame::Rewards
