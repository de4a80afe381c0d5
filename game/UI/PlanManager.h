#pragma once
// The pop-up holder of a level scene: the reward pages and the offer pop-up live under
// it and start hidden; it also holds the operations every pop-up shares (the rewarded
// video, the interstitial, the share, the screen capture, the click sound, and how a
// pop-up's buttons appear in each store flavour).
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflect.h"
#include "engine/core/Routine.h"

namespace engine {
class Button;
class GameObject;
class Texture2D;
}  // namespace engine

namespace VantorGame::Rewards {
class Day7;
}

namespace VantorGame::Rewards {
class RewardBox;
class Flop;
class Roulette;
class GameOnline;
}  // namespace VantorGame::Rewards

namespace VantorGame::UI {

class CaptureScreens;
class UIEnterExtend;

/// The store flavour: how a pop-up's collect and close buttons appear.
enum class ADTYPE {
    /// "抖音": the buttons show at once.
    Douyin = 0,
    /// "Google": a button is hidden for `DisplaySleep` seconds before it shows.
    Google = 1,
};

class PlanManager : public engine::Component {
public:
    /// Build version text (the about panel shows the services' own version).
    std::string ver = "1.3.1";
    ADTYPE AdType = ADTYPE::Douyin;
    /// Seconds a pop-up button stays hidden in the Google flavour.
    float DisplaySleep = 2;
    /// The offer pop-up (the skin offer before a level).
    engine::Ref<UIEnterExtend> _EnterExtend;
    /// The screenshot share page.
    engine::Ref<CaptureScreens> _CaptureScreens;
    /// The seven-day sign-in.
    engine::Ref<Rewards::Day7> _Day7;
    /// The last screenshot; none before the first capture (or when nothing was drawn).
    std::shared_ptr<engine::Texture2D> screenShot;
    /// The reward pop-ups it holds (each hidden when the holder is created).
    engine::Ref<Rewards::RewardBox> _RewardBox;
    engine::Ref<Rewards::Flop> _Flop;
    engine::Ref<Rewards::Roulette> _Roulette;
    engine::Ref<Rewards::GameOnline> _GameOnline;

    ~PlanManager() override;
    /// The holder of the loaded scene, or null.
    static PlanManager* Instance();
    void Reflect(engine::Reflector& r) override;
    /// Publishes the holder and hides every pop-up it holds.
    void Awake() override;
    bool WantsUpdates() const override { return false; }

    /// The pop-up pages held, the ones set (each starts hidden).
    std::vector<engine::GameObject*> Popups() const;
    /// Whether the button lies on a pop-up that plays its own click (the reward pages
    /// and the share page call ClikButtonSound), so the interface must not add another.
    bool PlaysOwnClick(const engine::Button* button) const;

    /// A rewarded video: `_callback` runs when it paid out; `actionFail`, if given, runs
    /// once when this request's video closed (paid out or not) or could not show.
    static void showVideo(std::function<void()> _callback, std::function<void()> actionFail = {});
    /// An interstitial.
    static void ShowChaping();
    /// Shares the last screenshot through the social service (on desktop: saved as a PNG
    /// in the data folder, and a tip says where). `_callback` runs once the share went
    /// through; a failed share says so and runs nothing; with no screenshot to share,
    /// `_callback` runs at once.
    void ShareVideo(std::function<void()> _callback);
    /// Takes a screenshot into `screenShot` at the end of this frame (after it was
    /// drawn); `done`, if given, runs after the attempt. With nothing drawn (headless)
    /// the previous screenshot stays.
    void SetCapture(std::function<void()> done = {});
    /// The interface's click sound.
    static void ClikButtonSound();
    /// Douyin: the button's image is enabled; Google: disabled.
    void InitButtonImage(engine::Button* _button);
    /// Douyin: shows the button at once. Google: hides it, shows it `DisplaySleep`
    /// seconds later (real time, so slow motion does not stretch it).
    void DisplayButton(engine::Button* _button);

private:
    engine::Routine CaptureAtEndOfFrame(std::function<void()> done);
    engine::Routine ShowLater(engine::Ref<engine::Button> button, float seconds);
    std::map<const engine::Button*, engine::RoutineHandle> pendingButtons;
};

}  // namespace VantorGame::UI

template <>
struct engine::EnumNames<VantorGame::UI::ADTYPE> {
    static const EnumInfo& Get() {
        static EnumInfo info{{"抖音", "Google"}, 0};
        return info;
    }
};
