// Pop-up animations and the offer pop-up: the scale-in on every enable, the scale-out
// that hides, and the offer's two buttons with the actions of the showing on screen.
#include <gtest/gtest.h>

#include "GameWorld.h"
#include "game/Services/ShowRewardedVideoScript.h"
#include "game/UI/UIAnimation.h"
#include "game/UI/UIEnterExtend.h"
#include "game/VantorGame.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/services/RecordingProviders.h"
#include "engine/services/Services.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Texture2D.h"

namespace VantorGame::UI {
namespace {

// A card inside a page, with the animation on the page and counters for its two events. The page
// is deactivated before the animation is added, so each test decides when the first showing
// begins.
struct Popup {
    engine::testing::GameWorld g{VantorGame::RegisterAll};
    engine::GameObject* page = nullptr;
    engine::Transform* card = nullptr;
    UIAnimation* anim = nullptr;
    int opened = 0, closed = 0;

    // With scaleChild the animation is pointed at the card; without it aniTrans stays unset and
    // the page itself is scaled. Scale() reads whichever of the two is animated.
    explicit Popup(bool scaleChild) {
        page = g->CreateGameObject("Popup");
        page->SetActive(false);
        card = g->CreateGameObject("Card", page->transform())->transform();
        anim = page->AddComponent<UIAnimation>();
        if (scaleChild) anim->aniTrans = engine::Ref<engine::Transform>(card);
        anim->Awake();  // what creation from data does once the references are set
        anim->OnOpened.AddListener([this] { ++opened; });
        anim->OnClosed.AddListener([this] {
            ++closed;
            EXPECT_TRUE(page->activeSelf()) << "OnClosed comes just before the object is deactivated";
        });
    }
    float Scale() const { return (anim->aniTrans ? card : page->transform())->localScale().x; }
};

TEST(UIAnimationTest, EveryEnableScalesInAndCloseScalesOutAndHides) {
    for (bool scaleChild : {false, true}) {
        Popup p(scaleChild);
        // The second round reuses the same popup, so it catches anything the first showing or its
        // close left behind.
        for (int showing = 1; showing <= 2; ++showing) {
            p.page->SetActive(true);
            EXPECT_EQ(p.Scale(), 0.0f) << "starts at scale zero";
            // Five steps are 0.1 s, so a step is 0.02 s. The scale-in must still be running here
            // and be finished after six more steps, at 0.22 s. The scale-out below is held to the
            // same limits.
            p.g.Step(5);  // 0.1 s
            EXPECT_GT(p.Scale(), 0.0f);
            EXPECT_LT(p.Scale(), 1.0f);
            EXPECT_EQ(p.opened, showing - 1);
            p.g.Step(6);
            EXPECT_FLOAT_EQ(p.Scale(), 1.0f);
            EXPECT_EQ(p.opened, showing) << "raised once per showing";
            p.anim->Close();
            p.g.Step(5);
            EXPECT_TRUE(p.page->activeSelf()) << "still scaling out";
            EXPECT_LT(p.Scale(), 1.0f);
            p.g.Step(6);
            EXPECT_FLOAT_EQ(p.Scale(), 0.0f);
            EXPECT_EQ(p.closed, showing);
            EXPECT_FALSE(p.page->activeSelf());
            // Another 0.4 s with the page hidden must raise neither event again.
            p.g.Step(20);
            EXPECT_EQ(p.opened, showing);
            EXPECT_EQ(p.closed, showing);
        }
        if (scaleChild) {
            EXPECT_FLOAT_EQ(p.page->transform()->localScale().x, 1.0f) << "only aniTrans is scaled";
        }
    }
}

TEST(UIAnimationTest, APopupHiddenHalfWayNeverReportsItOpened) {
    Popup p(false);
    p.page->SetActive(true);
    // 0.06 s in, the scale-in is still under way when the page is hidden. The 30 steps that follow
    // would be ample for it to finish if it kept running.
    p.g.Step(3);
    p.page->SetActive(false);
    p.g.Step(30);
    EXPECT_EQ(p.opened, 0);
    // Showing the page again must run a full scale-in, not stay stuck at the scale where it was
    // cut off.
    p.page->SetActive(true);
    p.g.Step(15);
    EXPECT_EQ(p.opened, 1);
    EXPECT_FLOAT_EQ(p.Scale(), 1.0f);
}

TEST(SimpleOnEnableTest, RaisesItsEventOnEveryEnable) {
    engine::testing::GameWorld g{VantorGame::RegisterAll};
    auto* go = g->CreateGameObject("Page");
    go->SetActive(false);
    auto* on = go->AddComponent<SimpleOnEnable>();
    int raised = 0;
    on->evt.AddListener([&] { ++raised; });
    for (int i = 1; i <= 3; ++i) {
        go->SetActive(true);
        // Switching off must not raise the event, or the count would run ahead of i.
        go->SetActive(false);
        EXPECT_EQ(raised, i);
    }
}

// Builds the offer from bare objects, with a recording ads provider in place of real ads. Each
// test shows the offer through ShowAs, presses a button, and reads log to see which showing's
// action ran.
class Offer : public ::testing::Test {
protected:
    Offer() {
        auto a = std::make_unique<engine::RecordingAdsProvider>();
        // The raw pointer is taken before ownership moves to Services, so the tests can still
        // steer the provider and count its calls.
        ads = a.get();
        engine::Services::SetAds(std::move(a));
        // The pending video is static state shared between tests. It is cleared here and again in
        // the destructor, so an unanswered video cannot reach the next test.
        Services::ShowRewardedVideoScript::ResetPending();
        page = g->CreateGameObject("Offer");
        page->AddComponent<engine::Canvas>();
        page->AddComponent<engine::RectTransform>();
        auto* backObj = g->CreateGameObject("Back", page->transform());
        auto* videoObj = g->CreateGameObject("Video", page->transform());
        // The two places differ only in the sign of x, so a swap can be read from BackX and VideoX
        // alone.
        backObj->AddComponent<engine::RectTransform>()->SetAnchoredPosition({-200, 130});
        videoObj->AddComponent<engine::RectTransform>()->SetAnchoredPosition({200, 130});
        back = backObj->AddComponent<engine::Button>();
        video = videoObj->AddComponent<engine::Button>();
        picture = g->CreateGameObject("Picture", page->transform())->AddComponent<engine::RawImage>();
        offer = page->AddComponent<UIEnterExtend>();
        offer->buttonBack = engine::Ref<engine::Button>(back);
        offer->buttonVideo = engine::Ref<engine::Button>(video);
        offer->rawImage = engine::Ref<engine::RawImage>(picture);
        // Awake is called by hand once the references are set, and only then is the page hidden to
        // wait for Show.
        offer->Awake();
        page->SetActive(false);
    }
    ~Offer() override { Services::ShowRewardedVideoScript::ResetPending(); }

    // The decline action goes first and the accept action second. Both copy name because they run
    // later, after this call has returned.
    void ShowAs(const std::string& name) {
        offer->Show(texture, [this, name] { log.push_back(name + " declined"); },
                    [this, name] { log.push_back(name + " accepted"); });
    }
    float BackX() { return back->GetComponent<engine::RectTransform>()->anchoredPosition().x; }
    float VideoX() { return video->GetComponent<engine::RectTransform>()->anchoredPosition().x; }

    engine::testing::GameWorld g{VantorGame::RegisterAll};
    engine::RecordingAdsProvider* ads = nullptr;
    engine::GameObject* page = nullptr;
    engine::Button* back = nullptr;
    engine::Button* video = nullptr;
    engine::RawImage* picture = nullptr;
    UIEnterExtend* offer = nullptr;
    std::shared_ptr<engine::Texture2D> texture = std::make_shared<engine::Texture2D>();
    std::vector<std::string> log;
};

TEST_F(Offer, DecliningRunsThatShowingsDeclineOnly) {
    ShowAs("first");
    EXPECT_TRUE(page->activeSelf());
    EXPECT_EQ(picture->texture, texture);
    ShowAs("second");  // shown again before an answer: the buttons answer for this one
    back->Press();
    EXPECT_EQ(log, (std::vector<std::string>{"second declined"}));
    EXPECT_FALSE(page->activeSelf());
    // Declining must not ask for a video at all.
    EXPECT_EQ(ads->Count("ShowRewardedVideo"), 0);
}

TEST_F(Offer, AcceptingNeedsAVideoThatPaysOut) {
    ShowAs("a");
    video->Press();
    EXPECT_EQ(ads->Count("ShowRewardedVideo"), 1);
    // CloseRewarded ends the video without a reward and FinishRewarded ends it with one. After the
    // first, the offer must still accept another press, which asks for a new video.
    ads->CloseRewarded();
    EXPECT_TRUE(log.empty()) << "a video that does not pay out leaves the offer open";
    EXPECT_TRUE(page->activeSelf());
    video->Press();
    ads->FinishRewarded();
    EXPECT_EQ(log, (std::vector<std::string>{"a accepted"}));
    EXPECT_FALSE(page->activeSelf());
    // If each Show added its own listeners to the buttons, this second accept would log more than
    // one new line.
    ShowAs("b");
    video->Press();
    ads->FinishRewarded();
    EXPECT_EQ(log, (std::vector<std::string>{"a accepted", "b accepted"})) << "wired once, each showing's action";
}

TEST_F(Offer, TheButtonsTradePlacesAboutHalfTheTime) {
    int swapped = 0;
    const int showings = 400;
    // The offer is shown 400 times without being hidden in between. Checking exact positions each
    // time shows that swaps do not build on one another.
    for (int i = 0; i < showings; ++i) {
        ShowAs("x");
        if (offer->Swapped()) {
            ++swapped;
            EXPECT_EQ(BackX(), 200.0f);
            EXPECT_EQ(VideoX(), -200.0f);
        } else {
            EXPECT_EQ(BackX(), -200.0f);
            EXPECT_EQ(VideoX(), 200.0f);
        }
    }
    // For 400 even, independent choices the standard deviation of the share is 0.5 / 20 = 0.025,
    // so the tolerance of 0.08 is a little over three of them.
    EXPECT_NEAR(double(swapped) / showings, 0.5, 0.08);
}

}  // namespace
}  // namespace VantorGame::UI
