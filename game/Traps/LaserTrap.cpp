/*
 * Deals Damage once per trigger entry, looking up both the player tag and Health on the entering
 * component's own object, not on its parents.
 */
#include "game/Traps/LaserTrap.h"

#include "engine/core/GameObject.h"
#include "game/Core/Const.h"
#include "game/Attributes/Health.h"

namespace VantorGame::Traps {

void LaserTrap::OnTriggerEnter(engine::Component* other) {
    if (!other) return;
    engine::GameObject* go = other->gameObject();
    if (!go->CompareTag(Core::Const::PlayerTag)) return;
    if (auto* health = go->GetComponent<Attributes::Health>()) health->TakeDamage(gameObject(), Damage);
}

}  // namespace VantorGame::Traps
