#include "game/Services/TdScenes.h"

#include "engine/core/Engine.h"
#include "engine/services/Services.h"
#include "game/Shared/SingleInstance.h"

namespace VantorGame::Services {
using Instances = Tarnix::Shared::SingleInstance<TdScenes>;

TdScenes::~TdScenes() = default;

TdScenes* TdScenes::Instance() {
    if (TdScenes* t = Instances::Get()) return t;
    engine::Engine* eng = engine::Engine::Current();
    if (!eng) return nullptr;
    if (auto* found = eng->FindObjectOfType<TdScenes>()) {
        Instances::Claim(found);
        return found;
    }
    auto* go = eng->CreateGameObject("TdScenes");
    eng->MarkPersistent(go);
    return go->AddComponent<TdScenes>();
}

void TdScenes::Awake() {
    Instances::Claim(this);
}

void TdScenes::event_lv(int32_t state, const std::string& missionId, const std::string& cause) {
    auto& analytics = engine::Services::Analytics();
    if (state == LV_FAILED) analytics.LevelFail(missionId, cause);
    else if (state == LV_COMPLET) analytics.LevelComplete(missionId);
    else analytics.LevelBegin(missionId);
}

void TdScenes::event_custom(const std::string& eventId, const std::string& key, const std::string& value) {
    engine::Services::Analytics().CustomEvent(eventId, {{key, value}});
}

void TdScenes::event_dic(const std::string& eventId, const std::map<std::string, std::string>& parameters) {
    engine::Services::Analytics().CustomEvent(eventId, parameters);
}

}  // namespace VantorGame::Services
