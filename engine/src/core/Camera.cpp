#include "engine/core/Camera.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"

#include <vector>

namespace engine {

void Camera::Reflect(Reflector& r) {
    r.Field("fieldOfView", fieldOfView);
    r.Field("nearClipPlane", nearClipPlane);
    r.Field("farClipPlane", farClipPlane);
    r.Field("backgroundColor", backgroundColor);
    r.Field("depth", depth);
    r.Field("cullingMask", cullingMask);
    r.Field("targetTexture", targetTexture);
    r.Field("targetWidth", targetWidth);
    r.Field("targetHeight", targetHeight);
}

int Camera::pixelWidth() const { return targetTexture.empty() ? Screen::width() : targetWidth; }
int Camera::pixelHeight() const { return targetTexture.empty() ? Screen::height() : targetHeight; }
float Camera::aspect() const { return float(pixelWidth()) / float(pixelHeight()); }

Matrix4 Camera::projectionMatrix() const {
    return glm::perspective(fieldOfView * math::Deg2Rad, aspect(), nearClipPlane, farClipPlane);
}

Matrix4 Camera::worldToCameraMatrix() const {
    // Camera space is GL's (x right, y up, looking down -Z) while the object's forward
    // is +Z and its right +X: only z flips. (A look-at matrix would also mirror x.)
    Vector3 eye = transform()->position();
    Vector3 r = transform()->right();
    Vector3 u = transform()->up();
    Vector3 f = transform()->forward();
    Matrix4 m(1.0f);
    for (int i = 0; i < 3; ++i) {
        m[i][0] = r[i];
        m[i][1] = u[i];
        m[i][2] = -f[i];
    }
    m[3][0] = -glm::dot(r, eye);
    m[3][1] = -glm::dot(u, eye);
    m[3][2] = glm::dot(f, eye);
    return m;
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    Vector4 view = worldToCameraMatrix() * Vector4(world, 1.0f);
    Vector4 clip = projectionMatrix() * view;
    float w = clip.w != 0 ? clip.w : 1e-6f;
    return {(clip.x / w) * 0.5f + 0.5f, (clip.y / w) * 0.5f + 0.5f, -view.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    Vector3 v = WorldToViewportPoint(world);
    return {v.x * float(pixelWidth()), v.y * float(pixelHeight()), v.z};
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    Ray ray = ScreenPointToRay({screen.x, screen.y});
    // Depth is measured along the camera's forward, not along the ray.
    float cosA = glm::dot(ray.direction, transform()->forward());
    return ray.origin + ray.direction * (cosA > 1e-6f ? screen.z / cosA : screen.z);
}

Ray Camera::ScreenPointToRay(const Vector2& screen) const {
    float ndcX = screen.x / float(pixelWidth()) * 2.0f - 1.0f;
    float ndcY = screen.y / float(pixelHeight()) * 2.0f - 1.0f;
    Matrix4 inv = glm::inverse(projectionMatrix() * worldToCameraMatrix());
    Vector4 nearP = inv * Vector4(ndcX, ndcY, -1.0f, 1.0f);
    Vector4 farP = inv * Vector4(ndcX, ndcY, 1.0f, 1.0f);
    Vector3 n = Vector3(nearP) / nearP.w;
    Vector3 f = Vector3(farP) / farP.w;
    Vector3 origin = transform()->position();
    return Ray{origin, math::Normalized(f - n)};
}

namespace {

// Every camera component in existence, in any engine; kept by construction and
// destruction so a camera made inside a batch (before its OnEnable) is known too.
std::vector<Camera*>& AllCameras() {
    static std::vector<Camera*> cameras;
    return cameras;
}

Camera* MainByHierarchy(Engine& e) {
    for (GameObject* g : e.FindGameObjectsWithTag("MainCamera")) {
        if (auto* c = g->GetComponent<Camera>(); c && c->enabled()) return c;
    }
    return nullptr;
}

}  // namespace

Camera::Camera() { AllCameras().push_back(this); }
Camera::~Camera() { std::erase(AllCameras(), this); }

Camera* Camera::main() {
    Engine* e = Engine::Current();
    if (!e) return nullptr;
    Camera* found = nullptr;
    for (Camera* c : AllCameras()) {
        GameObject* g = c->gameObject();
        if (!g || g->GetEngine() != e || !g->activeInHierarchy() || g->IsDestroying() || g->tag != "MainCamera")
            continue;
        // The object's first camera speaks for it, as in the hierarchy's answer.
        if (g->GetComponent<Camera>() != c || !c->enabled()) continue;
        // Several candidates: the first in hierarchy order wins.
        if (found) return MainByHierarchy(*e);
        found = c;
    }
    return found;
}

}  // namespace engine
