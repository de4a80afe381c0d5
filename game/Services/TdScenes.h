#pragma once
// The analytics wrapper: level (mission) events and custom events, sent to the
// engine's analytics provider. One persistent object, created on first use.
#include <map>
#include <string>

#include "engine/core/Component.h"

namespace VantorGame::Services {

class TdScenes : public engine::Component {
public:
    static constexpr int32_t LV_BEGIN = 0;
    static constexpr int32_t LV_COMPLET = 1;
    static constexpr int32_t LV_FAILED = 2;

    ~TdScenes() override;
    /// The existing wrapper, or a new persistent object "TdScenes" carrying one.
    static TdScenes* Instance();

    void Awake() override;
    bool WantsUpdates() const override { return false; }

    /// Level events: 2 fail, 1 complete, anything else begin.
    void event_lv(int32_t state = 0, const std::string& missionId = "", const std::string& cause = "");
    /// A custom event with one parameter.
    void event_custom(const std::string& eventId = "", const std::string& key = "set", const std::string& value = "1");
    /// A custom event with a parameter map.
    void event_dic(const std::string& eventId, const std::map<std::string, std::string>& parameters);
};

}  // namespace VantorGame::Services
