#pragma once
// What one frame draws, gathered from the scene by the RenderSystem: per camera, the
// opaque and transparent draw lists (transparent back to front), blob shadows and
// particle quads, plus the light and render settings. Renderers only draw it.
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

class Camera;
class GameObject;

struct DrawItem {
    const Mesh* mesh = nullptr;
    Matrix4 model{1.0f};
    Material material;
    /// Distance along the camera's view direction (for sorting).
    float depth = 0;
    /// Procedural meshes are drawn from both sides; built-in shapes cull their back faces.
    bool twoSided = false;
    const GameObject* object = nullptr;
};

/// A soft dark rounded rectangle on the top of a receiver, under a caster.
struct ShadowBlob {
    Vector3 center{0};
    /// Half sizes along world X and Z.
    Vector2 extents{0.5f, 0.5f};
    float strength = 0.45f;
    float radius() const { return glm::length(extents); }
};

struct ParticleQuad {
    Vector3 position{0};
    float size = 0.1f;
    Color color;
    bool additive = true;
    float depth = 0;
};

struct CameraView {
    const Camera* camera = nullptr;
    Matrix4 view{1.0f};
    Matrix4 projection{1.0f};
    Vector3 eye{0};
    Color clearColor;
    /// Render texture to draw into; empty for the screen.
    std::string target;
    int width = 0;
    int height = 0;
    std::vector<DrawItem> opaque;       // by queue, then front to back
    std::vector<DrawItem> transparent;  // by queue, then back to front
    std::vector<ShadowBlob> shadows;
    std::vector<ParticleQuad> particles;  // back to front
};

struct PointLightItem {
    Vector3 position{0};
    Color color = Color::White();
    float intensity = 1.0f;
    float range = 10.0f;
};

struct FrameLighting {
    bool hasLight = false;
    /// Direction the light travels (towards the scene).
    Vector3 direction{0.3f, -1.0f, 0.4f};
    Color color = Color::White();
    float intensity = 1.0f;
    RenderLook look;  // the scene's RenderSettings, or the defaults
    /// Enabled point lights, nearest to the first screen camera first, at most
    /// Light::MaxPointLights.
    std::vector<PointLightItem> points;
};

struct RenderFrame {
    FrameLighting lighting;
    /// In drawing order: texture cameras first, then screen cameras by depth.
    std::vector<CameraView> views;
    int screenWidth = 0;
    int screenHeight = 0;
};

}  // namespace engine
