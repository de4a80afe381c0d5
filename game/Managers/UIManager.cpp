/*
 * Runs the game's pages from a state machine: page commands and GameManager events fire triggers,
 * and OnEnterState clears the view, then shows what the new state needs. Winning, failing and
 * coming back to the main page lead into pop-ups, each given a callback that pays the prize or
 * moves on to the next level. Those callbacks hold an engine::Ref to the manager and test it,
 * since they may run after the manager is gone. Awake publishes the instance and finds the machine
 * before Start subscribes to the game events. The static play count outlives a single manager and
 * tells a first load from a return after a finished level.
 */
#include "game/Managers/UIManager.h"

#include <algorithm>
#include <sstream>

#include "game/Audios/AudioClips.h"
#include "game/Localization/LocalizationManager.h"
#include "game/Audios/MusicManager.h"
#include "game/Inventories/EquipLocation.h"
#include "game/Inventories/EquipableItem.h"
#include "game/Inventories/Equipment.h"
#include "game/Inventories/Inventory.h"
#include "game/Inventories/Purse.h"
#include "game/Inventories/SkinSuiteConfig.h"
#include "game/Inventories/WeaponConfig.h"
#include "game/Levels/LevelsManager.h"
#include "game/Levels/SimpleQuest.h"
#include "game/Levels/SavingWrapper.h"
#include "game/Managers/GameManager.h"
#include "game/Effects/UICurrencyCollect.h"
#include "game/Levels/AppVars.h"
#include "game/Rewards/Flop.h"
#include "game/Rewards/GameOnline.h"
#include "game/Rewards/RewardBox.h"
#include "game/Rewards/Roulette.h"
#include "game/UI/AimIcon.h"
#include "game/UI/PlanManager.h"
#include "game/UI/RateUI.h"
#include "game/UI/AvatarUI.h"
#include "game/UI/RotatePlayerUI.h"
#include "game/UI/UIEnterExtend.h"
#include "game/UI/ReviveUI.h"
#include "game/UI/CaptureScreens.h"
#include "game/Rewards/Day7.h"
#include "game/Services/IronManager.h"
#include "game/UI/SkinPage.h"
#include "game/Utils/GameUtils.h"
#include "game/Shared/SingleInstance.h"
#include "game/Core/Const.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Routine.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/data/Prefab.h"
#include "engine/data/Resources.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Text.h"

namespace VantorGame::Managers {
using Instances = Tarnix::Shared::SingleInstance<UIManager>;

namespace {

// Used both as the length of the rise and as the delay before the bubble is destroyed, so the
// bubble goes just as its movement ends.
constexpr float kBubbleLife = 1.0f;
/// Money paid for the daily share.
constexpr int32_t kShareReward = 1000;
/// How far a bubble rises in its life, in screen pixels of the reference height.
constexpr float kBubbleRise = 90.0f;
/// The pointing hand: rest, glide, rest, glide back.
constexpr float kHandRest = 1.0f;
// With both constants at 1, one loop of the hand takes 1 + 1 + 1 + 1 = 4.
constexpr float kHandGlide = 1.0f;

/// Places a freshly made widget at a screen point. A rect transform places itself from
/// its anchored position when it wakes, so this runs after the copy woke.
void PlaceAt(engine::GameObject* go, const engine::Vector2& screen) {
    if (auto* rt = go->GetComponent<engine::RectTransform>()) rt->SetPosition({screen, 0});
    else go->transform()->SetPosition({screen, 0});
}

// Returns null without a prefab, or when the instantiation gives nothing, so callers test the
// result before using it. The point is passed to Instantiate and then set again by PlaceAt,
// because a rect may have moved itself while waking.
engine::GameObject* MakeAt(const std::shared_ptr<engine::Prefab>& prefab, const engine::Vector2& screen,
                           engine::Transform* parent) {
    if (!prefab) return nullptr;
    auto* go = prefab->Instantiate(*engine::Engine::Current(), engine::Vector3(screen, 0),
                                   engine::Quaternion(1, 0, 0, 0), parent);
    if (go) PlaceAt(go, screen);
    return go;
}

// Passes no camera to the conversion. The branch buttons, the aim icon and the bubbles placed at a
// world position all go through here, so they agree on where a world point lies on screen.
engine::Vector2 ScreenPointOf(const engine::Vector3& world) {
    return engine::RectTransformUtility::WorldToScreenPoint(nullptr, world);
}

/// A float in its shortest default decimal form ("15", "12.5").
std::string FloatText(float v) {
    // The stream's default precision is six significant digits and trailing zeros are dropped:
    // 15.0f gives "15" and 12.5f gives "12.5", where std::to_string would give "15.000000".
    std::ostringstream out;
    out << v;
    return out.str();
}

// Matches the word anywhere in the name, case included, so the starting weapon belongs to the line
// too. Callers that must leave it out also ask IsStartingWeapon, which compares the whole name:
// "Pistol 10" is not a starting weapon.
bool IsOfferLine(const std::string& name) { return name.find("Pistol") != std::string::npos; }
bool IsStartingWeapon(const std::string& name) { return name == "Pistol 1"; }

Inventories::Inventory* SceneInventory() {
    // The spy's own inventory first; any other in the scene as the catalogue says.
    auto* eng = engine::Engine::Current();
    // A tagged object without an Inventory component falls through to the scene-wide search below.
    // The result is null when the scene has no inventory at all, and callers have to allow for
    // that.
    if (auto* spy = eng->FindWithTag(VantorGame::Core::Const::PlayerTag))
        if (auto* inv = spy->GetComponent<Inventories::Inventory>()) return inv;
    return eng->FindObjectOfType<Inventories::Inventory>();
}

}  // namespace

// Starts at 1 and drops by one on each entry to LevelWin or LevelFail. It is 0 after the first
// finished level, which is what IsExitFromLevelOverNotFirstLoad tests with "< 1".
Shared::PerRun<int32_t> UIManager::CurrentLevelPlayCount{1};

UIManager::UIManager() = default;
UIManager::~UIManager() = default;

UIManager* UIManager::Instance() { return Instances::Get(); }

}  // namespace VantorGame::Managers

namespace VantorGame::Shared {
// Gives code that knows only the port the same object that Awake published, so there is no second
// instance to keep in step.
IUIPort* IUIPort::Instance() { return Managers::UIManager::Instance(); }
}  // namespace VantorGame::Shared

namespace VantorGame::Managers {

// Declares the states, triggers and steps that the code below relies on. A handler that fires a
// trigger counts on a step for it: LevelFail, for instance, is listed here only from RevivePage,
// and LevelStart only from MainPage and BranchPage. Change this table together with OnEnterState,
// which has a branch for each state.
const engine::StateContract& UIManager::Contract() {
    using S = UIStates;
    using T = UITriggers;
    // Built once, on the first call, and kept for the life of the program, so the reference
    // returned stays valid.
    static const engine::StateContract contract{
        .entry = S::Default,
        .states = {S::Default, S::MainPage, S::LevelStart, S::GameContinue, S::BranchPage, S::RevivePage, S::LevelWin,
                   S::LevelFail, S::GameShop},
        .triggers = {T::MainPage, T::ShopPage, T::RevivePage, T::Resume, T::LevelStart, T::BossAlert, T::LevelWin,
                     T::LevelFail, T::BranchPage},
        .steps = {{S::Default, T::MainPage, S::MainPage},
                  {S::MainPage, T::LevelStart, S::LevelStart},
                  {S::MainPage, T::ShopPage, S::GameShop},
                  {S::GameShop, T::MainPage, S::MainPage},
                  {S::BranchPage, T::LevelStart, S::LevelStart},
                  {"", T::BranchPage, S::BranchPage},
                  {"", T::RevivePage, S::RevivePage},
                  {S::RevivePage, T::Resume, S::GameContinue},
                  {S::RevivePage, T::LevelFail, S::LevelFail},
                  {"", T::LevelWin, S::LevelWin}},
    };
    return contract;
}

// Binds members to the names by which they are reached from outside the code. The strings are the
// link, so renaming a member here without its string keeps existing data working, while changing
// the string cuts it off.
void UIManager::Reflect(engine::Reflector& r) {
    r.MachineContract(Contract());
    r.Field("mainUI", mainUI);
    r.Field("mainPage", mainPage);
    r.Field("gamePage", gamePage);
    r.Field("shopPage", shopPage);
    r.Field("skinPage", skinPage);
    r.Field("levelFailPage", levelFailPage);
    r.Field("branchPage", branchPage);
    r.Field("moneyIcon", moneyIcon);
    r.Field("keyIcon", keyIcon);
    r.Field("bubbleMoneyPrefab", bubbleMoneyPrefab);
    r.Field("bubbleTipsPrefab", bubbleTipsPrefab);
    r.Field("btnBranchPrefab", btnBranchPrefab);
    r.Field("branchHandPrefab", branchHandPrefab);
    r.Field("aUI", aUI);
    r.Field("btnShare", btnShare);
    r.Field("reviveUI", reviveUI);
    r.Field("adWeaponConfig", adWeaponConfig);
    r.Field("OnRevive", OnRevive);
    r.Field("OnGiveUp", OnGiveUp);
    r.Field("gunUISTM", gunUISTM);
    r.Field("gunDetailText", gunDetailText);
    r.Field("gunLevelText", gunLevelText);
    r.Field("avatarStage", avatarStage);
    r.Field("aimIconPrefab", aimIconPrefab);
    r.Field("goodsCollect", goodsCollect);
    r.Field("rateUI", rateUI);
    r.Method("OpenMainPage", &UIManager::OpenMainPage);
    r.Method("OpenShopPage", &UIManager::OpenShopPage);
    r.Method("ShowReviveUI", &UIManager::ShowReviveUI);
    r.Method("ResumeGame", &UIManager::ResumeGame);
    r.Method("NextLevel", &UIManager::NextLevel);
    r.Method("ReloadLevel", &UIManager::ReloadLevel);
    r.Method("StartLevel", &UIManager::StartLevel);
    r.Method("StartLevelFromPage", &UIManager::StartLevelFromPage);
    r.Method("CloseBossAlert", &UIManager::CloseBossAlert);
    r.Method("StartGameWithPowerWeapon", &UIManager::StartGameWithPowerWeapon);
    r.Method("AddGunItemToPlayer", &UIManager::AddGunItemToPlayer);
    r.Method("OnButtonRateGameClick", &UIManager::OnButtonRateGameClick);
    r.Method("PlayBtnSound", &UIManager::PlayBtnSound);
    // PlaySound and PlayMusic are overloaded, so the cast picks the version taking one string; a
    // bare member pointer would be ambiguous.
    r.Method("PlaySound", static_cast<void (UIManager::*)(const std::string&)>(&UIManager::PlaySound));
    r.Method("PlayMusic", static_cast<void (UIManager::*)(const std::string&)>(&UIManager::PlayMusic));
    r.Method("PlayGameMusic", &UIManager::PlayGameMusic);
    r.Method("ShowTipsBubbleTextAtCenter", &UIManager::ShowTipsBubbleTextAtCenter);
    r.Method("ShowSignIn", &UIManager::ShowSignIn);
    r.Method("ShowOnlineUI", &UIManager::ShowOnlineUI);
    r.Method("ShowShareQuest", &UIManager::ShowShareQuest);
    r.Method("ShowLevelStart", &UIManager::ShowLevelStart);
}

void UIManager::Awake() {
    // Published before anything else, so code that asks for Instance() during the rest of this
    // method already finds the manager.
    Instances::Publish(this);
    fsm = engine::Ref<engine::StateMachine>(GetComponent<engine::StateMachine>());
    quest = engine::Ref<Levels::SimpleQuest>(engine::Engine::Current()->FindObjectOfType<Levels::SimpleQuest>());
    if (fsm) {
        // Connected in Awake so that the listeners are in place early: the entry into Default is
        // what starts the main page, through MainPageNextFrame.
        fsm->onEnter.AddListener(this, &UIManager::OnEnterState);
        fsm->onExit.AddListener(this, &UIManager::OnExitState);
    }
    // Every button below the interface clicks once, however the page was authored; the
    // pop-ups that play their own click are left to it.
    const auto holders = gameObject()->GetComponentsInChildren<UI::PlanManager>(true);
    // The true argument takes in buttons on pages that are hidden now; without it they would stay
    // silent when their page opens later. Buttons created afterwards are not covered, so
    // ShowBranchPageAt wires its own.
    for (engine::Button* button : gameObject()->GetComponentsInChildren<engine::Button>(true)) {
        if (std::any_of(holders.begin(), holders.end(), [button](UI::PlanManager* h) { return h->PlaysOwnClick(button); }))
            continue;
        // Removing first keeps a single registration, so a button that already has this listener
        // doesn't click twice.
        button->onClick.RemoveListener(this, &UIManager::PlayBtnSound);
        button->onClick.AddListener(this, &UIManager::PlayBtnSound);
    }
}

void UIManager::Start() {
    // The flag makes a repeated call harmless, as a second subscription would run each handler
    // twice. It is set only once a GameManager was found, so a call that came too early can be
    // repeated.
    if (subscribed) return;
    auto* gm = GameManager::Instance();
    if (!gm) return;
    subscribed = true;
    gm->OnGameStart.AddListener(this, &UIManager::OnGameStartHandler);
    gm->OnGameWin.AddListener(this, &UIManager::OnGameWinHandler);
    gm->OnGameFail.AddListener(this, &UIManager::OnGameFailHandler);
}

// ---- page and level commands ----

void UIManager::OpenMainPage() {
    // Page commands only fire a trigger. Whether the page changes is up to the machine's current
    // state, and the showing and hiding happens in OnEnterState.
    if (fsm) fsm->Fire(UITriggers::MainPage);
}

void UIManager::OpenShopPage() {
    if (fsm) fsm->Fire(UITriggers::ShopPage);
}

void UIManager::ShowReviveUI() {
    if (fsm) fsm->Fire(UITriggers::RevivePage);
}

void UIManager::ResumeGame() {
    if (fsm) fsm->Fire(UITriggers::Resume);
}

void UIManager::NextLevel() {
    // The wrapper is looked up on each call instead of being cached, and without one in the scene
    // the call does nothing. The same holds for ReloadLevel.
    if (auto* wrapper = engine::Engine::Current()->FindObjectOfType<Levels::SavingWrapper>()) wrapper->NextLevel();
}

void UIManager::ReloadLevel() {
    if (auto* wrapper = engine::Engine::Current()->FindObjectOfType<Levels::SavingWrapper>()) wrapper->ReloadLevel();
}

void UIManager::StartLevelFromPage() {
    // The page's start (a tap, or the space bar, which reaches the page's button even
    // under a pop-up) waits until the pop-up over it is answered.
    if (PopupOpen()) return;
    StartLevel();
}

void UIManager::StartLevel() {
    // Does nothing when the level is already running, so a second tap cannot start it twice. The
    // page itself changes later, in OnGameStartHandler.
    if (auto* gm = GameManager::Instance(); gm && !gm->IsGameStart()) gm->StartGame();
}

void UIManager::CloseBossAlert() {
    // Fires the trigger that OnGameStartHandler held back for a boss level. Entering LevelStart
    // also resumes the game that was paused for the alert.
    if (fsm) fsm->Fire(UITriggers::LevelStart);
}

void UIManager::StartGameWithPowerWeapon() {
    // The video finishes at some later time, possibly after this manager was destroyed. The Ref
    // then gives null and the callback stops, where a captured raw pointer would dangle.
    engine::Ref<UIManager> self(this);
    Utils::GameUtils::ADHelper::ShowVideo([self] {
        UIManager* ui = self.Get();
        if (!ui) return;
        if (auto* spy = engine::Engine::Current()->FindWithTag(VantorGame::Core::Const::PlayerTag))
            if (auto* equipment = spy->GetComponent<Inventories::Equipment>(); equipment && ui->adWeaponConfig)
                equipment->AddItem(Inventories::EquipLocation::Weapon, ui->adWeaponConfig);
        // Stands outside the weapon checks: a missing player, equipment or configured weapon costs
        // the player the weapon but not the start.
        if (auto* gm = GameManager::Instance()) gm->StartGame();
    });
}

void UIManager::AddGunItemToPlayer() {
    engine::Ref<UIManager> self(this);
    Utils::GameUtils::ADHelper::ShowVideo([self] {
        UIManager* ui = self.Get();
        if (!ui) return;
        // giftGunItem is what UpdateFailPage last offered, and it is empty when that page had
        // nothing to offer. The weapon goes into the inventory and is also equipped, so the player
        // owns it and holds it.
        if (ui->giftGunItem) {
            if (auto* inv = SceneInventory()) inv->AddToFirstEmptySlot(ui->giftGunItem, 1);
            if (auto* spy = engine::Engine::Current()->FindWithTag(VantorGame::Core::Const::PlayerTag))
                if (auto* equipment = spy->GetComponent<Inventories::Equipment>())
                    equipment->AddItem(Inventories::EquipLocation::Weapon, ui->giftGunItem);
        }
        // Comes after the weapon was handed over, because the reload leaves this level behind. It
        // also runs when there was no gift, so the player always gets off the fail page.
        ui->ReloadLevel();
    });
}

void UIManager::OnButtonRateGameClick() {
    engine::Log::Info("调用评价");
    if (auto* iron = Services::IronManager::Instance()) iron->appraise_URL(true);
}

// ---- game flow handlers ----

void UIManager::OnGameStartHandler() {
    // The instance is tested before the static call, so a scene without a levels manager counts as
    // an ordinary level. For a boss the game is paused before the alert is announced, and it stays
    // so until CloseBossAlert leads into LevelStart.
    if (Levels::LevelsManager::Instance() && Levels::LevelsManager::IsBossLevel()) {
        if (auto* gm = GameManager::Instance()) gm->GamePause();
        if (fsm) fsm->Fire(UITriggers::BossAlert);
        return;
    }
    if (fsm) fsm->Fire(UITriggers::LevelStart);
}

void UIManager::OnGameWinHandler() {
    if (fsm) fsm->Fire(UITriggers::LevelWin);
}

void UIManager::OnGameFailHandler() {
    if (fsm) fsm->Fire(UITriggers::LevelFail);
}

// ---- page machine ----

void UIManager::OnExitState(const engine::State& s) {
    engine::Log::Info(gameObject()->name + " 退出状态：" + s.id);
    // Despite its name, the flag is true after leaving any state but the shop and the branch page,
    // Default included. Coming back from the shop to the main page therefore sets it to false, and
    // the sign-in and the reward box are not opened again.
    isExitFromGameOver = !(s.id == UIStates::GameShop || s.id == UIStates::BranchPage);
}

bool UIManager::IsExitFromLevelOverNotFirstLoad() const {
    // Both parts are needed. On the first load the step from Default to MainPage sets the flag,
    // but the count is still 1, so the answer is false. After one finished level the count is 0
    // and the same step answers true, while a return from the shop answers false through the flag.
    return isExitFromGameOver && CurrentLevelPlayCount < 1;
}

Levels::SimpleQuest* UIManager::Quest() {
    // Looked up again whenever the reference is empty, which covers a list that did not exist yet
    // in Awake or has since been destroyed. May still return null.
    if (!quest.Get())
        quest = engine::Ref<Levels::SimpleQuest>(engine::Engine::Current()->FindObjectOfType<Levels::SimpleQuest>());
    return quest.Get();
}

bool UIManager::TakeQuest(const char* reference) {
    Levels::SimpleQuest* list = Quest();
    // Asking also takes the node off the list, so call it only when the matching pop-up is about
    // to open. Without a list the answer is false.
    return list && list->TakeQuestNode(reference);
}

void UIManager::SetActive(const engine::Ref<engine::Transform>& t, bool active) {
    // An unassigned or destroyed page is skipped, which lets a scene leave out pages it does not
    // use.
    if (auto* tr = t.Get()) tr->gameObject()->SetActive(active);
}

void UIManager::UpdateAllUIView() {
    // Gives each state a blank view, so the branches in OnEnterState only switch things on. A new
    // page has to be hidden here as well, or it stays visible under the next one.
    SetActive(mainPage, false);
    SetActive(gamePage, false);
    SetActive(levelFailPage, false);
    SetActive(branchPage, false);
    if (auto* revive = reviveUI.Get()) revive->gameObject()->SetActive(false);
    SetActive(moneyIcon, false);
    SetActive(keyIcon, false);
    // The shop's object stays active (its counters are saved with the level): its page hides.
    if (auto* shop = skinPage.Get()) shop->Hide();
    // The online reward belongs to the main page and counts only while it shows.
    if (auto* popups = Popups())
        if (auto* online = popups->_GameOnline.Get()) online->gameObject()->SetActive(false);
}

UI::PlanManager* UIManager::Popups() const {
    // The published holder comes first; failing that, the children are searched with hidden ones
    // included, so a holder that is switched off is still found.
    if (auto* holder = UI::PlanManager::Instance()) return holder;
    return gameObject()->GetComponentInChildren<UI::PlanManager>(true);
}

bool UIManager::PopupOpen() const {
    UI::PlanManager* p = Popups();
    if (!p) return false;
    // Tests the whole chain of parents: a pop-up that is active itself but sits under a hidden
    // parent does not count as open.
    auto open = [](const engine::Component* c) { return c && c->gameObject()->activeInHierarchy(); };
    if (open(p->_Roulette.Get()) || open(p->_RewardBox.Get()) || open(p->_Flop.Get())) return true;
    // The online reward is judged by its dialog and not by its own object. That object belongs to
    // the main page, and counting it as a pop-up would block StartLevelFromPage.
    if (auto* online = p->_GameOnline.Get())
        if (auto* dialog = online->_RewardDelog.Get(); dialog && dialog->activeInHierarchy()) return true;
    return false;
}

engine::Routine UIManager::MainPageNextFrame() {
    // Waits so that the entry into Default is finished before the next trigger is fired; firing
    // straight from the onEnter handler would start one transition inside another.
    co_await engine::EndOfFrame{};
    OpenMainPage();
}

void UIManager::OnEnterState(const engine::State& s) {
    engine::Log::Info(gameObject()->name + " 进入状态：" + s.id);
    // Must come before the branches below, because it would hide whatever they had just shown.
    UpdateAllUIView();
    const std::string& id = s.id;
    if (id == UIStates::Default) {
        StartCoroutine(MainPageNextFrame());
    } else if (id == UIStates::MainPage) {
        PlayMusic(Audios::Clips::kLevelMusic, true);
        if (auto* popups = Popups())
            if (auto* online = popups->_GameOnline.Get()) {
                // The reward can be collected long after this state was entered, so the callback
                // looks the manager up through a Ref.
                engine::Ref<UIManager> self(this);
                online->Show([self](int32_t gold, engine::Transform*) {
                    engine::Log::Info("获得金币:" + std::to_string(gold));
                    if (auto* ui = self.Get()) ui->ShowAddMoneyEffect(gold);
                });
            }
        // Only on a return from a finished level, not on the first load or after the shop. The
        // sign-in depends on its quest node, while the reward box is opened each time this
        // condition holds.
        if (IsExitFromLevelOverNotFirstLoad()) {
            engine::Log::Info("从关卡失败/成功退出到界面。");
            if (TakeQuest(Levels::QuestRefs::kSignIn)) {
                engine::Log::Info("每日签到激活");
                ShowSignIn();
            }
            ShowLotter2();
        }
        SetActive(mainPage, true);
        SetActive(moneyIcon, true);
    } else if (id == UIStates::LevelStart) {
        // Lifts the pause left by a boss alert. It has to come before ShowSkinSuiteUI, which may
        // pause the game again for its offer; resuming afterwards would let the level run behind
        // the pop-up.
        if (auto* gm = GameManager::Instance()) gm->GameResume();
        // The first level starts directly; later ones show a skin offer first. With the count at
        // 0, arriving from MainPage brings the offer, while arriving from BranchPage does not,
        // since leaving that page cleared the flag.
        if (!IsExitFromLevelOverNotFirstLoad()) {
            ShowLevelStart();
        } else {
            engine::Ref<UIManager> self(this);
            // The answer is ignored: taken, declined or nothing to offer, the level start page
            // follows.
            ShowSkinSuiteUI([self](bool) {
                if (auto* ui = self.Get()) ui->ShowLevelStart();
            });
        }
    } else if (id == UIStates::GameContinue) {
        PlayGameMusic();
        SetActive(gamePage, true);
        SetActive(moneyIcon, true);
    } else if (id == UIStates::BranchPage) {
        SetActive(branchPage, true);
    } else if (id == UIStates::RevivePage) {
        SetActive(moneyIcon, true);
        if (auto* revive = reviveUI.Get()) {
            revive->gameObject()->SetActive(true);
            // By identity, so a press reaches this manager once however often the page opened.
            revive->OnGiveUp.RemoveListener(this, &UIManager::ForwardGiveUp);
            revive->OnGiveUp.AddListener(this, &UIManager::ForwardGiveUp);
            revive->OnRevive.RemoveListener(this, &UIManager::ForwardRevive);
            revive->OnRevive.AddListener(this, &UIManager::ForwardRevive);
        }
    } else if (id == UIStates::LevelWin) {
        // Counted on entry, before the pop-ups, because their callbacks may load the next scene,
        // where the main page reads the count.
        --CurrentLevelPlayCount;
        CallLevelWin();
        ShowShareQuest();
        SetActive(moneyIcon, true);
    } else if (id == UIStates::LevelFail) {
        --CurrentLevelPlayCount;
        RunLevelFail();
        ShowShareQuest();
        SetActive(moneyIcon, true);
    } else if (id == UIStates::GameShop) {
        if (auto* shop = skinPage.Get()) shop->Show();
    }
}

// Relays the revive page's events as the manager's own. These are named methods because
// RemoveListener finds a listener by object and method, which a lambda does not offer.
void UIManager::ForwardRevive() { OnRevive.Invoke(); }
void UIManager::ForwardGiveUp() { OnGiveUp.Invoke(); }

void UIManager::ShowLevelStart() {
    PlayGameMusic();
    SetActive(gamePage, true);
    SetActive(moneyIcon, true);
    engine::Log::Info("开始录屏");
}

// ---- branch choice ----

void UIManager::ShowBranchPageAt(std::function<void(int32_t)> action, std::vector<engine::Vector3> poses) {
    // The action is only stored here; OnBranchButton or the function from TakeBranchAction calls
    // it later with the chosen index. The buttons are made in the order of the poses, and the
    // index is read back from that order.
    branchAction = std::move(action);
    branchPoses = poses;
    engine::Transform* parent = branchPage.Get();
    for (const engine::Vector3& pos : poses) {
        engine::GameObject* go = MakeAt(btnBranchPrefab, ScreenPointOf(pos), parent);
        if (!go) continue;
        auto* button = go->GetComponentInChildren<engine::Button>(true);
        if (!button) continue;
        engine::Ref<UIManager> self(this);
        // The button is held by Ref as well, since it is destroyed once a choice is made. Each
        // button passes itself rather than a fixed number, and OnBranchButton works out its place.
        engine::Ref<engine::Button> pressed(button);
        button->onClick.AddListener([self, pressed] {
            if (auto* ui = self.Get()) ui->OnBranchButton(pressed.Get());
        });
        // Made after Awake wired the others: it clicks like every other button.
        button->onClick.AddListener(this, &UIManager::PlayBtnSound);
    }
    // The hand moves between the first two choices, so it needs two poses; further ones get a
    // button but no hand.
    if (poses.size() >= 2 && branchHandPrefab) {
        const engine::Vector2 a = ScreenPointOf(poses[0]);
        const engine::Vector2 b = ScreenPointOf(poses[1]);
        // A hand left from an earlier call is removed before the new one is made, so there is one
        // at a time.
        if (branchHand) engine::Destroy(branchHand.Get());
        engine::GameObject* hand = MakeAt(branchHandPrefab, a, parent);
        branchHand = engine::Ref<engine::GameObject>(hand);
        if (hand) {
            engine::Transform* t = hand->transform();
            // With the first choice at x = 300 and the second at x = 700, the hand waits at 300,
            // glides to 700, waits there and glides back. SetLoops(-1) repeats this without end,
            // so it runs until the choice removes the hand.
            branchHandTween = engine::Tweens::Sequence();
            branchHandTween->AppendInterval(kHandRest)
                ->Append(engine::Tweens::DOMove(t, engine::Vector3(b, 0), kHandGlide)->SetEase(engine::Ease::InOutQuad))
                ->AppendInterval(kHandRest)
                ->Append(engine::Tweens::DOMove(t, engine::Vector3(a, 0), kHandGlide)->SetEase(engine::Ease::InOutQuad))
                ->SetLoops(-1)
                ->SetTarget(t);
        }
    }
    // Fired last, so the buttons and the hand exist by the time the page is shown. It is fired
    // even if no button could be made; TakeBranchAction can still answer such a page.
    if (fsm) fsm->Fire(UITriggers::BranchPage);
}

void UIManager::OnBranchButton(engine::Button* pressed) {
    // One answer per page: a second press in the same frame finds the choice gone.
    if (!branchAction) return;
    // Collected before the action runs, so that exactly the buttons of this choice are removed
    // afterwards.
    std::vector<engine::Button*> buttons;
    // Buttons already marked for destruction may still be in the tree; counting them would shift
    // the index of the live ones.
    if (auto* page = branchPage.Get())
        for (engine::Button* b : page->gameObject()->GetComponentsInChildren<engine::Button>(false))
            if (!b->gameObject()->IsDestroying()) buttons.push_back(b);
    auto it = std::find(buttons.begin(), buttons.end(), pressed);
    // The index is the button's place among the live ones: the second of three gives 1. A button
    // that is not in the list, or a null one, gives 0.
    const int32_t index = it == buttons.end() ? 0 : int32_t(it - buttons.begin());
    // Taken out and cleared before the call, so a press that arrives while the action runs is
    // refused. The explicit nullptr is needed because a moved-from std::function need not be
    // empty.
    auto action = std::move(branchAction);
    branchAction = nullptr;
    action(index);
    for (engine::Button* b : buttons) engine::Destroy(b->gameObject());
    if (branchHand) engine::Destroy(branchHand.Get());
    branchHand.Reset();
    branchHandTween.reset();
    // Leaves the branch page for LevelStart, whose entry resumes the game and shows the game page.
    if (fsm) fsm->Fire(UITriggers::LevelStart);
}

std::function<void(int32_t)> UIManager::TakeBranchAction() {
    // Null tells the caller that no choice is waiting. Otherwise the stored action stays where it
    // is: the returned function only reads it when called, and does nothing if a button has
    // answered in the meantime.
    if (!branchAction) return nullptr;
    engine::Ref<UIManager> self(this);
    return [self](int32_t index) {
        UIManager* ui = self.Get();
        if (!ui || !ui->branchAction) return;
        std::vector<engine::Button*> buttons;
        if (auto* page = ui->branchPage.Get())
            for (engine::Button* b : page->gameObject()->GetComponentsInChildren<engine::Button>(false))
                if (!b->gameObject()->IsDestroying()) buttons.push_back(b);
        // A valid index goes through OnBranchButton, so it has the same effects as a real press.
        // With two buttons, 1 presses the second, while 5 or -1 takes the way below and reaches
        // the action unchanged.
        if (index >= 0 && index < int32_t(buttons.size())) {
            ui->OnBranchButton(buttons[size_t(index)]);
            return;
        }
        // A page without buttons (no template): answer the choice all the same.
        auto action = std::move(ui->branchAction);
        // Cleared before the call for the same reason as in OnBranchButton: one choice gets one
        // answer.
        ui->branchAction = nullptr;
        action(index);
        if (ui->fsm) ui->fsm->Fire(UITriggers::LevelStart);
    };
}

// ---- sound and music ----

void UIManager::PlayBtnSound() { PlaySound(Audios::Clips::kButton); }

// Every wrapper hands "Audios/" + name to the music manager, which plays and caches it.
void UIManager::PlaySound(const std::string& sName) {
    if (auto* m = Audios::MusicManager::Instance()) m->PlaySound(Audios::MusicManager::ClipPath(sName));
}

// Volume and pitch are accepted but ignored; the sound plays just as in the version with one
// argument.
void UIManager::PlaySound(const std::string& sName, float /*volume*/, float /*pitch*/) { PlaySound(sName); }

void UIManager::PlayMusic(const std::string& sName) { PlayMusic(sName, true); }

void UIManager::PlayMusic(const std::string& sName, bool isLoop) {
    // The full clip path is remembered even when there is no music manager to play it.
    currentMusic = Audios::MusicManager::ClipPath(sName);
    if (auto* m = Audios::MusicManager::Instance()) m->PlayMusic(currentMusic, isLoop);
}

void UIManager::PlayGameMusic() {
    // Without a levels manager the ordinary level music is chosen.
    const bool boss = Levels::LevelsManager::Instance() && Levels::LevelsManager::IsBossLevel();
    PlayMusic(boss ? Audios::Clips::kBossMusic : Audios::Clips::kLevelMusic, true);
}

void UIManager::Play3dSound(const std::string& sName, const engine::Vector3& pos) {
    if (auto* m = Audios::MusicManager::Instance()) m->Play3dSound(Audios::MusicManager::ClipPath(sName), pos);
}

// ---- screen texts ----

void UIManager::ShowMoneyBubbleTextAt(engine::Vector3 worldPos, const std::string& text) {
    PlaySound(Audios::Clips::kMoney);
    ShowBubbleTextAt(bubbleMoneyPrefab, worldPos, text);
}

void UIManager::ShowTipsBubbleTextAt(engine::Vector3 worldPos, const std::string& text) {
    ShowBubbleTextAt(bubbleTipsPrefab, worldPos, text);
}

void UIManager::ShowTipsBubbleTextAtCenter(const std::string& text) { ShowBubbleTextAtCenter(bubbleTipsPrefab, text); }

namespace {
engine::GameObject* Bubble(const std::shared_ptr<engine::Prefab>& prefab, const engine::Vector2& screen,
                           engine::Transform* parent, const std::string& text) {
    // A missing prefab ends here with null, so the show functions can be called in scenes that
    // have no bubble assigned.
    engine::GameObject* go = MakeAt(prefab, screen, parent);
    if (!go) return nullptr;
    // Every text of it: a bubble may draw its text twice, a shadow under the label.
    for (auto* label : go->GetComponentsInChildren<engine::Text>(true)) label->text = text;
    // It drifts up as it goes; the scale keeps the drift the same on every screen.
    const float rise = kBubbleRise * go->transform()->lossyScale().y;
    // At a scale of 1.5 the rise is 90 * 1.5 = 135 pixels, so a bubble made at y = 400 ends at
    // 535. The transform is set as target to tie the tween to the object it moves.
    engine::Tweens::DOMoveY(go->transform(), screen.y + rise, kBubbleLife)->SetTarget(go->transform());
    engine::Destroy(go, kBubbleLife);
    return go;
}
}  // namespace

engine::GameObject* UIManager::ShowBubbleTextAt(const std::shared_ptr<engine::Prefab>& prefab,
                                                const engine::Vector3& worldPos, const std::string& text) {
    // Parented to the main interface and not to a page, so a bubble is not hidden when
    // UpdateAllUIView switches the pages off.
    return Bubble(prefab, ScreenPointOf(worldPos), mainUI.Get(), text);
}

engine::GameObject* UIManager::ShowBubbleTextAtCenter(const std::shared_ptr<engine::Prefab>& prefab,
                                                      const std::string& text) {
    // The halves are whole-number divisions, so the centre falls on a whole pixel: a width of 1081
    // gives 540.
    const engine::Vector2 centre(float(engine::Screen::width() / 2), float(engine::Screen::height() / 2));
    return Bubble(prefab, centre, mainUI.Get(), text);
}

void UIManager::ShowAimIconAt(engine::Transform* target) {
    // There is one aim icon at a time. The old one goes before the target is tested, so calling
    // this with null simply removes the icon.
    if (aimIconObj) engine::Destroy(aimIconObj.Get());
    aimIconObj.Reset();
    if (!target || !aimIconPrefab) return;
    // Placed a little above the target's own position, then handed the target so that the icon
    // component knows what it marks.
    engine::GameObject* marker = MakeAt(aimIconPrefab, ScreenPointOf(target->position() + engine::math::Up), gamePage.Get());
    if (!marker) return;
    aimIconObj = engine::Ref<engine::GameObject>(marker);
    if (auto* aim = marker->GetComponent<UI::AimIcon>()) aim->SetTarget(target);
}

void UIManager::ShowAddMoneyEffect(int32_t money) {
    auto* eng = engine::Engine::Current();
    if (auto* burst = goodsCollect.Get()) {
        // Towards the middle of the balance (its pivot is a corner).
        engine::Vector3 to(0);
        // Without a money icon the target stays at the origin, and the burst is still played.
        if (auto* icon = moneyIcon.Get()) {
            if (auto* rt = icon->gameObject()->GetComponent<engine::RectTransform>()) {
                // Corners 0 and 2 lie diagonally opposite, so their average is the middle wherever
                // the pivot is: (900, 1800) and (1060, 1880) give (980, 1840).
                const auto corners = rt->GetWorldCorners();
                to = (corners[0] + corners[2]) * 0.5f;
            } else {
                to = icon->position();
            }
        }
        burst->BoombToCollectCurrency(money, to);
    }
    // The purse is updated whether or not the scene has a burst effect. The reward callbacks in
    // this file rely on this call for the payment, so it is not merely decoration.
    if (auto* purse = eng->FindObjectOfType<Inventories::Purse>()) purse->UpdateCount(float(money));
    PlaySound(Audios::Clips::kMoney);
}

// ---- pop-up entry points ----
// A pop-up whose page is not in the scene logs its line and goes straight on to what
// follows it, so a scene without the page still plays on.

void UIManager::ShowSignIn() {
    engine::Log::Info("显示签到");
    // Noted before the page is looked for, so it is set even in a scene that has no sign-in page.
    if (auto* vars = Levels::AppVars::Instance()) vars->hasShowSignIn = true;
    UI::PlanManager* plan = UI::PlanManager::Instance();
    Rewards::Day7* day7 = plan ? plan->_Day7.Get() : nullptr;
    if (!day7) return;
    engine::Log::Info(day7->isSameDay() ? "今日已领" : "今日未领");
    engine::Ref<UIManager> self(this);
    day7->Show([self](int32_t propId, int32_t gold, engine::Transform*) {
        UIManager* ui = self.Get();
        if (ui && gold > 0) ui->ShowAddMoneyEffect(gold);
        // Gold and a skin are handled separately, so a day can bring either or both. Index 0 is a
        // valid skin, and a negative number means there is none.
        if (ui && propId >= 0)
            if (auto* shop = ui->Shop()) shop->ActivateSkinByIndex(propId);
        engine::Log::Info("领取道具:" + std::to_string(propId));
        engine::Log::Info("领取金币:" + std::to_string(gold));
    });
}

void UIManager::ShowLotter() { ShowLotter(nullptr); }

void UIManager::ShowLotter(std::function<void()> callBack) {
    engine::Log::Info("显示摇奖");
    if (auto* vars = Levels::AppVars::Instance()) vars->hasShowLottery = true;
    UI::PlanManager* popups = Popups();
    Rewards::Roulette* roulette = popups ? popups->_Roulette.Get() : nullptr;
    // The callback is what moves the game on, for example to the next level, so it must also run
    // when there is no wheel; otherwise the player would be stuck on the result.
    if (!roulette) {
        if (callBack) callBack();
        return;
    }
    engine::Log::Info(roulette->GetRouleOnce() ? "完成过转盘" : "从未完成过转盘");
    engine::Ref<UIManager> self(this);
    // The way on goes with the page's own close and tomorrow, which the wheel refuses
    // while it turns: a prize being won is never cut off by the next scene.
    roulette->Show(
        [self](int32_t num, engine::Transform*) {
            engine::Log::Info(std::to_string(num));
            UIManager* ui = self.Get();
            if (!ui) return;
            // One number carries two kinds of prize: from 100 up it is an amount of gold, below
            // that a skin index. So 200 pays 200 and 3 activates skin 3; a skin index of 100 or
            // more could not be told from gold.
            if (num >= 100) {
                ui->ShowAddMoneyEffect(num);
            } else if (auto* shop = ui->skinPage.Get()) {
                shop->ActivateSkinByIndex(num);
            }
        },
        std::move(callBack));
}

void UIManager::ShowLotter2(std::function<void()> action) {
    engine::Log::Info("抽宝箱");
    UI::PlanManager* popups = Popups();
    Rewards::RewardBox* box = popups ? popups->_RewardBox.Get() : nullptr;
    if (!box) return;
    engine::Ref<UIManager> self(this);
    // The gold is credited before the action runs, so whatever follows already finds the new
    // balance.
    box->Show([self, action](int32_t gold, engine::Transform*) {
        engine::Log::Info("获得金币:" + std::to_string(gold));
        if (auto* ui = self.Get()) ui->ShowAddMoneyEffect(gold);
        if (action) action();
    });
}

void UIManager::ShowFlopBox() { ShowFlopBox(nullptr); }

void UIManager::ShowFlopBox(std::function<void()> callBack) {
    engine::Log::Info("显示翻牌");
    UI::PlanManager* popups = Popups();
    Rewards::Flop* flop = popups ? popups->_Flop.Get() : nullptr;
    if (!flop) {
        if (callBack) callBack();
        return;
    }
    engine::Ref<UIManager> self(this);
    // The first callback runs on closing and moves the game on; the second pays a prize and does
    // not. Keep them apart, as moving on from the prize callback would leave the page before it is
    // closed.
    flop->Show(
        [callBack] {
            engine::Log::Info("关闭页面：");
            UI::PlanManager::ShowChaping();
            if (callBack) callBack();
        },
        [self](int32_t gold, engine::Transform*) {
            engine::Log::Info("获得金币：" + std::to_string(gold));
            if (auto* ui = self.Get()) ui->ShowAddMoneyEffect(gold);
        });
}

void UIManager::ShowOnlineUI() {
    engine::Log::Info("显示在线");
    UI::PlanManager* popups = Popups();
    // Opens only the dialog. While it shows, PopupOpen answers true and the page's start waits.
    if (auto* online = popups ? popups->_GameOnline.Get() : nullptr)
        if (auto* dialog = online->_RewardDelog.Get()) dialog->SetActive(true);
}

void UIManager::ShowShareUI() { ShowShareUI(nullptr); }

void UIManager::ShowShareUI(std::function<void()> action) {
    engine::Log::Info("弹分享");
    if (auto* b = btnShare.Get()) b->gameObject()->SetActive(false);
    engine::Ref<UIManager> self(this);
    // Taking the offer shares a picture of the screen beneath (the pop-up has gone by the
    // end of the frame), shows it on the share page, and pays once it was shared. With no
    // share page, or nothing drawn to capture, the reward is paid at once.
    ShowRateUI([self, action] {
        // Bundles the payment and the follow-up, so each way out of the offer pays the same amount
        // and pays before the action runs.
        auto pay = [self, action] {
            if (auto* ui = self.Get()) ui->ShowAddMoneyEffect(kShareReward);
            if (action) action();
        };
        UI::PlanManager* plan = UI::PlanManager::Instance();
        if (!plan || !plan->_CaptureScreens) {
            pay();
            return;
        }
        engine::Ref<UI::PlanManager> holder(plan);
        // Kept to tell a new picture from an old one. If the screenshot afterwards is empty or
        // still this same one, nothing was captured and the reward is paid without the share page.
        auto before = plan->screenShot;
        plan->SetCapture([holder, before, pay] {
            UI::PlanManager* p = holder.Get();
            UI::CaptureScreens* page = p ? p->_CaptureScreens.Get() : nullptr;
            if (!page || !p->screenShot || p->screenShot == before) {
                pay();
                return;
            }
            page->Show(pay);
        });
    });
}

void UIManager::ShowRateUI(std::function<void()> action) {
    UI::RateUI* rate = rateUI.Get();
    if (!rate) {
        // No pop-up in this scene: nothing to ask, nothing paid.
        engine::Log::Info("没有评价弹窗");
        return;
    }
    rate->gameObject()->SetActive(true);
    // The pop-up is reused, so the listener of an earlier offer has to go; otherwise one press
    // would run the old action too and pay twice.
    rate->OnRate.RemoveAllListeners();
    rate->OnRate.AddListener([action] {
        if (action) action();
    });
}

UI::SkinPage* UIManager::Shop() const {
    if (auto* shop = skinPage.Get()) return shop;
    return gameObject()->GetEngine()->FindObjectOfType<UI::SkinPage>(true);  // the page may be hidden
}

void UIManager::ActivateSkinByName(const std::string& sName) {
    if (auto* shop = Shop()) shop->ActivateSkinByName(sName);
}

void UIManager::ShowSkinSuiteUI(std::function<void(bool)> action) {
    engine::Log::Info("显示皮肤界面");
    UI::SkinPage* shop = Shop();
    auto* holder = UI::PlanManager::Instance();
    UI::UIEnterExtend* offer = holder ? holder->_EnterExtend.Get() : nullptr;
    const auto offerable = shop ? shop->GetNotRecommendSkinSuitConfigs(9, 21) : std::vector<UI::StockItemConfig*>{};
    // The avatar assigned to the manager is preferred, and the shop's own preview is the
    // substitute. With neither there is no picture to put in the offer.
    UI::AvatarUI* avatar = aUI.Get() ? aUI.Get() : (shop ? shop->Preview() : nullptr);
    // Nothing left to offer, or nowhere to show it: the caller goes on at once.
    if (offerable.empty() || !offer || !avatar) {
        if (action) action(false);
        return;
    }
    auto* gm = GameManager::Instance();
    // Paused only after the early return above, which has no answer to resume the game. From here
    // on, both decline and accept resume it before calling the action.
    if (gm) gm->GamePause();
    // Plays until the caller moves on; on a level start, ShowLevelStart replaces it with the
    // level's music.
    PlayMusic(Audios::Clips::kNewSkinMusic, true);

    UI::StockItemConfig& entry = *offerable.front();
    // The cast gives a null pointer when the entry's item is not a skin suite, so the avatar then
    // receives null.
    avatar->SetSkinSuiteConfig(std::dynamic_pointer_cast<Inventories::SkinSuiteConfig>(entry.item));
    // Undoes any turning left from an earlier look, so the new skin is first seen from the
    // starting angle.
    if (auto* turn = avatar->gameObject()->GetComponentInChildren<UI::RotatePlayerUI>()) turn->Reset();

    // Copied because the answer comes later; the callbacks then need neither the entry nor a shop
    // that is sure to exist, which is why the page is held by Ref.
    const std::string name = entry.sName();
    engine::Ref<UI::SkinPage> page(shop);
    auto decline = [action] {
        if (auto* g = GameManager::Instance()) g->GameResume();
        engine::Log::Info("拒绝");
        if (action) action(false);
    };
    auto accept = [action, page, name] {
        if (auto* g = GameManager::Instance()) g->GameResume();
        engine::Log::Info("获取");
        if (auto* p = page.Get()) p->ActivateSkinByName(name);
        engine::Log::Info("获得皮肤名称: " + name);
        if (action) action(true);
    };
    offer->Show(avatar->GetRenderTexture(), decline, accept);
    // Set as soon as the offer is shown, not when it is accepted, so a declined skin is marked as
    // well.
    entry.HasRecommend = true;
}

void UIManager::ShowShareQuest() {
    // Each node is taken off before its pop-up opens, so the pop-up sees the list as it
    // will stay.
    if (!TakeQuest(Levels::QuestRefs::kShare)) return;
    // Reached only if the share node was on the list, on a win as well as on a fail. The taken
    // node is gone, so the next result does not ask again unless the node is put back.
    engine::Log::Info("每日分享激活");
    ShowShareUI();
}

// ---- level results ----

void UIManager::CallLevelWin() {
    PlaySound(Audios::Clips::kLevelWin);
    if (auto* vars = Levels::AppVars::Instance()) vars->CheckOrSetWinLevelDay();
    engine::Ref<UIManager> self(this);
    auto next = [self] {
        if (auto* ui = self.Get()) ui->NextLevel();
    };
    // A win leads to one of the two pop-ups, never both: the wheel when its quest node is waiting,
    // the card page otherwise. Both get the same way on, and both run it at once if their page is
    // missing.
    if (TakeQuest(Levels::QuestRefs::kRoulette)) ShowLotter(next);
    else ShowFlopBox(next);
}

void UIManager::RunLevelFail() {
    // When no weapon is left to offer, the fail page would have nothing to give, so the wheel
    // takes its place and the level reloads after it.
    if (HasAllWeapon()) {
        engine::Ref<UIManager> self(this);
        ShowLotter([self] {
            if (auto* ui = self.Get()) ui->ReloadLevel();
        });
        return;
    }
    UpdateFailPage();
}

std::vector<std::shared_ptr<Inventories::WeaponConfig>> UIManager::WeaponCatalogue() {
    // The order of this list matters to UpdateFailPage: the first missing weapon in it is the one
    // offered, and the entry before it is used for comparison.
    return engine::Resources::LoadAll<Inventories::WeaponConfig>("Items");
}

bool UIManager::HasAllWeapon() {
    Inventories::Inventory* inv = SceneInventory();
    for (const auto& weapon : WeaponCatalogue()) {
        // Weapons outside the line are ignored, and so is the starting one, which UpdateFailPage
        // never offers. The two functions must keep the same conditions, or the fail page could
        // open with nothing to give.
        if (!IsOfferLine(weapon->name) || IsStartingWeapon(weapon->name)) continue;
        // Without an inventory each offerable weapon counts as missing. A catalogue with no
        // offerable weapon answers true.
        if (!inv || !inv->HasItem(weapon)) return false;
    }
    return true;
}

void UIManager::UpdateFailPage() {
    SetActive(levelFailPage, true);
    // The page can be filled more than once, so the old model is removed first. Clearing the gift
    // as well keeps AddGunItemToPlayer from handing out a weapon from an earlier offer.
    if (currentAvatarUI) engine::Destroy(currentAvatarUI.Get());
    currentAvatarUI.Reset();
    giftGunItem.reset();

    Inventories::Inventory* inv = SceneInventory();
    const auto catalogue = WeaponCatalogue();
    // Counts the pistols up to and including the one offered. With Pistol 1, 2 and 3 in that order
    // and only 3 missing, the loop stops with count 3, Pistol 3 offered and Pistol 2 as previous.
    int32_t count = 0;
    std::vector<std::shared_ptr<Inventories::WeaponConfig>> line;
    std::shared_ptr<Inventories::WeaponConfig> previous, offered;
    for (const auto& weapon : catalogue) {
        if (IsOfferLine(weapon->name)) {
            ++count;
            line.push_back(weapon);
            if (!IsStartingWeapon(weapon->name) && !(inv && inv->HasItem(weapon))) {
                offered = weapon;
                break;
            }
        }
        // Not reached for the offered weapon, because the loop breaks first; previous is therefore
        // the catalogue entry just before the offer.
        previous = weapon;
    }
    auto showModel = [this](const std::shared_ptr<Inventories::WeaponConfig>& weapon) {
        // A weapon without an interface model leaves the stage empty, and the texts are still
        // filled in.
        if (!weapon || !weapon->modelUI) return;
        engine::GameObject* model = weapon->modelUI->Instantiate(*engine::Engine::Current(), avatarStage.Get());
        currentAvatarUI = engine::Ref<engine::GameObject>(model);
    };

    if (offered) {
        // Remembered for AddGunItemToPlayer, which hands it over once the video has been watched.
        giftGunItem = offered;
        showModel(offered);
        if (auto* stm = gunUISTM.Get()) stm->Fire(UITriggers::HasWeapon);
        // Happens when the offer is the very first catalogue entry. There is no damage to compare
        // with, so the texts stay as they are, but the gift and its model are already set.
        if (!previous) {
            engine::Log::Info("当前武器不存在！");
            return;
        }
        if (auto* t = gunLevelText.Get()) t->text = std::to_string(count);
        // Shows the damage before and after: 12.5 on the previous entry and 15 on the offered one
        // give the label followed by "12.5    15".
        if (auto* t = gunDetailText.Get())
            t->text = Localization::LocalizationManager::GetInstance().GetValue(Localization::Keys::kDamage) + FloatText(previous->weaponDamage) + "    " + FloatText(offered->weaponDamage);
        return;
    }
    // No weapon of the line in the catalogue: line.back() below would be undefined on an empty
    // vector.
    if (line.empty()) {
        engine::Log::Info("新武器不存在！");
        return;
    }
    // Nothing is missing, so the last pistol of the line is shown as owned, and count is the
    // length of the whole line. giftGunItem stays empty here.
    showModel(line.back());
    if (auto* stm = gunUISTM.Get()) stm->Fire(UITriggers::NoWeapon);
    if (auto* t = gunLevelText.Get()) t->text = std::to_string(count);
    if (auto* t = gunDetailText.Get()) t->text = Localization::LocalizationManager::GetInstance().GetValue(Localization::Keys::kOwned);
}

}  // namespace VantorGame::Managers
