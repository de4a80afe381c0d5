#pragma once
// An analytics sink: level (mission) events, custom events with text parameters,
// payment reports (ad views are reported as payments) and standard events.
#include <map>
#include <string>

namespace engine {

using EventParams = std::map<std::string, std::string>;

/// A payment request report.
struct ChargeRequest {
    std::string orderId;
    std::string item;
    double amount = 0;
    std::string currency;
    double virtualAmount = 0;
    std::string paymentType;
};

class IAnalyticsProvider {
public:
    virtual ~IAnalyticsProvider() = default;

    /// Starts the sink with the app id and store channel from the settings file.
    virtual void Init(const std::string& appId, const std::string& channel) = 0;
    virtual void LevelBegin(const std::string& level) = 0;
    virtual void LevelComplete(const std::string& level) = 0;
    virtual void LevelFail(const std::string& level, const std::string& cause) = 0;
    virtual void CustomEvent(const std::string& name, const EventParams& params) = 0;
    virtual void ChargeRequested(const ChargeRequest& request) = 0;
    virtual void ChargeSucceeded(const std::string& orderId) = 0;
    /// Virtual currency granted for a reason.
    virtual void CurrencyReward(double virtualAmount, const std::string& reason) = 0;
    /// Standard events of a second sink ("tutorial_begin", "achievement_unlocked", ...).
    virtual void StandardEvent(const std::string& name, const EventParams& params) = 0;
};

/// One analytics call as a record: type is "init", "level", "custom", "charge_request",
/// "charge_success", "reward" or "standard"; level events carry params
/// {"state": "begin" | "complete" | "fail", "cause": ...}.
struct AnalyticsEvent {
    std::string type;
    std::string name;
    EventParams params;
    bool operator==(const AnalyticsEvent&) const = default;
};

/// Base of sinks that handle every call the same way, as a record.
class AnalyticsRecorderBase : public IAnalyticsProvider {
public:
    void Init(const std::string& appId, const std::string& channel) override;
    void LevelBegin(const std::string& level) override;
    void LevelComplete(const std::string& level) override;
    void LevelFail(const std::string& level, const std::string& cause) override;
    void CustomEvent(const std::string& name, const EventParams& params) override;
    void ChargeRequested(const ChargeRequest& request) override;
    void ChargeSucceeded(const std::string& orderId) override;
    void CurrencyReward(double virtualAmount, const std::string& reason) override;
    void StandardEvent(const std::string& name, const EventParams& params) override;

protected:
    virtual void Record(const AnalyticsEvent& event) = 0;
};

}  // namespace engine
