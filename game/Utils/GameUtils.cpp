#include "game/Utils/GameUtils.h"

#include "game/Core/Const.h"
#include "game/Services/IronManager.h"
#include "game/Utils/TarnixUtils.h"
#include "engine/anim/ImpulseSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace VantorGame::Utils {

std::string GameUtils::FormatTime(float seconds) { return Tarnix::Shared::TarnixUtils::FormatTime(seconds); }

void GameUtils::ShakeScreen(const engine::Vector3& direction, float strength) {
    engine::Engine* eng = engine::Engine::Current();
    if (!eng) return;
    // The rig's source is named: a blast carries its own source with its own shake, and
    // the first source of the type could be the blast's.
    engine::GameObject* rig = eng->Find(Core::Const::CameraShakeObject);
    auto* source = rig ? rig->GetComponent<engine::ImpulseSource>() : nullptr;
    if (!rig) source = eng->FindObjectOfType<engine::ImpulseSource>();  // a scene with an unnamed rig
    if (source) source->GenerateImpulse({direction.x * strength, direction.y * strength, 0});
}

engine::Vector3 GameUtils::GetVerticalDir(const engine::Vector3& dir) {
    if (dir.z == 0) return {0, 0, -1};
    if (dir.x == 0) {
        // The formula divides by x; its limit as x shrinks is a unit step along -z's sign on x.
        return {dir.z > 0 ? -1.0f : 1.0f, 0, 0};
    }
    return engine::math::Normalized({-dir.z / dir.x, 0, 1});
}

void GameUtils::UpdateChildsLayer(engine::Transform* trans, int layer) {
    if (!trans) return;
    for (engine::Transform* child : trans->Children()) {
        if (child->childCount() > 0) UpdateChildsLayer(child, layer);
        child->gameObject()->SetLayer(layer);
    }
}

std::string GameUtils::GetGamePrefixName(const std::string& sName) { return Core::Const::GamePrefix + sName; }

void GameUtils::ADHelper::ShowVideo(std::function<void()> actionA, std::function<void()> actionB) {
    engine::Log::Info("展示视频");
    // The same request PlanManager::showVideo makes, without reaching up to the UI.
    if (auto* iron = Services::IronManager::Instance()) iron->showVideo(std::move(actionA), std::move(actionB));
}

void GameUtils::ADHelper::ShowChaping() {
    engine::Log::Info("展示插屏");
    if (auto* iron = Services::IronManager::Instance()) iron->showChaping();
}

}  // namespace VantorGame::Utils
