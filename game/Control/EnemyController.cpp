#include "Control/EnemyController.h"

#include "Attributes/Health.h"
#include "engine/core/GameObject.h"

namespace VantorGame::Control {

void EnemyController::Awake() { health = engine::Ref<Attributes::Health>(GetComponent<Attributes::Health>()); }

}  // namespace VantorGame::Control
