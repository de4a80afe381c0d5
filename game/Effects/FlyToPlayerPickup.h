#pragma once
// One effect object flown to the player: straight away (Default) or after a hop onto a
// point nearby (JumpTo). Its arrival raises OnComplete and removes this object.
#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Reflect.h"

namespace engine {
class GameObject;
class Prefab;
}  // namespace engine

namespace VantorGame::Effects {

enum class FlyToType : int32_t { Default = 0, JumpTo = 1 };

class FlyToPlayerPickup : public engine::Component {
public:
    FlyToType fType = FlyToType::Default;
    std::shared_ptr<engine::Prefab> effectPrefab;
    engine::Event<> OnComplete;

    void Reflect(engine::Reflector& r) override;
    void OnEnable() override;
    bool WantsUpdates() const override { return false; }

    void MovePickup();
    void JumpTo();
    void runComplete2(engine::GameObject* obj);

private:
    bool started = false;
};

}  // namespace VantorGame::Effects

template <>
struct engine::EnumNames<VantorGame::Effects::FlyToType> {
    static const EnumInfo& Get() {
        static EnumInfo info{{"Default", "JumpTo"}, 0};
        return info;
    }
};
