/*
 * Turns the scene into a RenderFrame each frame and passes it to a replaceable backend. BuildFrame
 * gathers lighting, places the meshes, derives blob shadows, and then culls and sorts draw items
 * for each enabled camera. OnRender draws that frame and raises the version of the textures it
 * targeted. The frame points to live cameras, meshes and objects instead of copying them, so it
 * must not outlive them.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <array>

#include "engine/core/Camera.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/render/FanMesh.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

namespace engine {
namespace {

/// A renderer's world placement, worked out once per frame and shared by every view.
struct Placed {
    const MeshRenderer* renderer;
    Matrix4 model;
    MeshBounds bounds;
    bool billboard;
    bool upright;
};

/// The six clip planes of a view-projection matrix (normals pointing inside).
std::array<Vector4, 6> FrustumPlanes(const Matrix4& vp) {
    // glm stores columns, so the transpose makes the rows accessible as t[i]. Adding a row to the
    // last one, or subtracting it, expresses the clip test -w <= x, y, z <= w as planes.
    Matrix4 t = glm::transpose(vp);
    std::array<Vector4, 6> planes{t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
    // With unit normals, the plane equation gives a real distance that can be compared with a
    // radius.
    for (Vector4& p : planes) p /= glm::length(Vector3(p));
    return planes;
}

bool SphereVisible(const std::array<Vector4, 6>& planes, const Vector3& c, float r) {
    // Rejects a sphere only when it lies wholly behind one plane. Near a frustum corner an
    // invisible sphere may still pass, which costs a draw but loses nothing.
    for (const Vector4& p : planes)
        if (glm::dot(Vector3(p), c) + p.w < -r) return false;
    return true;
}

Matrix4 BillboardModel(const Placed& p, const Camera& cam) {
    Vector3 pos = Vector3(p.model[3]);
    // The lengths of the matrix columns recover the scale. The object's own rotation is dropped
    // and replaced by one taken from the camera.
    Vector3 scale{glm::length(Vector3(p.model[0])), glm::length(Vector3(p.model[1])), glm::length(Vector3(p.model[2]))};
    Quaternion rot = cam.transform()->rotation();
    if (p.upright) {
        Vector3 f = cam.transform()->forward();
        f.y = 0;
        // A camera looking straight up or down has no horizontal direction left to normalise, so
        // the identity rotation is used.
        rot = glm::length(f) > 1e-5f ? math::LookRotation(glm::normalize(f)) : Quaternion(1, 0, 0, 0);
    }
    return glm::translate(Matrix4(1.0f), pos) * glm::mat4_cast(rot) * glm::scale(Matrix4(1.0f), scale);
}

/// Blob shadows: each caster darkens the highest receiver top below its centre.
std::vector<ShadowBlob> GatherShadows(const std::vector<Placed>& placed, float strength) {
    std::vector<ShadowBlob> out;
    if (strength <= 0) return out;
    std::vector<const Placed*> receivers;
    for (const Placed& p : placed)
        if (p.renderer->receiveShadows && !p.renderer->material.IsTransparent()) receivers.push_back(&p);
    for (const Placed& c : placed) {
        if (!c.renderer->castShadows || c.renderer->material.IsTransparent() || c.billboard) continue;
        Vector3 centre = c.bounds.center();
        float bottom = c.bounds.min.y;
        float best = -INFINITY;
        for (const Placed* r : receivers) {
            // A flat mesh has its top at its own bottom and would otherwise catch its own shadow.
            if (r == &c) continue;
            const MeshBounds& b = r->bounds;
            // Only the caster's centre has to be over the receiver, so a blob may reach past the
            // receiver's edge.
            if (centre.x < b.min.x || centre.x > b.max.x || centre.z < b.min.z || centre.z > b.max.z) continue;
            // The allowance of 0.05 still accepts a floor into which the caster has sunk slightly.
            if (b.max.y > bottom + 0.05f) continue;
            best = std::max(best, b.max.y);
        }
        if (best == -INFINITY) continue;
        Vector3 size = c.bounds.size();
        float height = bottom - best;
        // The shadow weakens and widens with height: a caster 1 unit up gets fade 0.75 and spread
        // 1.2, and from 4 units up there is no blob.
        float fade = math::Clamp01(1 - height / 4.0f);
        if (fade <= 0) continue;
        ShadowBlob blob;
        // Raised slightly so that the blob does not coincide with the surface it lies on.
        blob.center = {centre.x, best + 0.01f, centre.z};
        float spread = 1.1f + 0.1f * height;
        blob.extents = {0.5f * size.x * spread, 0.5f * size.z * spread};
        blob.strength = strength * fade;
        out.push_back(blob);
    }
    return out;
}

}  // namespace

void NullRenderer::Render(const RenderFrame& frame, Engine&) {
    ++framesRendered;
    lastFrame = frame;
}

RenderSystem::RenderSystem() : renderer(std::make_unique<NullRenderer>()) {}
RenderSystem::RenderSystem(std::unique_ptr<IRenderer> backend) : renderer(std::move(backend)) {
    // A null backend is replaced here and in SetBackend, so the calls through renderer need no
    // null check.
    if (!renderer) renderer = std::make_unique<NullRenderer>();
}
RenderSystem::~RenderSystem() = default;

void RenderSystem::SetBackend(std::unique_ptr<IRenderer> backend) {
    renderer = backend ? std::move(backend) : std::make_unique<NullRenderer>();
}

void RenderSystem::OnRender(Engine& engine) {
    RenderFrame frame = BuildFrame(engine);
    renderer->Render(frame, engine);
    // Versions rise only after the backend has been given the frame. Targets without a registered
    // texture are passed over.
    for (const CameraView& v : frame.views)
        if (RenderTexture* t = renderTextures.Find(v.target)) ++t->contentVersion;
    ++frames;
}

RenderFrame RenderSystem::BuildFrame(Engine& engine) {
    RenderFrame frame;
    frame.screenWidth = Screen::width();
    frame.screenHeight = Screen::height();

    FrameLighting& lit = frame.lighting;
    if (const RenderSettings* s = RenderSettings::Find(engine)) lit.look = s->look;
    for (const Light* l : engine.FindObjectsOfType<Light>()) {
        if (!l->enabled()) continue;
        if (l->lightType == LightType::Point) {
            if (l->range > 0 && l->intensity > 0)
                lit.points.push_back({l->transform()->position(), l->color, l->intensity, l->range});
            continue;
        }
        // Only the first enabled light that is not a point light is used; later ones are ignored.
        if (lit.hasLight) continue;
        lit.hasLight = true;
        lit.direction = math::Normalized(l->direction());
        lit.color = l->color;
        lit.intensity = l->intensity;
    }
    if (lit.points.size() > size_t(Light::MaxPointLights)) {
        // Keep the lamps nearest the main view; the order among equals stays the scene's.
        Vector3 eye{0};
        // Without a main camera, distances are measured from the world origin.
        if (const Camera* cam = Camera::main()) eye = cam->transform()->position();
        std::stable_sort(lit.points.begin(), lit.points.end(), [&](const PointLightItem& a, const PointLightItem& b) {
            return glm::length(a.position - eye) < glm::length(b.position - eye);
        });
        lit.points.resize(size_t(Light::MaxPointLights));
    }

    std::vector<Placed> placed;
    for (const MeshRenderer* r : engine.FindObjectsOfType<MeshRenderer>()) {
        if (!r->enabled()) continue;
        const Mesh& mesh = r->DrawnMesh();
        // Skipping invalid meshes here keeps indices past the vertex array out of the draw items.
        if (mesh.indices.empty() || !mesh.IsValid()) continue;
        const Billboard* bb = r->GetComponent<Billboard>();
        Matrix4 model = r->transform()->localToWorldMatrix();
        placed.push_back({r, model, mesh.bounds().Transformed(model), bb && bb->enabled(), bb && bb->lockUpright});
    }
    std::vector<ShadowBlob> shadows = GatherShadows(placed, lit.look.shadowStrength);

    std::vector<const Camera*> cameras;
    for (const Camera* c : engine.FindObjectsOfType<Camera>())
        if (c->enabled()) cameras.push_back(c);
    std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) {
        // Cameras with a target texture come first whatever their depth, so a texture is drawn
        // before the screen views of the same frame. Within each group the lower depth goes first.
        bool ta = !a->targetTexture.empty(), tb = !b->targetTexture.empty();
        if (ta != tb) return ta;
        return a->depth < b->depth;
    });

    std::vector<const ParticleSystem*> systems;
    for (const ParticleSystem* p : engine.FindObjectsOfType<ParticleSystem>())
        if (p->enabled() && p->particleCount() > 0) systems.push_back(p);

    for (const Camera* cam : cameras) {
        CameraView view;
        view.camera = cam;
        view.target = cam->targetTexture;
        // Registers the texture before the frame reaches the backend, which is also what lets
        // OnRender find it afterwards.
        if (!view.target.empty()) renderTextures.Request(view.target, cam->targetWidth, cam->targetHeight);
        view.width = cam->pixelWidth();
        view.height = cam->pixelHeight();
        view.view = cam->worldToCameraMatrix();
        view.projection = cam->projectionMatrix();
        view.eye = cam->transform()->position();
        view.clearColor = cam->backgroundColor;
        const Vector3 forward = cam->transform()->forward();
        const auto planes = FrustumPlanes(view.projection * view.view);

        for (const Placed& p : placed) {
            if (!cam->cullingMask.Contains(p.renderer->gameObject()->layer())) continue;
            Vector3 centre = p.bounds.center();
            // Half the diagonal of the world box, so the sphere encloses it: a 2 x 2 x 2 box gives
            // about 1.73.
            float radius = glm::length(p.bounds.size()) * 0.5f;
            if (!SphereVisible(planes, centre, radius)) continue;
            DrawItem item;
            item.mesh = &p.renderer->DrawnMesh();
            item.model = p.billboard ? BillboardModel(p, *cam) : p.model;
            item.material = p.renderer->material;
            // Depth is measured along the viewing direction, not as straight distance to the eye;
            // the sorts below use it.
            item.depth = glm::dot(centre - view.eye, forward);
            item.object = p.renderer->gameObject();
            // True for a renderer with a mesh of its own, such as a fan, and false for the shared
            // primitives.
            item.twoSided = p.renderer->mesh != nullptr;
            (item.material.IsTransparent() ? view.transparent : view.opaque).push_back(item);
        }
        // Within a queue, nearer items go first, so a depth test can reject what they hide.
        std::stable_sort(view.opaque.begin(), view.opaque.end(), [](const DrawItem& a, const DrawItem& b) {
            if (a.material.Queue() != b.material.Queue()) return a.material.Queue() < b.material.Queue();
            return a.depth < b.depth;
        });
        // Blending depends on what is already drawn, so here the farther items go first. The queue
        // still takes precedence over depth.
        std::stable_sort(view.transparent.begin(), view.transparent.end(), [](const DrawItem& a, const DrawItem& b) {
            if (a.material.Queue() != b.material.Queue()) return a.material.Queue() < b.material.Queue();
            return a.depth > b.depth;
        });

        for (const ShadowBlob& s : shadows)
            if (SphereVisible(planes, s.center, s.radius())) view.shadows.push_back(s);

        for (const ParticleSystem* ps : systems) {
            if (!cam->cullingMask.Contains(ps->gameObject()->layer())) continue;
            for (const Particle& p : ps->Particles()) {
                ParticleQuad q;
                q.position = p.position;
                q.size = ps->SizeOf(p);
                q.color = ps->ColorOf(p);
                q.additive = ps->additive;
                q.depth = glm::dot(p.position - view.eye, forward);
                view.particles.push_back(q);
            }
        }
        // Particles of all systems share one list and are sorted together, so overlapping systems
        // blend from far to near.
        std::stable_sort(view.particles.begin(), view.particles.end(),
                         [](const ParticleQuad& a, const ParticleQuad& b) { return a.depth > b.depth; });
        frame.views.push_back(std::move(view));
    }
    return frame;
}

Picture RenderSystem::CaptureScreen() {
    Picture img;
    // Anything a failed read left in img is discarded.
    if (!renderer->ReadScreen(img)) return {};
    return img;
}

bool RenderSystem::CaptureScreenToTexture(const std::string& name) {
    // The entry must exist before the copy, because the backend is given only the name and the
    // version update below dereferences Find's result. If the copy fails, the entry remains with
    // its version unchanged.
    renderTextures.Request(name, Screen::width(), Screen::height());
    if (!renderer->CopyScreenToTexture(name)) return false;
    ++renderTextures.Find(name)->contentVersion;
    return true;
}

// Makes the rendering components known to the registry under their string names.
void RegisterRenderComponents(ComponentRegistry& registry) {
    registry.Register<MeshRenderer>("MeshRenderer");
    registry.Register<Billboard>("Billboard");
    registry.Register<Light>("Light");
    registry.Register<RenderSettings>("RenderSettings");
    registry.Register<ParticleSystem>("ParticleSystem");
    registry.Register<FanMesh>("FanMesh");
}

}  // namespace engine
