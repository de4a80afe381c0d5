#include "VantorGame.h"

#include "engine/Setup.h"

#include "Attributes/Health.h"
#include "Attributes/HealthBar.h"
#include "Combat/EnemyVision.h"
#include "Combat/Fighter.h"
#include "Combat/Projectile.h"
#include "Combat/VisionCone.h"
#include "Combat/VisionTarget.h"
#include "Combat/Weapon.h"
#include "Control/Autopilot.h"
#include "Control/EnemyController.h"
#include "Control/PatrolPath.h"
#include "Control/SkinSuiteController.h"
#include "Core/ActionScheduler.h"
#include "Core/RagdollController.h"
#include "Core/TweenCtrl.h"
#include "Control/PlayerController.h"
#include "Levels/CinematicTrigger.h"
#include "Levels/FinishTrigger.h"
#include "Levels/LevelPath.h"
#include "Inventories/Equipment.h"
#include "Inventories/EquipableItem.h"
#include "Inventories/Inventory.h"
#include "Inventories/InventoryItem.h"
#include "Inventories/KeyPack.h"
#include "Inventories/Purse.h"
#include "Inventories/SkinSuite.h"
#include "Inventories/SkinSuiteConfig.h"
#include "Inventories/WeaponConfig.h"
#include "Levels/LevelsManager.h"
#include "Managers/GameManager.h"
#include "Managers/UIManager.h"
#include "Movement/Mover.h"
#include "Services/TdScenes.h"
#include "Stats/BaseStats.h"
#include "Traps/ExplosiveBarrel.h"
#include "UI/AimIcon.h"
#include "UI/BalanceTextUI.h"
#include "UI/BloodIcon.h"
#include "UI/KeyUI.h"
#include "UI/LevelStatusIcon.h"
#include "UI/PadUI.h"

namespace VantorGame {

void RegisterComponents(engine::ComponentRegistry& registry) {
    registry.Register<Managers::GameManager>("VantorGame.Managers.GameManager");
    registry.Register<Managers::UIManager>("VantorGame.Managers.UIManager");
    registry.Register<Levels::LevelsManager>("VantorGame.Levels.LevelsManager");
    registry.Register<Attributes::Health>("VantorGame.Attributes.Health");
    registry.Register<Stats::BaseStats>("VantorGame.Stats.BaseStats");
    registry.Register<Control::PlayerController>("VantorGame.Control.PlayerController");
    registry.Register<Control::Autopilot>("VantorGame.Control.Autopilot");
    registry.Register<Control::EnemyController>("VantorGame.Control.EnemyController");
    registry.Register<Control::PatrolPath>("VantorGame.Control.PatrolPath");
    registry.Register<Combat::VisionTarget>("VantorGame.Combat.VisionTarget");
    registry.Register<Combat::EnemyVision>("VantorGame.Combat.EnemyVision");
    registry.Register<Combat::VisionCone>("VantorGame.Combat.VisionCone");
    registry.Register<Services::TdScenes>("VantorGame.Services.TdScenes");
    registry.Register<Traps::ExplosiveBarrel>("VantorGame.Traps.ExplosiveBarrel");
    registry.Register<Core::ActionScheduler>("VantorGame.Core.ActionScheduler");
    registry.Register<Core::RagdollController>("VantorGame.Core.RagdollController");
    registry.Register<Core::TweenCtrl>("VantorGame.Core.TweenCtrl");
    registry.Register<Movement::Mover>("VantorGame.Movement.Mover");
    registry.Register<Levels::LevelPath>("VantorGame.Levels.LevelPath");
    registry.Register<Levels::FinishTrigger>("VantorGame.Levels.FinishTrigger");
    registry.Register<Levels::CinematicTrigger>("VantorGame.Levels.CinematicTrigger");
    registry.Register<Inventories::Inventory>("VantorGame.Inventories.Inventory");
    registry.Register<Inventories::Equipment>("VantorGame.Inventories.Equipment");
    registry.Register<Inventories::SkinSuite>("VantorGame.Inventories.SkinSuite");
    registry.Register<Inventories::Purse>("VantorGame.Inventories.Purse");
    registry.Register<Inventories::KeyPack>("VantorGame.Inventories.KeyPack");
    registry.Register<Attributes::HealthBar>("VantorGame.Attributes.HealthBar");
    registry.Register<UI::LevelStatusIcon>("VantorGame.UI.LevelStatusIcon");
    registry.Register<UI::AimIcon>("VantorGame.UI.AimIcon");
    registry.Register<UI::BloodIcon>("VantorGame.UI.BloodIcon");
    registry.Register<UI::KeyUI>("VantorGame.UI.KeyUI");
    registry.Register<UI::BalanceTextUI>("VantorGame.UI.BalanceTextUI");
    registry.Register<UI::PadUI>("VantorGame.UI.PadUI");
    registry.Register<Combat::Fighter>("VantorGame.Combat.Fighter");
    registry.Register<Combat::Weapon>("VantorGame.Combat.Weapon");
    registry.Register<Combat::Projectile>("VantorGame.Combat.Projectile");
    registry.Register<Control::SkinSuiteController>("VantorGame.Control.SkinSuiteController");
}

void RegisterAssets(engine::AssetRegistry& registry) {
    registry.Register<Stats::Progression>("VantorGame.Stats.Progression");
    registry.Register<Inventories::InventoryItem>("VantorGame.Inventories.InventoryItem");
    registry.Register<Inventories::EquipableItem>("VantorGame.Inventories.EquipableItem");
    registry.Register<Inventories::WeaponConfig>("VantorGame.Inventories.WeaponConfig");
    registry.Register<Inventories::SkinSuiteConfig>("VantorGame.Inventories.SkinSuiteConfig");
    registry.Register<Inventories::CurrencyItem>("VantorGame.Inventories.CurrencyItem");
    registry.Register<Inventories::KeyItem>("VantorGame.Inventories.KeyItem");
}

void RegisterAll(engine::ComponentRegistry& components, engine::AssetRegistry& assets) {
    engine::RegisterEngineTypes(components, assets);
    RegisterComponents(components);
    RegisterAssets(assets);
}

}  // namespace VantorGame
