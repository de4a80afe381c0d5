#pragma once
// The OpenGL renderer: draws the frames the engine's RenderSystem gathers. With
// multisampling, or when the window's size is not the screen's, the screen is drawn
// into an off-screen target that Present() copies to the window. Otherwise it is drawn
// straight into the window (a software rasteriser spends a full-screen pass on the
// copy), and a capture draws the last frame again into the off-screen target.
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/GlProgram.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/Renderer.h"

namespace vantor {

class GlRenderer : public engine::IRenderer {
public:
    /// Something drawn over the 3D views into the screen target (the UI). `again`: draw
    /// exactly what the last call drew (a capture of a frame drawn straight into the window).
    using OverlayPass = std::function<void(engine::Engine&, int width, int height, bool again)>;

    GlRenderer();
    ~GlRenderer() override;

    /// Makes the buffers on the current context; false with `error` set. Each pass's
    /// program is compiled when a frame first draws that pass.
    bool Init(bool gles, std::string& error);
    /// Compiles every program and every lit variant a frame could ask for; false with
    /// the first failure in `error` (proves the shader sources build on this context).
    bool BuildEveryProgram(std::string& error);
    /// Programs compiled so far (passes drawn and lit variants used), for memory checks.
    int builtPrograms() const;
    /// Size of the screen target in pixels (the window's drawable).
    void SetScreenSize(int width, int height);

    void Render(const engine::RenderFrame& frame, engine::Engine& engine) override;
    bool ReadScreen(engine::Picture& out) override;
    bool CopyScreenToTexture(const std::string& name) override;

    /// Copies the finished screen to the window's framebuffer (nothing to do when the
    /// frame was drawn straight into it).
    void Present(int width, int height);
    /// Size of the window's drawable; with one sample and the screen's size, frames are
    /// drawn straight into the window when it has a depth buffer.
    void SetWindowSize(int width, int height);
    /// False keeps every frame in the off-screen target (tests compare both ways).
    void SetDrawToWindow(bool allowed) { toWindowAllowed = allowed; }
    /// Whether the last frame was drawn straight into the window.
    bool drewToWindow() const { return lastToWindow; }
    /// Pixels of the window's framebuffer as drawn since the last swap, opaque.
    bool ReadWindow(engine::Picture& out);
    /// GL texture holding render texture `name` (0 when it does not exist yet).
    unsigned TextureOf(const std::string& name) const;
    /// Pixels of render texture `name`; false when it does not exist.
    bool ReadTexture(const std::string& name, engine::Picture& out);

    void AddOverlay(OverlayPass pass) { overlays.push_back(std::move(pass)); }
    /// Multisampling of the screen (1: none); takes effect on the next frame.
    void SetMultisampling(int samples) { msaaSamples = samples < 1 ? 1 : samples; }
    int multisampling() const { return msaaSamples; }
    /// The GL_RENDERER string of the context (names the GPU or the software rasteriser).
    std::string RendererName() const;
    /// Draw calls of the last frame (for the debug overlay and benchmarks).
    int drawCalls() const { return lastDrawCalls; }

private:
    struct Target;
    struct GpuMesh;
    struct ViewMeshes {
        std::vector<GpuMesh*> opaque, transparent;
    };
    Target& TargetFor(const std::string& name, int width, int height);
    GpuMesh& Upload(const engine::Mesh& mesh);
    void DrawView(const engine::CameraView& view, const engine::FrameLighting& lighting, const Target& target,
                  bool clearColour, bool toScreen, ViewMeshes* meshesOfView, bool again);
    /// Draws the list; `meshesOfList` records the GPU meshes drawn, or (when `again`)
    /// names them for a list drawn before, whose engine meshes may be gone.
    void DrawItems(const std::vector<engine::DrawItem>& items, bool transparent, std::vector<GpuMesh*>* meshesOfList,
                   bool again);
    /// Draws the screen's views and overlays of the frame drawn last into the off-screen
    /// target, when that frame went straight to the window; false when there is none.
    bool RedrawIntoScreenTarget();
    bool DrawsToWindow() const;
    void DrawShadows(const engine::CameraView& view);
    void DrawParticles(const engine::CameraView& view, const Target& target);
    /// Copies the target's depth into a texture the particle shader can read.
    void CopySceneDepth(const Target& target);
    void EvictUnusedMeshes();

    static constexpr int kMaxLamps = 8;
    /// Which lit shader a draw needs: the material's unlit flag, the view's fog and lamps,
    /// whether the sun and the ambient can be lit per vertex (seen from both sides), whether
    /// the colour is the same over each triangle, and additive blending.
    struct LitKey {
        bool unlit = false;
        bool fog = false;
        int lamps = 0;
        bool vertexLight = false;
        bool twoSided = false;
        bool flatShade = false;
        bool additive = false;
        int Index() const {
            return (unlit ? 1 : 0) | (fog ? 2 : 0) | (vertexLight ? 4 : 0) | (twoSided ? 8 : 0) | (flatShade ? 16 : 0) |
                   (additive ? 32 : 0) | (lamps << 6);
        }
        bool operator==(const LitKey&) const = default;
    };
    struct LitVariant {
        GlProgram program;
        uint64_t viewStamp = 0;  // the view whose uniforms it holds
    };
    /// The view's share of the lit uniforms, kept to hand to each variant it draws with.
    struct LitView {
        engine::Matrix4 viewProj{1.0f};
        engine::Vector3 lightDir{0}, lightColour{0}, ambient{0}, ground{0}, eye{0}, fogColour{0};
        engine::Vector2 fog{0};
        bool fogOn = false;
        std::vector<engine::PointLightItem> lamps;
    };
    bool BuildLit(const LitKey& key, std::string& error);
    /// Binds the lit variant for `key` with this view's uniforms; null when it does not build.
    GlProgram* UseLit(const LitKey& key);

    std::map<int, std::unique_ptr<LitVariant>> litVariants;
    std::set<int> litFailures;
    LitView litView;
    uint64_t litViewStamp = 0;
    bool glesContext = false;
    LazyGlProgram sky, blob, particle;
    std::unique_ptr<Target> screen;
    std::map<std::string, std::unique_ptr<Target>> targets;
    std::unordered_map<uint64_t, std::unique_ptr<GpuMesh>> meshes;
    std::vector<OverlayPass> overlays;
    // The last frame drawn straight into the window, kept for a capture: its screen
    // views and the GPU meshes of their lists, in order (opaque, then transparent).
    std::vector<engine::CameraView> windowViews;
    engine::FrameLighting windowLighting;
    std::vector<ViewMeshes> windowMeshes;
    std::unique_ptr<Target> windowTarget;  // framebuffer 0, owning nothing
    bool redrawn = false;
    bool toWindowAllowed = true;
    bool lastToWindow = false;
    bool windowHasDepth = false;
    int windowWidth = 0, windowHeight = 0;
    engine::Engine* lastEngine = nullptr;
    unsigned emptyVao = 0;
    unsigned blobVao = 0, blobVbo = 0;
    unsigned particleVao = 0, particleVbo = 0;
    // Single-sampled copy of the depth drawn so far, read by soft particles.
    unsigned depthCopyFbo = 0, depthCopyTexture = 0;
    int depthCopyWidth = 0, depthCopyHeight = 0;
    int screenWidth = 540, screenHeight = 960;
    int msaaSamples = 4;
    int64_t frameNumber = 0;
    int drawCallCount = 0, lastDrawCalls = 0;
    bool hasFrame = false;
};

}  // namespace vantor
