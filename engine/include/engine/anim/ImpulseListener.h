#pragma once
// Adds the running impulses' shake to its object's position (after the camera brain
// has placed the camera), and takes it away again as the shake dies down.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Reflect.h"

namespace engine {

class ImpulseListener : public Component {
public:
    float gain = 1;

    bool WantsUpdates() const override { return false; }
    void Reflect(Reflector& r) override;
    void OnEnable() override;
    void OnDisable() override;

    /// The shake offset applied on the last update.
    const Vector3& Offset() const { return applied; }
    /// World position of the object without the shake it was last given.
    Vector3 RestPosition() const;
    /// Applies the current shake; called by the animation system after the brains.
    void ApplyShake(const Vector3& displacement);

private:
    Vector3 applied{0};
    Vector3 rest{0};     // position without the shake
    Vector3 written{0};  // position left on the transform by the last update
    bool hasWritten = false;
};

}  // namespace engine
