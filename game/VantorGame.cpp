#include "VantorGame.h"

#include "Attributes/Health.h"
#include "Control/EnemyController.h"
#include "Control/PlayerController.h"
#include "Levels/LevelsManager.h"
#include "Managers/GameManager.h"
#include "Managers/UIManager.h"
#include "Services/TdScenes.h"
#include "Stats/BaseStats.h"

namespace VantorGame {

void RegisterComponents(engine::ComponentRegistry& registry) {
    engine::RegisterEngineComponents(registry);
    registry.Register<Managers::GameManager>("VantorGame.Managers.GameManager");
    registry.Register<Managers::UIManager>("VantorGame.Managers.UIManager");
    registry.Register<Levels::LevelsManager>("VantorGame.Levels.LevelsManager");
    registry.Register<Attributes::Health>("VantorGame.Attributes.Health");
    registry.Register<Stats::BaseStats>("VantorGame.Stats.BaseStats");
    registry.Register<Control::PlayerController>("VantorGame.Control.PlayerController");
    registry.Register<Control::EnemyController>("VantorGame.Control.EnemyController");
    registry.Register<Services::TdScenes>("VantorGame.Services.TdScenes");
}

void RegisterAssets(engine::AssetRegistry& registry) {
    registry.Register<Stats::Progression>("VantorGame.Stats.Progression");
}

}  // namespace VantorGame
