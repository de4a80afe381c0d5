#pragma once
// The level scene's 2D interface: which page shows (main page, play page, branch
// choice, revive offer, level won and failed, shop), driven by the page state machine on
// the same object whose graph is authored in data. It answers the game flow's start, win
// and fail, opens the reward pop-ups, plays the interface sounds and music, and spawns the
// short-lived screen texts (money and tip bubbles, the aim marker, the branch buttons).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/StateContract.h"
#include "game/Shared/PerRun.h"
#include "engine/core/StateMachine.h"
#include "game/Shared/IUIPort.h"

namespace engine {
class Button;
class GameObject;
class Prefab;
class Sequence;
class Text;
class Transform;
}  // namespace engine

namespace VantorGame::UI {
class AvatarUI;
class SkinPage;
}

namespace VantorGame::Inventories {
class EquipableItem;
class WeaponConfig;
}  // namespace VantorGame::Inventories

namespace VantorGame::UI {
class ReviveUI;
class PlanManager;
class RateUI;
}

namespace Tarnix::Shared {
class UICurrencyCollect;
}

namespace VantorGame::Levels {
class SimpleQuest;
}

namespace VantorGame::Managers {

/// The page machine's state ids and triggers, shared with the authored graph.
struct UIStates {
    static constexpr const char* Default = "默认";
    static constexpr const char* MainPage = "主界面";
    static constexpr const char* LevelStart = "关卡开始";
    static constexpr const char* GameContinue = "游戏继续";
    static constexpr const char* BranchPage = "分支界面";
    static constexpr const char* RevivePage = "复活界面";
    static constexpr const char* LevelWin = "关卡胜利";
    static constexpr const char* LevelFail = "关卡失败";
    static constexpr const char* GameShop = "游戏商店";
    /// The boss alert; its page is shown by the state itself.
    static constexpr const char* BossAlert = "首领警报";
};
struct UITriggers {
    static constexpr const char* MainPage = "MainPage";
    static constexpr const char* ShopPage = "ShopPage";
    static constexpr const char* RevivePage = "RevivePage";
    static constexpr const char* Resume = "Resume";
    static constexpr const char* LevelStart = "LevelStart";
    static constexpr const char* BossAlert = "BossAlert";
    static constexpr const char* LevelWin = "LevelWin";
    static constexpr const char* LevelFail = "LevelFail";
    static constexpr const char* BranchPage = "BranchPage";
    /// On the weapon offer panel's own machine.
    static constexpr const char* HasWeapon = "HasWeapon";
    static constexpr const char* NoWeapon = "NoWeapon";
};

class UIManager : public engine::Component, public Shared::IUIPort {
public:
    /// Parent of the bubble texts.
    engine::Ref<engine::Transform> mainUI;
    engine::Ref<engine::Transform> mainPage;
    /// In-level page root (the HUD); also parent of the aim marker.
    engine::Ref<engine::Transform> gamePage;
    engine::Ref<engine::Transform> shopPage;
    /// The skin shop on the shop page: shown on entering "游戏商店", hidden on every entry.
    engine::Ref<UI::SkinPage> skinPage;
    engine::Ref<engine::Transform> levelFailPage;
    /// Parent of the branch buttons and of the pointing hand.
    engine::Ref<engine::Transform> branchPage;
    /// The money balance; also where collected money flies to.
    engine::Ref<engine::Transform> moneyIcon;
    engine::Ref<engine::Transform> keyIcon;
    std::shared_ptr<engine::Prefab> bubbleMoneyPrefab;
    std::shared_ptr<engine::Prefab> bubbleTipsPrefab;
    std::shared_ptr<engine::Prefab> btnBranchPrefab;
    std::shared_ptr<engine::Prefab> branchHandPrefab;
    /// The skin offer's preview; when unset, the shop's own preview.
    engine::Ref<UI::AvatarUI> aUI;
    /// Share button of the result pages; hidden when the share pop-up opens.
    engine::Ref<engine::Button> btnShare;
    engine::Ref<UI::ReviveUI> reviveUI;
    /// The rating and share pop-up.
    engine::Ref<UI::RateUI> rateUI;
    /// Weapon granted by StartGameWithPowerWeapon.
    std::shared_ptr<Inventories::WeaponConfig> adWeaponConfig;
    /// The player accepted the revive (after the rewarded video).
    engine::Event<> OnRevive;
    /// The player declined the revive or its time ran out.
    engine::Event<> OnGiveUp;
    engine::Ref<engine::StateMachine> fsm;
    /// False after leaving the shop or the branch page, true after leaving any other state.
    bool isExitFromGameOver = false;
    /// State machine of the failed page's weapon offer ("HasWeapon" / "NoWeapon").
    engine::Ref<engine::StateMachine> gunUISTM;
    engine::Ref<engine::Text> gunDetailText;
    engine::Ref<engine::Text> gunLevelText;
    /// The weapon offered on the failed page.
    std::shared_ptr<Inventories::EquipableItem> giftGunItem;
    /// The offered weapon's preview model.
    engine::Ref<engine::GameObject> currentAvatarUI;
    /// Where the preview model stands (its preview camera looks at it); the scene root
    /// when unset.
    engine::Ref<engine::Transform> avatarStage;
    std::shared_ptr<engine::Prefab> aimIconPrefab;
    /// The one live aim marker, or none.
    engine::Ref<engine::GameObject> aimIconObj;
    /// The coin burst that flies money won on a page to the balance.
    engine::Ref<Tarnix::Shared::UICurrencyCollect> goodsCollect;
    /// The quest list of the daily offers (it lives with the app-wide flags); found at
    /// creation, looked up again when it was not there yet.
    engine::Ref<Levels::SimpleQuest> quest;

    /// 1 when the run starts; one less at every level won or failed; never reset.
    static Shared::PerRun<int32_t> CurrentLevelPlayCount;

    UIManager();
    ~UIManager() override;
    /// The current scene's manager, or null.
    static UIManager* Instance();
    /// What the manager relies on in its page graph; where the boss alert leads, and what
    /// else the graph allows, is the interface's own choice.
    static const engine::StateContract& Contract();

    void Reflect(engine::Reflector& r) override;
    void Awake() override;
    void Start() override;
    bool WantsUpdates() const override { return false; }

    // ---- page and level commands ----
    void OpenMainPage() override;
    void OpenShopPage() override;
    /// The revive page with its countdown; the game flow calls it on a death or capture.
    void ShowReviveUI();
    /// Back to the play page after a revive.
    void ResumeGame();
    /// The scene flow's next level; nothing when the scene has none.
    void NextLevel();
    /// The scene flow's reload of this level; nothing when the scene has none.
    void ReloadLevel();
    /// The main page's start: asks the game flow to start the level.
    void StartLevel();
    /// The main page's own start: nothing while a reward pop-up covers the page.
    void StartLevelFromPage();
    /// The boss alert's continue: on to the level start.
    void CloseBossAlert();
    /// A rewarded video for the power weapon, then the level starts with it equipped.
    void StartGameWithPowerWeapon() override;
    /// The failed page's weapon offer: a rewarded video, then the weapon, then a reload.
    void AddGunItemToPlayer();
    void OnButtonRateGameClick();

    // ---- game flow handlers ----
    void OnGameStartHandler();
    void OnGameWinHandler();
    void OnGameFailHandler();

    // ---- page machine ----
    void OnEnterState(const engine::State& s);
    void OnExitState(const engine::State& s);
    /// At least one level has ended since the app started and the state just left was
    /// neither the shop nor the branch page.
    bool IsExitFromLevelOverNotFirstLoad() const;
    /// Hides every page.
    void UpdateAllUIView();
    /// The quest list, or null when the run has none.
    Levels::SimpleQuest* Quest();
    /// Removes the pending quest node `reference`; false when there was none.
    bool TakeQuest(const char* reference);

    // ---- branch choice ----
    /// One button per world position in `poses`, at its screen point, and the pointing
    /// hand moving between the first two; `action` gets the chosen index.
    void ShowBranchPageAt(std::function<void(int32_t)> action, std::vector<engine::Vector3> poses) override;
    /// Hands over the open choice's answer once, for a player answering without a button.
    std::function<void(int32_t)> TakeBranchAction() override;
    /// The open branch choice: whom to tell, and where its buttons went.
    std::function<void(int32_t)> branchAction;
    std::vector<engine::Vector3> branchPoses;
    /// The pointing hand of the open branch page, or null.
    engine::GameObject* BranchHand() const { return branchHand.Get(); }

    // ---- sound and music ----
    // Thin wrappers over the MusicManager; every name is a clip name below "Audios/".
    void PlayBtnSound() override;
    void PlaySound(const std::string& sName) override;
    /// volume and pitch are accepted and ignored.
    void PlaySound(const std::string& sName, float volume, float pitch);
    void PlayMusic(const std::string& sName) override;
    void PlayMusic(const std::string& sName, bool isLoop);
    /// The boss music on a boss level, else the level music; looping.
    void PlayGameMusic() override;
    void Play3dSound(const std::string& sName, const engine::Vector3& pos) override;
    /// The music last asked for (the music player may not be there yet).
    const std::string& CurrentMusic() const { return currentMusic; }

    // ---- screen texts ----
    void ShowMoneyBubbleTextAt(engine::Vector3 worldPos, const std::string& text = "") override;
    void ShowTipsBubbleTextAt(engine::Vector3 worldPos, const std::string& text = "") override;
    void ShowTipsBubbleTextAtCenter(const std::string& text = "") override;
    engine::GameObject* ShowBubbleTextAt(const std::shared_ptr<engine::Prefab>& prefab, const engine::Vector3& worldPos,
                                         const std::string& text = "");
    engine::GameObject* ShowBubbleTextAtCenter(const std::shared_ptr<engine::Prefab>& prefab,
                                               const std::string& text = "");
    /// Replaces the aim marker: a new one one world unit above `target` on screen.
    void ShowAimIconAt(engine::Transform* target) override;
    /// Money won: coins fly to the balance, the purse is credited and the money sound plays.
    void ShowAddMoneyEffect(int32_t money) override;
    /// A reward pop-up (wheel, reward box, card flop, online reward dialog) is open.
    bool PopupOpen() const;
    /// The scene's pop-up holder, or null.
    UI::PlanManager* Popups() const;

    // ---- pop-up entry points ----
    void ShowSignIn() override;
    void ShowLotter() override;
    void ShowLotter(std::function<void()> callBack);
    void ShowLotter2(std::function<void()> action = nullptr);
    void ShowFlopBox();
    void ShowFlopBox(std::function<void()> callBack);
    void ShowOnlineUI();
    void ShowShareUI();
    void ShowShareUI(std::function<void()> action);
    void ShowRateUI(std::function<void()> action);
    void ShowSkinSuiteUI(std::function<void(bool)> action = nullptr) override;
    void ActivateSkinByName(const std::string& sName) override;
    /// The scene's skin shop (`skinPage`, else the first one, shown or not), or null.
    UI::SkinPage* Shop() const;
    void ShowShareQuest();
    void ShowLevelStart();

    // ---- level results ----
    void CallLevelWin();
    /// Every offerable pistol is in the inventory.
    bool HasAllWeapon();
    /// Fills and shows the failed page with its weapon offer.
    void UpdateFailPage();
    /// The weapons the failed page considers, in offer order.
    static std::vector<std::shared_ptr<Inventories::WeaponConfig>> WeaponCatalogue();

private:
    void OnBranchButton(engine::Button* pressed);
    void RunLevelFail();
    void ForwardRevive();
    void ForwardGiveUp();
    void SetActive(const engine::Ref<engine::Transform>& t, bool active);
    engine::Routine MainPageNextFrame();

    engine::Ref<engine::GameObject> branchHand;
    std::shared_ptr<engine::Sequence> branchHandTween;
    std::string currentMusic;
    bool subscribed = false;
};

}  // namespace VantorGame::Managers
