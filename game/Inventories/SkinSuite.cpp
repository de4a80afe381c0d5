/*
 * Registers the hands, the shot events and the methods that raise them under the text names that
 * reflected data must match.
 */
#include "game/Inventories/SkinSuite.h"

namespace VantorGame::Inventories {

void SkinSuite::Reflect(engine::Reflector& r) {
    r.Field("rightHandTransform", rightHandTransform);
    r.Field("leftHandTransform", leftHandTransform);
    r.Field("onStartShoot", onStartShoot);
    r.Field("onShoot", onShoot);
    r.Method("StartShoot", &SkinSuite::StartShoot);
    r.Method("Shoot", &SkinSuite::Shoot);
}

}  // namespace VantorGame::Inventories
