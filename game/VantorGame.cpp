#include "game/VantorGame.h"

#include "engine/Setup.h"

#include "game/Attributes/Health.h"
#include "game/Inventories/ItemCheck.h"
#include "game/Attributes/HealthStatsCheck.h"
#include "game/Attributes/HealthBar.h"
#include "game/Combat/EnemyVision.h"
#include "game/Combat/Fighter.h"
#include "game/Combat/Projectile.h"
#include "game/Combat/VisionCone.h"
#include "game/Combat/VisionTarget.h"
#include "game/Combat/Weapon.h"
#include "game/Control/Autopilot.h"
#include "game/Control/EnemyController.h"
#include "game/Control/PatrolPath.h"
#include "game/Control/RobotController.h"
#include "game/Control/SkinSuiteController.h"
#include "game/Core/ActionScheduler.h"
#include "game/Core/RagdollController.h"
#include "game/Core/TweenCtrl.h"
#include "game/Control/PlayerController.h"
#include "game/Levels/CinematicTrigger.h"
#include "game/Levels/FinishTrigger.h"
#include "game/Levels/LevelPath.h"
#include "game/Inventories/Equipment.h"
#include "game/Inventories/EquipableItem.h"
#include "game/Inventories/Inventory.h"
#include "game/Inventories/InventoryItem.h"
#include "game/Inventories/KeyPack.h"
#include "game/Inventories/Purse.h"
#include "game/Inventories/SkinSuite.h"
#include "game/Inventories/SkinSuiteConfig.h"
#include "game/Inventories/WeaponConfig.h"
#include "game/Levels/LevelsManager.h"
#include "game/Managers/GameManager.h"
#include "game/Managers/UIManager.h"
#include "game/Movement/Mover.h"
#include "game/Services/IronManager.h"
#include "game/Services/LocalServicePages.h"
#include "game/Services/ShowInterstitialScript.h"
#include "game/Services/ShowRewardedVideoScript.h"
#include "game/Props/CameraFacing.h"
#include "game/Props/DoorSystem.h"
#include "game/Props/EffectAutoRemover.h"
#include "game/Props/FlickeringLight.h"
#include "game/Props/StressReceiver.h"
#include "game/Services/TdScenes.h"
#include "game/Stats/BaseStats.h"
#include "game/Traps/ExplosiveBarrel.h"
#include "game/Traps/LaserTrap.h"
#include "game/UI/AimIcon.h"
#include "game/UI/BalanceTextUI.h"
#include "game/UI/BloodIcon.h"
#include "game/UI/KeyUI.h"
#include "game/UI/LevelStatusIcon.h"
#include "game/UI/PadUI.h"
#include "game/UI/PlanManager.h"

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
    registry.Register<Control::RobotController>("VantorGame.Control.RobotController");
    registry.Register<Combat::VisionTarget>("VantorGame.Combat.VisionTarget");
    registry.Register<Combat::EnemyVision>("VantorGame.Combat.EnemyVision");
    registry.Register<Combat::VisionCone>("VantorGame.Combat.VisionCone");
    registry.Register<Services::TdScenes>("VantorGame.Services.TdScenes");
    registry.Register<Services::IronManager>("VantorGame.Services.IronManager");
    registry.Register<Services::ShowInterstitialScript>("VantorGame.Services.ShowInterstitialScript");
    registry.Register<Services::ShowRewardedVideoScript>("VantorGame.Services.ShowRewardedVideoScript");
    registry.Register<Services::LocalServicePages>("VantorGame.Services.LocalServicePages");
    registry.Register<UI::PlanManager>("VantorGame.UI.PlanManager");
    registry.Register<Traps::ExplosiveBarrel>("VantorGame.Traps.ExplosiveBarrel");
    registry.Register<Traps::LaserTrap>("VantorGame.Traps.LaserTrap");
    registry.Register<Props::CameraFacing>("VantorGame.Props.CameraFacing");
    registry.Register<Props::DoorSystem>("VantorGame.Props.DoorSystem");
    registry.Register<Props::FlickeringLight>("VantorGame.Props.FlickeringLight");
    registry.Register<Props::EffectAutoRemover>("VantorGame.Props.EffectAutoRemover");
    registry.Register<Props::StressReceiver>("VantorGame.Props.StressReceiver");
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

engine::ValidationChecks DataChecks() {
    engine::ValidationChecks checks;
    checks.objects.push_back(Attributes::CheckStatRows);
    checks.assets.push_back(Inventories::MakeItemIdCheck());
    return checks;
}

void RegisterAll(engine::ComponentRegistry& components, engine::AssetRegistry& assets) {
    engine::RegisterEngineTypes(components, assets);
    RegisterComponents(components);
    RegisterAssets(assets);
}

}  // namespace VantorGame
