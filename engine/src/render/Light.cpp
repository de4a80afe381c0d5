/*
 * Exposes light and scene-look fields to reflection and answers two questions for the frame
 * builder: where a light points and which settings apply.
 */
#include "engine/render/Light.h"

#include "engine/core/Engine.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"

namespace engine {

void Light::Reflect(Reflector& r) {
    r.Field("lightType", lightType);
    r.Field("color", color);
    r.Field("intensity", intensity);
    r.Field("range", range);
}

Vector3 Light::direction() const { return transform()->forward(); }

void RenderLook::Reflect(Reflector& r) {
    r.Field("ambientColor", ambientColor);
    r.Field("groundColor", groundColor);
    r.Field("skyGradient", skyGradient);
    r.Field("skyTop", skyTop);
    r.Field("skyHorizon", skyHorizon);
    r.Field("fog", fog);
    r.Field("fogColor", fogColor);
    r.Field("fogStart", fogStart);
    r.Field("fogEnd", fogEnd);
    r.Field("shadowStrength", shadowStrength);
}

// Returns the first enabled settings object in the engine's order, so further enabled ones have no
// effect. The result is null when none is enabled, and callers must check for that.
const RenderSettings* RenderSettings::Find(const Engine& engine) {
    for (const RenderSettings* s : engine.FindObjectsOfType<RenderSettings>())
        if (s->enabled()) return s;
    return nullptr;
}

}  // namespace engine
