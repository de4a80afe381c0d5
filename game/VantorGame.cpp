#include "VantorGame.h"

namespace VantorGame {

void RegisterComponents(engine::ComponentRegistry& registry) {
    engine::RegisterEngineComponents(registry);
}

}  // namespace VantorGame
