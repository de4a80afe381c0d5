#pragma once
// The card flop after a won level: three face-down cards whose amounts are drawn from a
// pool when the page opens and paid smallest first, whichever card is turned. The first
// card is free, each further one costs a rewarded video; after the first a continue
// button closes the page.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/Rewards/PopupButtons.h"

namespace engine {
class Button;
class GameObject;
class Sprite;
class Transform;
}  // namespace engine

namespace VantorGame::Rewards {

class Flop : public engine::Component {
public:
    static constexpr int32_t kCards = 3;

    /// Decorations that turn continuously.
    engine::Ref<engine::GameObject> FxObject;
    /// The card faces, in card order; each face's first child is the amount plate, whose
    /// first child is the amount text.
    engine::Ref<engine::GameObject> BoxObject;
    /// The card buttons, in card order; each button's first child is its label.
    engine::Ref<engine::GameObject> ButtonObject;
    engine::Ref<engine::Button> ButtonNext;
    std::shared_ptr<engine::Sprite> _ButtonDefautSprite;
    std::shared_ptr<engine::Sprite> _ButtonOpenSprite;
    std::shared_ptr<engine::Sprite> _ButtonVideoSprite;
    std::shared_ptr<engine::Sprite> _ButtonOkSprite;
    std::shared_ptr<engine::Sprite> _GoldIcon;
    std::shared_ptr<engine::Sprite> _BoxIcon;
    /// The pool of amounts; at least three.
    std::vector<int32_t> GoldArr;

    std::vector<engine::Ref<engine::Button>> _cellBatton = std::vector<engine::Ref<engine::Button>>(kCards);
    /// This showing's amounts, smallest first.
    std::vector<int32_t> _rewardArr = std::vector<int32_t>(kCards, 0);
    int32_t getNum = 0;

    void Reflect(engine::Reflector& r) override;
    void Update() override;

    /// Opens the page. `_next` runs when continue closes it; `_action` gets each turned
    /// card's amount and its face.
    void Show(std::function<void()> _next, std::function<void(int32_t, engine::Transform*)> _action);
    void onClick(int32_t _temp, std::function<void(int32_t, engine::Transform*)> _action);
    static void BubbleSort(std::vector<int32_t>& R);
    /// What is wrong with a pool (empty when it is fine): fewer than three amounts.
    static std::string CheckPool(const std::vector<int32_t>& pool);

private:
    void PressCard(int32_t index);
    std::function<void(int32_t, engine::Transform*)> action;
    OwnClick nextClick;
    std::vector<OwnClick> cardClicks;
};

}  // namespace VantorGame::Rewards
