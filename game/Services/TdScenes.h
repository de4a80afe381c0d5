#pragma once
// The analytics wrapper: level (mission) events, custom events and ad views reported as
// payments, sent to the engine's analytics provider. One persistent object, created on
// first use.
#include <cstdint>
#include <map>
#include <string>

#include "engine/core/Component.h"

namespace VantorGame::Services {

class TdScenes final : public engine::Component {
public:
    static constexpr int32_t LV_BEGIN = 0;
    static constexpr int32_t LV_COMPLET = 1;
    static constexpr int32_t LV_FAILED = 2;
    /// Seconds gathered between two passes of payment successes.
    static constexpr float kChargeInterval = 3.0f;
    /// Payment successes reported for one ad view.
    static constexpr int32_t kChargeReports = 3;

    /// Order id → payment successes still to report.
    std::map<std::string, int32_t> ChargeDic;
    /// Step time gathered since the last pass.
    float _lastTime = 0;

    ~TdScenes() override;
    /// The existing wrapper, or a new persistent object "TdScenes" carrying one.
    static TdScenes* Instance();

    void Awake() override;
    void FixedUpdate() override;
    void Reflect(engine::Reflector& r) override;

    /// Starts the analytics provider with the app id and the store channel.
    void init();
    /// Level events: 2 fail, 1 complete, anything else begin.
    void event_lv(int32_t state = 0, const std::string& missionId = "", const std::string& cause = "");
    /// A custom event with one parameter.
    void event_custom(const std::string& eventId = "", const std::string& key = "set", const std::string& value = "1");
    /// A custom event with a parameter map.
    void event_dic(const std::string& eventId, const std::map<std::string, std::string>& parameters);
    /// Reports one ad view as a payment request now and three successes over the next steps.
    void ShowCharge(const std::string& _iapId);
    /// Whole seconds from 1970-01-01 00:00 local time to now, from the game clock.
    static int64_t GetTimeStamp();

    /// Store channel name given to the analytics provider.
    static constexpr const char* kChannel = "desktop";
};

}  // namespace VantorGame::Services
