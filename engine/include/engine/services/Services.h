#pragma once
// The providers the game's service layer talks to, one of each kind, process-wide
// (like the SDKs they stand for). Null providers until others are installed.
#include <cstdint>
#include <memory>

#include "engine/core/Subsystem.h"
#include "engine/services/IAdsProvider.h"
#include "engine/services/IAnalyticsProvider.h"
#include "engine/services/IReviewProvider.h"
#include "engine/services/ISocialProvider.h"

namespace engine {

class Services {
public:
    static IAdsProvider& Ads();
    static IAnalyticsProvider& Analytics();
    static ISocialProvider& Social();
    static IReviewProvider& Review();

    /// Installs a provider; null puts the null provider back.
    static void SetAds(std::unique_ptr<IAdsProvider> provider);
    static void SetAnalytics(std::unique_ptr<IAnalyticsProvider> provider);
    static void SetSocial(std::unique_ptr<ISocialProvider> provider);
    static void SetReview(std::unique_ptr<IReviewProvider> provider);
    /// Null providers everywhere (tests call this between cases).
    static void Reset();

    /// The shipped local providers: simulated ads, analytics as JSON lines in the data
    /// folder, sharing into the data folder, review through an in-game dialog. `seed`
    /// drives a fractional ad fill.
    static void UseLocalProviders(uint64_t seed = 1);

    /// Advances time-driven providers (ad countdowns) by unscaled seconds.
    static void Update(float unscaledDt);
};

/// Joins the providers to the frame: Services::Update with the unscaled frame time.
class ServicesSystem : public Subsystem {
public:
    void OnUpdate(Engine& engine, float dt) override;
};

}  // namespace engine
