/*
 * Mirrors the state of the local ad and review providers onto the game's own pages once a frame.
 * Update reads the providers afresh each time and switches pages on or off to match, so the only
 * state kept here is the clock of the card animation. Button handlers pass the press straight to
 * the provider, and the page changes when a later Update sees the new state. With other providers
 * installed the casts give null, every page stays hidden and the buttons do nothing.
 */
#include "game/Services/LocalServicePages.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/services/LocalAdsProvider.h"
#include "engine/services/LocalReviewDialog.h"
#include "engine/services/Services.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace VantorGame::Services {
namespace {

engine::LocalAdsProvider* LocalAds() { return dynamic_cast<engine::LocalAdsProvider*>(&engine::Services::Ads()); }
engine::LocalReviewDialog* LocalReview() {
    return dynamic_cast<engine::LocalReviewDialog*>(&engine::Services::Review());
}

// Calls SetActive only when the state differs, since Update asks for the same state frame after
// frame. An unset or dead reference is skipped, so a scene may leave pages out.
void Show(const engine::Ref<engine::GameObject>& page, bool shown) {
    if (auto* go = page.Get(); go && go->activeSelf() != shown) go->SetActive(shown);
}

}  // namespace

// Fields and handlers are registered under string names, so a renamed member needs its string kept
// in step with whatever refers to it. animTime is left out because it is only running state.
void LocalServicePages::Reflect(engine::Reflector& r) {
    r.Field("adPage", adPage);
    r.Field("adTitle", adTitle);
    r.Field("adCountdown", adCountdown);
    r.Field("adProgress", adProgress);
    r.Field("adCloseButton", adCloseButton);
    r.Field("adCard", adCard);
    r.Field("bannerTop", bannerTop);
    r.Field("bannerBottom", bannerBottom);
    r.Field("offerPage", offerPage);
    r.Field("offerCredits", offerCredits);
    r.Field("reviewDialog", reviewDialog);
    r.Method("CloseAd", &LocalServicePages::CloseAd);
    r.Method("TakeOffer", &LocalServicePages::TakeOffer);
    r.Method("Rate", &LocalServicePages::Rate);
    r.Method("NotNow", &LocalServicePages::NotNow);
}

// The small subtraction absorbs float noise just above a whole second: 5.00005 gives 5 instead of
// 6, while 4.2 still rounds up to 5. Zero and negative times give 0.
int32_t LocalServicePages::CountdownSeconds(float secondsLeft) {
    return secondsLeft <= 0 ? 0 : int32_t(std::ceil(secondsLeft - 1e-4f));
}

void LocalServicePages::Update() {
    using Kind = engine::LocalAdsProvider::AdKind;
    engine::LocalAdsProvider* ads = LocalAds();
    const Kind kind = ads ? ads->showingKind() : Kind::None;
    // Both full-screen kinds share one page and differ only in the title.
    const bool video = kind == Kind::RewardedVideo || kind == Kind::Interstitial;
    Show(adPage, video);
    Show(offerPage, kind == Kind::Offerwall);
    Show(bannerTop, ads && ads->bannerVisible() && ads->bannerPosition() == engine::BannerPosition::Top);
    Show(bannerBottom, ads && ads->bannerVisible() && ads->bannerPosition() == engine::BannerPosition::Bottom);
    engine::LocalReviewDialog* review = LocalReview();
    Show(reviewDialog, review && review->showing());
    // Past this return ads cannot be null, because a missing provider gives Kind::None. Resetting
    // the clock here makes the next ad start its card animation from the beginning.
    if (!video) {
        animTime = 0;
        if (kind == Kind::Offerwall)
            if (auto* t = offerCredits.Get()) t->text = std::string(1, '+').append(std::to_string(ads->offerwallCredits()));
        return;
    }
    // The ad runs while the game may be frozen, so it animates in real time.
    animTime += engine::Time::unscaledDeltaTime();
    if (auto* t = adTitle.Get())
        t->text = kind == Kind::RewardedVideo ? "Watch to the end for your reward" : "Advertisement";
    if (auto* t = adCountdown.Get()) t->text = std::to_string(CountdownSeconds(ads->secondsLeft()));
    if (auto* img = adProgress.Get())
        img->SetFillAmount(ads->duration() > 0 ? 1.0f - ads->secondsLeft() / ads->duration() : 1.0f);
    Show(adCloseButton, ads->closable());
    if (auto* card = adCard.Get()) {
        // The scale swings between 0.94 and 1.06 about every 1.6 seconds, and the tilt below
        // swings between -4 and 4 at half that pace.
        const float s = 1.0f + 0.06f * std::sin(animTime * 4.0f);
        card->transform()->SetLocalScale(engine::Vector3(s, s, 1));
        card->transform()->SetLocalEulerAngles(engine::Vector3(0, 0, 4.0f * std::sin(animTime * 2.0f)));
    }
}

void LocalServicePages::CloseAd() {
    if (auto* ads = LocalAds()) ads->Close();
}

void LocalServicePages::TakeOffer() {
    if (auto* ads = LocalAds()) ads->TakeOffer();
}

void LocalServicePages::Rate(int32_t stars) {
    if (auto* review = LocalReview()) review->Rate(stars);
}

void LocalServicePages::NotNow() {
    if (auto* review = LocalReview()) review->NotNow();
}

}  // namespace VantorGame::Services
