#pragma once
// A trigger volume that fires once, when the player first walks in: it drops an item
// through its dropper, or raises a UI event, then removes itself.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/core/Ref.h"

namespace VantorGame::Inventories {
class InventoryItem;
class ItemDropper;
}  // namespace VantorGame::Inventories

namespace VantorGame::Pickups {

enum class DropType : int32_t { Event = 0, Item = 1 };
enum class EventType : int32_t { RecommendSkinSuite = 0 };

class TriggerDropper : public engine::Component {
public:
    DropType dropType = DropType::Item;
    /// Creates the item; required for DropType::Item.
    engine::Ref<Inventories::ItemDropper> dropper;
    /// The item dropped; required for DropType::Item.
    std::shared_ptr<Inventories::InventoryItem> item;
    EventType eventType = EventType::RecommendSkinSuite;

    void Reflect(engine::Reflector& r) override;
    bool WantsUpdates() const override { return false; }
    void OnTriggerEnter(engine::Component* other) override;

    /// The skin offer, with the game music restarted when it closes (whatever was chosen).
    void DropEvent();

private:
    bool fired = false;
};

}  // namespace VantorGame::Pickups

template <>
struct engine::EnumNames<VantorGame::Pickups::DropType> {
    static const EnumInfo& Get() {
        static EnumInfo info{{"Event", "Item"}, 0};
        return info;
    }
};

template <>
struct engine::EnumNames<VantorGame::Pickups::EventType> {
    static const EnumInfo& Get() {
        static EnumInfo info{{"RecommendSkinSuite"}, 0};
        return info;
    }
};
