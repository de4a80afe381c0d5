#pragma once
// The scene's lights: one directional light shining along its object's forward, and
// point lights (lamps) that light what lies within their range; plus scene-wide render
// settings (ambient, sky, fog, shadows).
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Reflect.h"

namespace engine {

class Engine;
class Reflector;

enum class LightType { Directional, Point };

template <>
struct EnumNames<LightType> {
    static const EnumInfo& Get() {
        static EnumInfo info{{"Directional", "Point"}, 0};
        return info;
    }
};

class Light : public Component {
public:
    /// The most point lights a frame draws (the nearest to the camera win).
    static constexpr int MaxPointLights = 8;

    LightType lightType = LightType::Directional;
    Color color{1.0f, 0.96f, 0.88f, 1};
    float intensity = 0.7f;
    /// Point lights: reach in world units; the light fades to nothing there.
    float range = 10.0f;

    bool WantsUpdates() const override { return false; }
    void Reflect(Reflector& r) override;
    /// Direction the light travels in world space (the object's forward).
    Vector3 direction() const;
};

/// Scene-wide look: ambient light, sky, fog and shadow darkness.
struct RenderLook {
    /// Light from every direction, added to the light's contribution.
    Color ambientColor{0.46f, 0.49f, 0.56f, 1};
    /// Ambient tint from below (the ambient blends towards it on downward faces).
    Color groundColor{0.30f, 0.28f, 0.28f, 1};
    /// Sky gradient drawn behind the scene (horizon at the bottom of the screen to top).
    bool skyGradient = true;
    Color skyTop{0.36f, 0.62f, 0.90f, 1};
    Color skyHorizon{0.80f, 0.89f, 0.96f, 1};
    /// Linear distance fog towards fogColor.
    bool fog = true;
    Color fogColor{0.80f, 0.87f, 0.93f, 1};
    float fogStart = 25.0f;
    float fogEnd = 80.0f;
    /// Darkness at the centre of blob shadows (0 none, 1 black).
    float shadowStrength = 0.45f;

    void Reflect(Reflector& r);
};

/// Holds the scene's look; the first active one in the scenes applies.
class RenderSettings : public Component {
public:
    RenderLook look;

    bool WantsUpdates() const override { return false; }
    void Reflect(Reflector& r) override { look.Reflect(r); }

    /// The first active RenderSettings in the scenes, or null.
    static const RenderSettings* Find(const Engine& engine);
};

}  // namespace engine
