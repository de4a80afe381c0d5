/*
 * Ties text names to the game's component and asset classes, and gathers the validation checks for
 * objects, assets and scenes. RegisterAll fills both registries: the engine's types first, then
 * the game's components, then its asset types. RegisterComponents and RegisterAssets add game
 * types alone, so calling just those two leaves the engine's types out. DataChecks stands apart:
 * it touches no registry and returns its checks by value, so a caller has to ask for it
 * separately. Registration here happens through these calls, not through static objects at
 * start-up.
 */
#include "game/VantorGame.h"

#include "engine/Setup.h"

#include "game/Attributes/Health.h"
#include "game/Audios/ClipNameCheck.h"
#include "game/Audios/MusicManager.h"
#include "game/Audios/SimpleAudio.h"
#include "game/Inventories/ItemCheck.h"
#include "game/Attributes/HealthStatsCheck.h"
#include "game/Combat/VisionChecks.h"
#include "game/Levels/LevelTablesCheck.h"
#include "game/Attributes/HealthBar.h"
#include "game/Combat/EnemyVision.h"
#include "game/Combat/Fighter.h"
#include "game/Combat/Projectile.h"
#include "game/Combat/VisionAlert.h"
#include "game/Combat/VisionCone.h"
#include "game/Combat/VisionTarget.h"
#include "game/Combat/Weapon.h"
#include "game/Control/Autopilot.h"
#include "game/Control/PilotActions.h"
#include "game/Control/EnemyController.h"
#include "game/Control/FollowFraming.h"
#include "game/Control/PatrolPath.h"
#include "game/Control/RobotController.h"
#include "game/Control/SkinSuiteController.h"
#include "game/Control/NamedLookupsCheck.h"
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
#include "game/Levels/Fader.h"
#include "game/Levels/HomeScene.h"
#include "game/Levels/SavingWrapper.h"
#include "game/Core/PeristentObjectSpawner.h"
#include "game/Pickups/ItemDropper.h"
#include "game/Pickups/Pickup.h"
#include "game/Pickups/PresetDropper.h"
#include "game/Pickups/SimpleDropper.h"
#include "game/Pickups/TriggerDropper.h"
#include "game/Saving/SaveableEntity.h"
#include "game/Saving/SaveableIdCheck.h"
#include "game/Saving/SavingSystem.h"
#include "game/Managers/GameManager.h"
#include "game/Managers/PageAutopilot.h"
#include "game/Managers/PagePilot.h"
#include "game/Managers/UIManager.h"
#include "game/Movement/Mover.h"
#include "game/Services/IronManager.h"
#include "game/Services/LocalServicePages.h"
#include "game/Services/Main.h"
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
#include "game/UI/Countdown.h"
#include "game/UI/KeyButton.h"
#include "game/UI/KeyUI.h"
#include "game/UI/LevelStatusIcon.h"
#include "game/UI/LevelText.h"
#include "game/UI/AvatarUI.h"
#include "game/UI/RotatePlayerUI.h"
#include "game/UI/SkinItem.h"
#include "game/UI/SkinPage.h"
#include "game/UI/SkinView.h"
#include "game/Localization/LangsData.h"
#include "game/Localization/LanguageText.h"
#include "game/Localization/LocalizationSprite.h"
#include "game/Localization/LocalizationText.h"
#include "game/Localization/TextKeyCheck.h"
#include "game/UI/PadUI.h"
#include "game/UI/PlanManager.h"
#include "game/UI/MainPage.h"
#include "game/UI/Test.h"
#include "game/UI/TouchCo.h"
#include "game/UI/AboutCo.h"
#include "game/UI/CaptureScreens.h"
#include "game/UI/RateUI.h"
#include "game/Rewards/Day7.h"
#include "game/Levels/AppVars.h"
#include "game/Levels/SimpleQuest.h"
#include "game/UI/UIAnimation.h"
#include "game/UI/UIEnterExtend.h"
#include "game/UI/ReviveUI.h"
#include "game/UI/StatePage.h"
#include "game/Effects/FlyToPlayerPickup.h"
#include "game/Effects/FlyToPlayerPickup2.h"
#include "game/Effects/UICurrencyCollect.h"
#include "game/Rewards/Flop.h"
#include "game/Rewards/GameOnline.h"
#include "game/Rewards/RewardBox.h"
#include "game/Rewards/Roulette.h"
#include "game/Rewards/RewardChecks.h"

namespace VantorGame {

// Each line pairs a class with its full C++ name written with dots, so Managers::GameManager goes
// in as "VantorGame.Managers.GameManager". The compiler checks the class but not the text: a
// misspelt string still builds and registers the class under the wrong name. Renaming a class
// likewise leaves its string unchanged until it is edited here. A new component needs its header
// among the includes above and a line in this function.
void RegisterComponents(engine::ComponentRegistry& registry) {
    registry.Register<Managers::GameManager>("VantorGame.Managers.GameManager");
    registry.Register<Managers::UIManager>("VantorGame.Managers.UIManager");
    registry.Register<Managers::PageAutopilot>("VantorGame.Managers.PageAutopilot");
    // No include above is named after this class, so its declaration arrives through a header with
    // another name. The same holds for ReplayPilot, ModelUI and MoneyFlyToPlayer further down;
    // check for such classes before dropping an include that seems to have no use.
    registry.Register<Managers::ReplayPagePilot>("VantorGame.Managers.ReplayPagePilot");
    registry.Register<Levels::LevelsManager>("VantorGame.Levels.LevelsManager");
    registry.Register<Levels::SavingWrapper>("VantorGame.Levels.SavingWrapper");
    registry.Register<Levels::Fader>("VantorGame.Levels.Fader");
    registry.Register<Levels::HomeScene>("VantorGame.Levels.HomeScene");
    // The spelling "Peristent" is the same in the class, the string and the header name.
    // Correcting it in the string alone would register the class under a different name without
    // any build error.
    registry.Register<Core::PeristentObjectSpawner>("VantorGame.Core.PeristentObjectSpawner");
    registry.Register<Saving::SaveableEntity>("VantorGame.Saving.SaveableEntity");
    registry.Register<Saving::SavingSystem>("VantorGame.Saving.SavingSystem");
    registry.Register<Levels::AppVars>("VantorGame.Levels.AppVars");
    registry.Register<Levels::SimpleQuest>("VantorGame.Levels.SimpleQuest");
    registry.Register<Pickups::Pickup>("VantorGame.Pickups.Pickup");
    // The text follows the namespace, not the folder: the header lies under Pickups, but the class
    // belongs to Inventories. The droppers around it are in the Pickups namespace and are named
    // accordingly.
    registry.Register<Inventories::ItemDropper>("VantorGame.Inventories.ItemDropper");
    registry.Register<Pickups::SimpleDropper>("VantorGame.Pickups.SimpleDropper");
    registry.Register<Pickups::TriggerDropper>("VantorGame.Pickups.TriggerDropper");
    registry.Register<Pickups::PresetDropper>("VantorGame.Pickups.PresetDropper");
    registry.Register<Attributes::Health>("VantorGame.Attributes.Health");
    registry.Register<Stats::BaseStats>("VantorGame.Stats.BaseStats");
    registry.Register<Control::PlayerController>("VantorGame.Control.PlayerController");
    // Autopilot and ReplayPilot are registered without any build switch, as are PageAutopilot and
    // ReplayPagePilot above, so their names are present in every build that calls this function.
    registry.Register<Control::Autopilot>("VantorGame.Control.Autopilot");
    registry.Register<Control::ReplayPilot>("VantorGame.Control.ReplayPilot");
    registry.Register<Control::EnemyController>("VantorGame.Control.EnemyController");
    registry.Register<Control::FollowFraming>("VantorGame.Control.FollowFraming");
    registry.Register<Control::PatrolPath>("VantorGame.Control.PatrolPath");
    registry.Register<Control::RobotController>("VantorGame.Control.RobotController");
    registry.Register<Combat::VisionTarget>("VantorGame.Combat.VisionTarget");
    registry.Register<Combat::EnemyVision>("VantorGame.Combat.EnemyVision");
    registry.Register<Combat::VisionCone>("VantorGame.Combat.VisionCone");
    registry.Register<Combat::VisionAlert>("VantorGame.Combat.VisionAlert");
    registry.Register<Services::TdScenes>("VantorGame.Services.TdScenes");
    registry.Register<Audios::MusicManager>("VantorGame.Audios.MusicManager");
    registry.Register<Audios::SimpleAudio>("VantorGame.Audios.SimpleAudio");
    registry.Register<Services::IronManager>("VantorGame.Services.IronManager");
    registry.Register<Services::ShowInterstitialScript>("VantorGame.Services.ShowInterstitialScript");
    registry.Register<Services::ShowRewardedVideoScript>("VantorGame.Services.ShowRewardedVideoScript");
    registry.Register<Services::LocalServicePages>("VantorGame.Services.LocalServicePages");
    registry.Register<Services::Main>("VantorGame.Services.Main");
    registry.Register<UI::PlanManager>("VantorGame.UI.PlanManager");
    registry.Register<UI::MainPage>("VantorGame.UI.MainPage");
    // Registered on the same terms as the game's pages, with no condition around it; the same goes
    // for CaptureScreens below.
    registry.Register<UI::Test>("VantorGame.UI.Test");
    registry.Register<UI::TouchCo>("VantorGame.UI.TouchCo");
    registry.Register<UI::AboutCo>("VantorGame.UI.AboutCo");
    registry.Register<UI::CaptureScreens>("VantorGame.UI.CaptureScreens");
    registry.Register<UI::RateUI>("VantorGame.UI.RateUI");
    registry.Register<Rewards::Day7>("VantorGame.Rewards.Day7");
    registry.Register<UI::UIAnimation>("VantorGame.UI.UIAnimation");
    // Declared in the same header as UIAnimation, yet it needs its own line: registering one class
    // of a header does nothing for the others in it.
    registry.Register<UI::SimpleOnEnable>("VantorGame.UI.SimpleOnEnable");
    registry.Register<UI::UIEnterExtend>("VantorGame.UI.UIEnterExtend");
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
    // Components of the Inventories namespace go here, while its item and config classes go to the
    // asset registry in RegisterAssets. The two lists take different registry types, so choose the
    // function by the kind of class, not by its namespace.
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
    registry.Register<UI::Countdown>("VantorGame.UI.Countdown");
    registry.Register<UI::ReviveUI>("VantorGame.UI.ReviveUI");
    registry.Register<UI::StatePage>("VantorGame.UI.StatePage");
    registry.Register<UI::KeyButton>("VantorGame.UI.KeyButton");
    registry.Register<UI::LevelText>("VantorGame.UI.LevelText");
    registry.Register<UI::SkinPage>("VantorGame.UI.SkinPage");
    registry.Register<UI::SkinView>("VantorGame.UI.SkinView");
    registry.Register<UI::SkinItem>("VantorGame.UI.SkinItem");
    registry.Register<UI::ModelUI>("VantorGame.UI.ModelUI");
    registry.Register<UI::AvatarUI>("VantorGame.UI.AvatarUI");
    registry.Register<UI::RotatePlayerUI>("VantorGame.UI.RotatePlayerUI");
    // These three are the components of this namespace; LangsData, from the same namespace, is an
    // asset type and is registered in RegisterAssets.
    registry.Register<Localization::LocalizationText>("VantorGame.Localization.LocalizationText");
    registry.Register<Localization::LocalizationSprite>("VantorGame.Localization.LocalizationSprite");
    registry.Register<Localization::LanguageText>("VantorGame.Localization.LanguageText");
    // Combat classes stand in two places, here and with the vision classes above, and Control is
    // split in the same way. The list is not sorted by namespace, so search the whole function
    // before adding a class, or it may be registered twice.
    registry.Register<Combat::Fighter>("VantorGame.Combat.Fighter");
    registry.Register<Combat::Weapon>("VantorGame.Combat.Weapon");
    registry.Register<Combat::Projectile>("VantorGame.Combat.Projectile");
    registry.Register<Control::SkinSuiteController>("VantorGame.Control.SkinSuiteController");
    // The 2 belongs to the class name. FlyToPlayerPickup is registered separately two lines below,
    // and neither entry stands in for the other.
    registry.Register<Effects::FlyToPlayerPickup2>("VantorGame.Effects.FlyToPlayerPickup2");
    registry.Register<Effects::MoneyFlyToPlayer>("VantorGame.Effects.MoneyFlyToPlayer");
    registry.Register<Effects::FlyToPlayerPickup>("VantorGame.Effects.FlyToPlayerPickup");
    // The one component here from outside the VantorGame namespace. Its text therefore starts with
    // "Tarnix.Shared", although its header lies in the game's Effects folder; adding the usual
    // prefix would break the naming rule the other lines follow.
    registry.Register<Tarnix::Shared::UICurrencyCollect>("Tarnix.Shared.UICurrencyCollect");
    registry.Register<Rewards::Roulette>("VantorGame.Rewards.Roulette");
    registry.Register<Rewards::RewardBox>("VantorGame.Rewards.RewardBox");
    registry.Register<Rewards::Flop>("VantorGame.Rewards.Flop");
    registry.Register<Rewards::GameOnline>("VantorGame.Rewards.GameOnline");
}

// Follows the same rule of dotted full names as the components, but fills the asset registry. The
// text is again unchecked by the compiler, so compare it with the class by eye when adding or
// renaming one.
void RegisterAssets(engine::AssetRegistry& registry) {
    // No include above is named after Progression; the same is true of CurrencyItem and KeyItem
    // below. Their declarations come through other headers in the list.
    registry.Register<Stats::Progression>("VantorGame.Stats.Progression");
    registry.Register<Inventories::InventoryItem>("VantorGame.Inventories.InventoryItem");
    registry.Register<Inventories::EquipableItem>("VantorGame.Inventories.EquipableItem");
    // This is the asset class; Combat::Weapon is a separate class in the component registry.
    // SkinSuiteConfig and the SkinSuite component are divided in the same way.
    registry.Register<Inventories::WeaponConfig>("VantorGame.Inventories.WeaponConfig");
    registry.Register<Inventories::SkinSuiteConfig>("VantorGame.Inventories.SkinSuiteConfig");
    registry.Register<Inventories::CurrencyItem>("VantorGame.Inventories.CurrencyItem");
    registry.Register<Inventories::KeyItem>("VantorGame.Inventories.KeyItem");
    registry.Register<Localization::LangsData>("VantorGame.Localization.LangsData");
}

// Builds the set anew on every call and keeps no copy, so a caller may change the returned lists
// without affecting a later call. Adding a check takes its header above and one push_back into the
// list that fits what it examines.
engine::ValidationChecks DataChecks() {
    engine::ValidationChecks checks;
    // A bare function name stores the function without calling it, so filling the lists does not
    // run these checks.
    checks.objects.push_back(Attributes::CheckStatRows);
    checks.objects.push_back(Audios::CheckClipNames);
    checks.objects.push_back(Combat::CheckVisionValues);
    checks.objects.push_back(Levels::CheckLevelTables);
    checks.objects.push_back(Localization::CheckTextKeys);
    checks.objects.push_back(Rewards::CheckRewardPages);
    // This one is called, unlike the plain names above: the function makes the check and its
    // result is stored. Without the parentheses the list would be given the maker instead of the
    // check. It is also the sole entry in the assets list.
    checks.assets.push_back(Inventories::MakeItemIdCheck());
    // Also made by a call, but stored with the object checks. Because the maker runs on each
    // DataChecks call, every returned set gets the result of its own call.
    checks.objects.push_back(Saving::MakeSaveableIdCheck());
    checks.objects.push_back(Control::CheckNamedLookups);
    // Goes to the scenes list, while CheckNamedLookups from the same namespace goes to objects;
    // the list, not the namespace, sets what a check is applied to.
    checks.scenes.push_back(Control::CheckCameraShakeRig);
    return checks;
}

// The one call needed to fill both registries. It adds to whatever they already hold and does not
// clear them first, so call it once for a given pair; a second call would register every name
// again.
void RegisterAll(engine::ComponentRegistry& components, engine::AssetRegistry& assets) {
    // The engine function receives both registries because it adds to each of them, whereas the
    // game's types are split over the two calls below.
    engine::RegisterEngineTypes(components, assets);
    RegisterComponents(components);
    RegisterAssets(assets);
}

}  // namespace VantorGame
