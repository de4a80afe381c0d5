#pragma once
// The one facade over the platform services: ads (banner, interstitial, rewarded video,
// offerwall), the standard analytics events, the social network's start-up, the review
// flow and the more-games link. Game code reaches it through GameUtils::ADHelper and
// PlanManager; Init runs once per app run.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class Sprite;
}  // namespace engine

namespace VantorGame::Services {

/// One game of the cross-promotion service (its picture, checksum and store link).
struct IronGifInfo {
    std::string Img;
    std::string Md5;
    std::string Url;
    std::shared_ptr<engine::Sprite> Sprite;
    std::string GifImg;  // the picture's bytes
};

/// The cross-promotion service's configuration. No code of this game fetches it; the
/// facade keeps the slot the service would fill.
struct IronGameInfo {
    std::string Googleurl;
    std::string Moreurl;
    int32_t SplashNum = 0;
    std::vector<IronGifInfo> Splashgames;
    std::vector<IronGifInfo> Recomgames;
};

class IronManager : public engine::Component {
public:
    static constexpr int32_t Banner_TOP = 0;
    static constexpr int32_t Banner_BOTTOM = 1;
    /// Base address of the cross-promotion service (no game code starts it).
    static constexpr const char* IronGameUrl = "";
    /// Request path of the cross-promotion configuration ("IronGame.php?gamename=" + APP_ID).
    static std::string IronGamePHP();

    std::string sdkVer = "v1.12.8";
    bool isInit = false;
    engine::Ref<engine::Button> btnMoreGame;
    engine::Ref<engine::Button> btnAppraise;
    std::string appKey;
    IronGameInfo _ironGameInfo;
    /// Interstitials shown since Init.
    int32_t AdEventNum = 0;

    ~IronManager() override;
    /// The facade in the scene, else a new persistent object "IronManager" carrying it.
    static IronManager* Instance();

    void Reflect(engine::Reflector& r) override;
    void Awake() override;
    bool WantsUpdates() const override { return false; }

    /// Once per app run: analytics, social network, ads and their wrappers.
    void Init();
    void onApplicationPause(bool isPaused);
    void showBanner(int32_t _position = 0);
    void bannerVisible(bool _visible);
    void showChaping();
    /// A rewarded video; `_callback` runs when it paid out, `actionFail` (if given) once
    /// when it closed or could not show.
    void showVideo(std::function<void()> _callback, std::function<void()> actionFail = {});
    void showOffer(std::function<void(int32_t)> _callback);
    void OpenReview();
    void AppraiseClick();
    bool appraise_URL(bool isOpen = true);
    /// False (logged) when no more-games link is configured; opens it when `isOpen`.
    bool moreGame_URL(bool isOpen = true);
    void MoreGameClick();
    /// Binds the more-games button (shown only when a link is configured) and the rate
    /// button (always shown); either may be absent.
    void SetTowButton(engine::Button* _btnMoreGame, engine::Button* _btnAppraise);
    /// 0 tutorial begin, 1 tutorial complete, 2 achievement 1 unlocked; others nothing.
    void StandardEvent(int32_t id);
    void InitCallback(bool initialised);
    void OnHideGame(bool isGameShown);

    /// Log line when the more-games link is missing.
    static constexpr const char* kMissingMoreGameUrl = "请在ConstApp中新增配置Google_MoreGameUrl(更多游戏地址)";

private:
    void StartReview();
    void SpawnLocalPages();
};

}  // namespace VantorGame::Services
