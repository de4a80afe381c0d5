/*
 * Turns analytics calls into events of one shape, a type, a name and parameters as text, and hands
 * them straight to Record, which a derived class supplies. Nothing is stored or checked here, so
 * the order of calls does not matter to this code. Amounts go through Number first, because
 * parameter values are strings.
 */
#include <cstdio>
#include <cstdlib>

#include "engine/services/IAnalyticsProvider.h"

namespace engine {
namespace {
// Shortest text that reads back as the same double (17 significant digits at most).
std::string Number(double v) {
    char buf[32];
    // Raises the precision until the text parses back to v: 19.99 gives "2e+01", "20" and "20"
    // before "19.99" matches at 4 digits. A NaN equals nothing, so it runs through all 17 and its
    // text is still returned.
    for (int precision = 1; precision <= 17; ++precision) {
        std::snprintf(buf, sizeof buf, "%.*g", precision, v);
        if (std::strtod(buf, nullptr) == v) break;
    }
    return buf;
}
}  // namespace

void AnalyticsRecorderBase::Init(const std::string& appId, const std::string& channel) {
    Record({"init", appId, {{"channel", channel}}});
}
void AnalyticsRecorderBase::LevelBegin(const std::string& level) { Record({"level", level, {{"state", "begin"}}}); }
void AnalyticsRecorderBase::LevelComplete(const std::string& level) {
    Record({"level", level, {{"state", "complete"}}});
}
void AnalyticsRecorderBase::LevelFail(const std::string& level, const std::string& cause) {
    Record({"level", level, {{"state", "fail"}, {"cause", cause}}});
}
void AnalyticsRecorderBase::CustomEvent(const std::string& name, const EventParams& params) {
    Record({"custom", name, params});
}
void AnalyticsRecorderBase::ChargeRequested(const ChargeRequest& r) {
    Record({"charge_request",
            r.orderId,
            {{"item", r.item},
             {"amount", Number(r.amount)},
             {"currency", r.currency},
             {"virtualAmount", Number(r.virtualAmount)},
             {"paymentType", r.paymentType}}});
}
void AnalyticsRecorderBase::ChargeSucceeded(const std::string& orderId) { Record({"charge_success", orderId, {}}); }
void AnalyticsRecorderBase::CurrencyReward(double virtualAmount, const std::string& reason) {
    Record({"reward", reason, {{"virtualAmount", Number(virtualAmount)}}});
}
void AnalyticsRecorderBase::StandardEvent(const std::string& name, const EventParams& params) {
    Record({"standard", name, params});
}

}  // namespace engine
