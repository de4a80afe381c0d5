/*
 * Keeps the one provider in use for ads, analytics, social features and reviews, and hands out
 * references to them. The slots start with null providers, the Set methods replace them through
 * Install, and UseLocalProviders swaps in the local set. Update passes frame time to the ads
 * provider alone.
 */
#include "engine/services/Services.h"

#include "engine/core/Engine.h"
#include "engine/services/JsonLinesAnalytics.h"
#include "engine/services/LocalAdsProvider.h"
#include "engine/services/LocalReviewDialog.h"
#include "engine/services/LocalSocialProvider.h"
#include "engine/services/NullProviders.h"

namespace engine {
namespace {

struct Registry {
    std::unique_ptr<IAdsProvider> ads = std::make_unique<NullAdsProvider>();
    std::unique_ptr<IAnalyticsProvider> analytics = std::make_unique<NullAnalyticsProvider>();
    std::unique_ptr<ISocialProvider> social = std::make_unique<NullSocialProvider>();
    std::unique_ptr<IReviewProvider> review = std::make_unique<NullReviewProvider>();
};

Registry& R() {
    // Built on first use, so a call from another static initialiser finds the slots already
    // filled.
    static Registry r;
    return r;
}

template <class I, class Null>
void Install(std::unique_ptr<I>& slot, std::unique_ptr<I> provider) {
    // A null argument becomes a Null provider, so the slot is not left empty and the accessors can
    // dereference it unchecked.
    slot = provider ? std::move(provider) : std::make_unique<Null>();
}

}  // namespace

// The reference dies with the provider when a Set call replaces it, so fetch it again rather than
// keeping it.
IAdsProvider& Services::Ads() { return *R().ads; }
IAnalyticsProvider& Services::Analytics() { return *R().analytics; }
ISocialProvider& Services::Social() { return *R().social; }
IReviewProvider& Services::Review() { return *R().review; }

void Services::SetAds(std::unique_ptr<IAdsProvider> p) { Install<IAdsProvider, NullAdsProvider>(R().ads, std::move(p)); }
void Services::SetAnalytics(std::unique_ptr<IAnalyticsProvider> p) {
    Install<IAnalyticsProvider, NullAnalyticsProvider>(R().analytics, std::move(p));
}
void Services::SetSocial(std::unique_ptr<ISocialProvider> p) {
    Install<ISocialProvider, NullSocialProvider>(R().social, std::move(p));
}
void Services::SetReview(std::unique_ptr<IReviewProvider> p) {
    Install<IReviewProvider, NullReviewProvider>(R().review, std::move(p));
}

void Services::Reset() {
    SetAds(nullptr);
    SetAnalytics(nullptr);
    SetSocial(nullptr);
    SetReview(nullptr);
}

void Services::UseLocalProviders(uint64_t seed) {
    SetAds(LocalAdsProvider::FromSettings(seed));
    SetAnalytics(std::make_unique<JsonLinesAnalytics>());
    SetSocial(std::make_unique<LocalSocialProvider>());
    SetReview(std::make_unique<LocalReviewDialog>());
}

void Services::Update(float unscaledDt) { R().ads->Update(unscaledDt); }

// Unscaled time keeps ads running while game time is slowed or stopped; the delta passed in is
// ignored.
void ServicesSystem::OnUpdate(Engine& engine, float) { Services::Update(engine.time.unscaledDeltaTime); }

}  // namespace engine
