#pragma once
// The interface's coin burst: coin icons spring out of an element, rest a moment and then
// fly to a target (the money counter). One burst at a time per element; the money itself
// is credited by whoever starts the burst.
#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class Image;
class Sprite;
class Transform;
}  // namespace engine

namespace Tarnix::Shared {

class UICurrencyCollect : public engine::Component {
public:
    int32_t maxIcon = 0;
    int32_t minIcon = 0;
    /// The amount that earns `maxIcon` icons; smaller amounts get `minIcon`.
    int32_t maxCurrency = 0;
    /// Radius of the spread, in the canvas's world units (screen pixels).
    float range = 0;
    float timeToBoom = 0;
    float timeToStop = 0;
    float timeToCollect = 0;
    /// The icon copied for each coin; hidden itself.
    engine::Ref<engine::Image> prefab;
    /// Raised when a burst has ended (not when it was stopped).
    engine::Event<> OnComplete;

    engine::RoutineHandle ani;
    engine::Ref<engine::Transform> parentOfCurrency;

    void Reflect(engine::Reflector& r) override;
    void OnEnable() override;
    bool WantsUpdates() const override { return false; }

    bool isPlaying() const { return bool(ani); }
    std::shared_ptr<engine::Sprite> sprite() const;
    void SetSprite(std::shared_ptr<engine::Sprite> s);
    const engine::Vector3& startPos() const { return _startPos; }
    void SetStartPos(const engine::Vector3& p) { _startPos = p; }

    /// How many icons a burst for `count` shows.
    int32_t IconCount(int32_t count) const;
    /// Starts a burst for `count` ending at the world position `to`; ignored while one runs.
    void BoombToCollectCurrency(int32_t count, engine::Vector3 to);
    /// Ends a running burst at once: its icons go and no OnComplete is raised.
    void StopAni();
    void CreateParent();
    engine::GameObject* CreateCurrencyObj();

private:
    engine::Routine Burst(int32_t icons, engine::Vector3 to);
    engine::Vector3 _startPos{0, 0, 0};
    bool enabledOnce = false;
    bool running = false;
};

}  // namespace Tarnix::Shared
