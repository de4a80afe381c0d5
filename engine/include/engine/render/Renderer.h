#pragma once
// The renderer interface the app's GPU renderer implements, the null renderer used
// headless, and the RenderSystem subsystem that gathers each frame for it.
#include <memory>
#include <string>

#include "engine/core/Subsystem.h"
#include "engine/render/Picture.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/RenderTexture.h"

namespace engine {

class Engine;

class IRenderer {
public:
    virtual ~IRenderer() = default;
    /// Draws a gathered frame (and whatever overlays the renderer adds, such as UI).
    virtual void Render(const RenderFrame& frame, Engine& engine) = 0;
    /// The last rendered screen picture; false when there is none.
    virtual bool ReadScreen(Picture& out) = 0;
    /// Copies the last rendered screen into a named render texture.
    virtual bool CopyScreenToTexture(const std::string& name) = 0;
};

/// Draws nothing; counts frames and keeps the last one for tests.
class NullRenderer : public IRenderer {
public:
    void Render(const RenderFrame& frame, Engine& engine) override;
    bool ReadScreen(Picture&) override { return false; }
    bool CopyScreenToTexture(const std::string&) override { return false; }

    int framesRendered = 0;
    RenderFrame lastFrame;
};

class RenderSystem : public Subsystem {
public:
    /// Starts with a NullRenderer.
    RenderSystem();
    explicit RenderSystem(std::unique_ptr<IRenderer> backend);
    ~RenderSystem() override;

    void SetBackend(std::unique_ptr<IRenderer> backend);
    IRenderer& backend() { return *renderer; }

    void OnRender(Engine& engine) override;

    /// Gathers what the cameras see this frame (no drawing).
    RenderFrame BuildFrame(Engine& engine);

    RenderTextureRegistry& textures() { return renderTextures; }

    /// The last rendered screen as a picture (empty headless).
    Picture CaptureScreen();
    /// Copies the last rendered screen into render texture `name`.
    bool CaptureScreenToTexture(const std::string& name);

    /// Frames drawn so far.
    int64_t framesRendered() const { return frames; }

private:
    std::unique_ptr<IRenderer> renderer;
    RenderTextureRegistry renderTextures;
    int64_t frames = 0;
};

/// Registers MeshRenderer, Billboard, Light, RenderSettings, ParticleSystem and FanMesh.
class ComponentRegistry;
void RegisterRenderComponents(ComponentRegistry& registry);

}  // namespace engine
