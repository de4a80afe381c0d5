/*
 * Adds key items to the count and claims the full number, leaving none for a slot.
 */
#include "game/Inventories/KeyPack.h"

#include "game/Audios/AudioClips.h"
#include "game/Inventories/InventoryItem.h"
#include "game/Shared/IUIPort.h"

namespace VantorGame::Inventories {

int32_t KeyPack::AddItems(const std::shared_ptr<InventoryItem>& item, int32_t number) {
    if (!std::dynamic_pointer_cast<KeyItem>(item)) return 0;
    // The sound needs a UI; the keys are counted without one.
    if (auto* ui = Shared::IUIPort::Instance()) ui->PlaySound(Audios::Clips::kKey);
    UpdateCount(float(number));
    return number;
}

}  // namespace VantorGame::Inventories
