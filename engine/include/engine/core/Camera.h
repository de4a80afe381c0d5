#pragma once
// A perspective camera: projection and the conversions between world and screen.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Reflect.h"

namespace engine {

struct Ray {
    Vector3 origin{0};
    Vector3 direction{0, 0, 1};
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

class Camera : public Component {
public:
    float fieldOfView = 60.0f;     // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1};
    /// Draw order among cameras: lower first.
    float depth = 0;
    LayerMask cullingMask = LayerMask(-1);
    /// Name of a render texture to draw into instead of the screen (empty: the screen).
    std::string targetTexture;
    /// Pixel size used when drawing into a texture.
    int targetWidth = 512, targetHeight = 512;

    Camera();
    ~Camera() override;

    bool WantsUpdates() const override { return false; }
    void Reflect(Reflector& r) override;

    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;
    Matrix4 projectionMatrix() const;
    Matrix4 worldToCameraMatrix() const;

    /// Screen pixel (x right, y up from the bottom) and depth in world units in front of the camera.
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    /// Viewport point (0..1 each way) and depth.
    Vector3 WorldToViewportPoint(const Vector3& world) const;
    /// World point at screen pixel (x, y) and depth z in front of the camera.
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    /// Ray from the camera through a screen pixel.
    Ray ScreenPointToRay(const Vector2& screen) const;

    /// The first enabled camera tagged "MainCamera" in the loaded scenes, or null.
    /// Looks through the cameras that exist rather than the whole hierarchy, which
    /// matters when every floating mark turns to the camera each frame.
    static Camera* main();
};

}  // namespace engine
