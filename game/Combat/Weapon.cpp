/*
 * Registers the grip reference, the hit event and OnHit with the reflector by name.
 */
#include "game/Combat/Weapon.h"

#include "engine/core/Reflect.h"

namespace VantorGame::Combat {

void Weapon::Reflect(engine::Reflector& r) {
    r.Field("handObj", handObj);
    r.Field("onHit", onHit);
    r.Method("OnHit", &Weapon::OnHit);
}

}  // namespace VantorGame::Combat
