/*
 * Draws a RenderFrame with OpenGL: each camera view goes to the screen or to a named texture, then
 * the overlay passes go on top of the screen. The screen is either the window itself or an
 * off-screen target that Present stretches into the window; when a capture is asked for after a
 * frame drawn to the window, that frame is drawn again off-screen from kept views and meshes.
 * Meshes are cached by id and version, and lit shader variants by LitKey. Init must run before
 * Render, and both need a current GL context.
 */
#include "app/GlRenderer.h"

#include "app/GlApi.h"

#include <algorithm>

#include "app/BlobShadowOutline.h"
#include "app/GlShaders.h"
#ifdef __EMSCRIPTEN__
#include "app/WebPage.h"
#endif
#include "engine/core/Log.h"

namespace vantor {

using namespace engine;

// A colour texture with depth; with samples > 1, drawing goes to multisampled
// buffers (drawFbo) that Resolve() folds into the texture.
struct GlRenderer::Target {
    // An id of 0 means the object does not exist. The first three belong to the texture that is
    // read, the ms ones to the multisampled buffers, which exist only with samples above 1.
    GLuint fbo = 0, colour = 0, depth = 0;
    GLuint msFbo = 0, msColour = 0, msDepth = 0;
    int width = 0, height = 0, samples = 1;
    // Holds nothing but this clear colour (a texture camera that saw nothing), so the same
    // empty view again has nothing to change.
    bool onlyCleared = false;
    engine::Color clearedTo;

    // A Target that was never created answers 0, which is GL's name for the window. That is how
    // windowTarget sends drawing to the window with nothing but a size set.
    GLuint drawFbo() const { return msFbo ? msFbo : fbo; }
    void Resolve() const {
        if (!msFbo) return;
        glBindFramebuffer(GL_READ_FRAMEBUFFER, msFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo);
        // A multisample resolve needs equal source and destination rectangles, so no scaling can
        // happen here; Present does that later from the resolved texture.
        glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }

    // Releases the old objects first, so it also serves for a resize. The new contents are
    // undefined until something clears or draws them, and framebuffer 0 is left bound.
    void Create(int w, int h, int sampleCount) {
        Destroy();
        width = w;
        height = h;
        samples = sampleCount;
        glGenTextures(1, &colour);
        glBindTexture(GL_TEXTURE_2D, colour);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glGenRenderbuffers(1, &depth);
        glBindRenderbuffer(GL_RENDERBUFFER, depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            Log::Error("render target " + std::to_string(w) + "x" + std::to_string(h) + " is incomplete");
        if (samples > 1) {
            glGenRenderbuffers(1, &msColour);
            glBindRenderbuffer(GL_RENDERBUFFER, msColour);
            // The same colour and depth formats as the single-sampled side, which GL ES demands
            // for a resolve.
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w, h);
            glGenRenderbuffers(1, &msDepth);
            glBindRenderbuffer(GL_RENDERBUFFER, msDepth);
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, w, h);
            glGenFramebuffers(1, &msFbo);
            glBindFramebuffer(GL_FRAMEBUFFER, msFbo);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msColour);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, msDepth);
            if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
                // Fall back to drawing straight into the texture.
                glDeleteFramebuffers(1, &msFbo);
                glDeleteRenderbuffers(1, &msColour);
                glDeleteRenderbuffers(1, &msDepth);
                // With msFbo at 0, drawFbo answers the texture's own framebuffer and Resolve does
                // nothing.
                msFbo = msColour = msDepth = 0;
                samples = 1;
            }
        }
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    void Destroy() {
        if (fbo) glDeleteFramebuffers(1, &fbo);
        if (colour) glDeleteTextures(1, &colour);
        if (depth) glDeleteRenderbuffers(1, &depth);
        if (msFbo) glDeleteFramebuffers(1, &msFbo);
        if (msColour) glDeleteRenderbuffers(1, &msColour);
        if (msDepth) glDeleteRenderbuffers(1, &msDepth);
        // Zeroed ids make a second Destroy harmless, including the one from the destructor. Width
        // and height keep their old values, so whoever wants to reuse the target must test fbo as
        // well as the size.
        fbo = colour = depth = msFbo = msColour = msDepth = 0;
        // The cleared picture is gone with its texture, so an empty view has to clear the next one
        // again.
        onlyCleared = false;
    }
    ~Target() { Destroy(); }
};

struct GlRenderer::GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei count = 0;
    // Every triangle's three normals are the same (boxes, planes, flat-shaded models).
    bool flat = false;
    // Every triangle's three colours are the same (no colours, or one per face).
    bool flatColours = false;
    // A value no mesh is expected to start with, so that the first Upload sees a difference and
    // fills the buffers.
    uint64_t version = ~0ull;
    // The frameNumber of the last Upload call for this mesh; EvictUnusedMeshes measures its age
    // from it.
    int64_t lastUsed = 0;
    ~GpuMesh() {
        if (vao) glDeleteVertexArrays(1, &vao);
        if (vbo) glDeleteBuffers(1, &vbo);
        if (ibo) glDeleteBuffers(1, &ibo);
    }
};

namespace {

// Ten packed floats, 40 bytes. The attribute offsets in Init (0, 12, 20 and 24) follow this order,
// so a change here must be made there too.
struct ParticleVertex {
    float x, y, z, u, v, size, r, g, b, a;
};

// The settings go into the bound vertex array and take their data from the buffer bound to
// GL_ARRAY_BUFFER at this moment, so both must be bound before the call. The stride and offset are
// in bytes.
void Attrib(GLuint index, GLint size, GLsizei stride, size_t offset) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset));
}

Vector3 Rgb(const Color& c) { return {c.r, c.g, c.b}; }

}  // namespace

GlRenderer::GlRenderer()
    : sky("sky", shaders::SkyVertex, shaders::SkyFragment),
      blob("shadow", shaders::BlobVertex, shaders::BlobFragment),
      particle("particle", shaders::ParticleVertex, shaders::ParticleFragment),
      screen(std::make_unique<Target>()),
      windowTarget(std::make_unique<Target>()) {}

// The context must still be current here, as meshes, targets and programs delete GL objects when
// they go. The screen and the two maps are emptied by hand; windowTarget owns no GL objects.
GlRenderer::~GlRenderer() {
    meshes.clear();
    targets.clear();
    screen.reset();
    if (emptyVao) glDeleteVertexArrays(1, &emptyVao);
    if (blobVao) glDeleteVertexArrays(1, &blobVao);
    if (blobVbo) glDeleteBuffers(1, &blobVbo);
    if (particleVao) glDeleteVertexArrays(1, &particleVao);
    if (particleVbo) glDeleteBuffers(1, &particleVbo);
    if (depthCopyFbo) glDeleteFramebuffers(1, &depthCopyFbo);
    if (depthCopyTexture) glDeleteTextures(1, &depthCopyTexture);
}

std::string GlRenderer::RendererName() const {
#ifdef __EMSCRIPTEN__
    if (std::string gpu = BrowserGpuName(); !gpu.empty()) return gpu;
#endif
    // glGetString can answer null, which must not reach the std::string constructor; the caller
    // then gets an empty name.
    const GLubyte* name = glGetString(GL_RENDERER);
    return name ? std::string(reinterpret_cast<const char*>(name)) : std::string();
}

// Compiles nothing and reports success: a shader that does not build shows up at its first use, or
// in BuildEveryProgram.
bool GlRenderer::Init(bool gles, std::string& /*error*/) {
    // Programs are compiled at first use: a software rasteriser keeps megabytes of
    // compiler state for every program, and a level draws only some of the passes.
    glesContext = gles;
    {
        // Frames go straight to the window only when it has a depth buffer of its own.
        GLint type = GL_NONE, bits = 0;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        // Asks for the type first, because the depth size may only be queried for an attachment
        // that exists. Without one, bits stays 0.
        glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &type);
        if (type != GL_NONE)
            glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE, &bits);
        // Each glGetError call returns one pending error, so the loop runs until none is left;
        // otherwise an error from the queries would be blamed on later calls.
        while (glGetError() != GL_NO_ERROR) {
        }
        windowHasDepth = bits >= 16;
    }
    // Must come before the first Get or Build, since the dialect is read when the program is
    // built.
    for (LazyGlProgram* p : {&sky, &blob, &particle}) p->SetDialect(gles);
    // A core profile refuses to draw without a vertex array bound, even when the draw reads no
    // buffers as the sky's does.
    glGenVertexArrays(1, &emptyVao);

    glGenVertexArrays(1, &blobVao);
    glGenBuffers(1, &blobVbo);
    glBindVertexArray(blobVao);
    glBindBuffer(GL_ARRAY_BUFFER, blobVbo);
    // The offsets count bytes of BlobVertex: three floats, then two from byte 12, then three from
    // byte 20. They must follow that struct's layout.
    Attrib(0, 3, sizeof(BlobVertex), 0);
    Attrib(1, 2, sizeof(BlobVertex), 12);
    Attrib(2, 3, sizeof(BlobVertex), 20);

    glGenVertexArrays(1, &particleVao);
    glGenBuffers(1, &particleVbo);
    glBindVertexArray(particleVao);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo);
    Attrib(0, 3, sizeof(ParticleVertex), 0);
    Attrib(1, 2, sizeof(ParticleVertex), 12);
    Attrib(2, 1, sizeof(ParticleVertex), 20);
    Attrib(3, 4, sizeof(ParticleVertex), 24);
    glBindVertexArray(0);
    return true;
}

void GlRenderer::SetWindowSize(int width, int height) {
    windowWidth = width;
    windowHeight = height;
}

// A direct draw needs a window of exactly the screen's size, no multisampling and a usable depth
// buffer. A 1280x720 screen in a 1920x1080 window therefore goes off-screen and is scaled by
// Present.
bool GlRenderer::DrawsToWindow() const {
    return toWindowAllowed && windowHasDepth && msaaSamples == 1 && windowWidth == screenWidth &&
           windowHeight == screenHeight;
}

void GlRenderer::SetScreenSize(int width, int height) {
    // At least 1 pixel each way, so that a minimised window does not ask for a texture of no size.
    screenWidth = width > 0 ? width : 1;
    screenHeight = height > 0 ? height : 1;
}

// Finds or makes the target for a name; the empty name stands for the screen. The entry holds a
// pointer, so the returned reference stays good while further names are added, but a call with
// another size throws the picture away.
GlRenderer::Target& GlRenderer::TargetFor(const std::string& name, int width, int height) {
    std::unique_ptr<Target>& t = name.empty() ? screen : targets[name];
    if (!t) t = std::make_unique<Target>();
    // Only the screen is multisampled; texture targets are small previews.
    int wantSamples = name.empty() ? msaaSamples : 1;
    if (t->width != width || t->height != height || !t->fbo || t->samples != wantSamples)
        t->Create(width, height, wantSamples);
    return *t;
}

// Returns the GPU copy of a mesh, filling its buffers only when the mesh's Version differs from
// the one uploaded last. Code that changes a mesh must therefore change its version, or the old
// shape stays on screen. The reference holds until the mesh is evicted.
GlRenderer::GpuMesh& GlRenderer::Upload(const Mesh& mesh) {
    std::unique_ptr<GpuMesh>& g = meshes[mesh.Id()];
    if (!g) {
        g = std::make_unique<GpuMesh>();
        glGenVertexArrays(1, &g->vao);
        glGenBuffers(1, &g->vbo);
        glGenBuffers(1, &g->ibo);
        glBindVertexArray(g->vao);
        glBindBuffer(GL_ARRAY_BUFFER, g->vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g->ibo);
        // A vertex is ten floats, 40 bytes: position, normal from byte 12 and colour from byte 24,
        // in the order the data loop below writes them.
        Attrib(0, 3, 40, 0);
        Attrib(1, 3, 40, 12);
        Attrib(2, 4, 40, 24);
    }
    // Set before the early return, so that drawing an unchanged mesh also counts as use.
    g->lastUsed = frameNumber;
    if (g->version == mesh.Version()) return *g;
    g->version = mesh.Version();

    // A mesh without normals gets them worked out on a local copy, as the mesh itself is const.
    // That copy lives to the end of the method because normals points into it.
    const std::vector<Vector3>* normals = &mesh.normals;
    Mesh withNormals;
    if (mesh.normals.empty()) {
        withNormals.vertices = mesh.vertices;
        withNormals.indices = mesh.indices;
        withNormals.RecalculateNormals();
        normals = &withNormals.normals;
    }
    std::vector<float> data;
    data.reserve(mesh.vertices.size() * 10);
    for (size_t i = 0; i < mesh.vertices.size(); ++i) {
        const Vector3& p = mesh.vertices[i];
        const Vector3& n = (*normals)[i];
        // Without colours each vertex is white. When colours are given there must be one per
        // vertex, as there must be for given normals, since both are read by vertex index.
        Color c = mesh.colors.empty() ? Color::White() : mesh.colors[i];
        data.insert(data.end(), {p.x, p.y, p.z, n.x, n.y, n.z, c.r, c.g, c.b, c.a});
    }
    // The element buffer binding belongs to the vertex array, so binding that array is what
    // directs the indices to this mesh. The array buffer binding does not, so it is bound by
    // itself.
    glBindVertexArray(g->vao);
    glBindBuffer(GL_ARRAY_BUFFER, g->vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.size() * sizeof(float)), data.data(), GL_DYNAMIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh.indices.size() * sizeof(uint32_t)), mesh.indices.data(),
                 GL_DYNAMIC_DRAW);
    g->count = GLsizei(mesh.indices.size());
    // Assumed until a triangle disagrees, and the loop stops at the first that does. A box with
    // four vertices of its own per face stays flat; one whose faces share corners with averaged
    // normals does not. DrawItems chooses the shader variant by this.
    g->flat = true;
    for (size_t i = 0; i + 2 < mesh.indices.size() && g->flat; i += 3) {
        const Vector3& n0 = (*normals)[mesh.indices[i]];
        g->flat = n0 == (*normals)[mesh.indices[i + 1]] && n0 == (*normals)[mesh.indices[i + 2]];
    }
    g->flatColours = true;
    // An empty colour list skips the loop and leaves the flag true, as white throughout is one
    // colour per face.
    for (size_t i = 0; i + 2 < mesh.indices.size() && g->flatColours && !mesh.colors.empty(); i += 3) {
        const Color& c0 = mesh.colors[mesh.indices[i]];
        g->flatColours = c0 == mesh.colors[mesh.indices[i + 1]] && c0 == mesh.colors[mesh.indices[i + 2]];
    }
    return *g;
}

// Draws the frame's views in their order, texture targets included, then the overlays over the
// screen. What a later capture needs is recorded along the way, but only when the frame goes
// straight to the window.
void GlRenderer::Render(const RenderFrame& frame, Engine& engine) {
    ++frameNumber;
    drawCallCount = 0;
    lastEngine = &engine;
    // Decided once, so that the whole frame goes to one place even if a setting changes before the
    // capture; lastToWindow remembers it.
    const bool toWindow = DrawsToWindow();
    redrawn = false;
    windowViews.clear();
    windowMeshes.clear();
    if (toWindow) {
        // The off-screen copy of the screen is only drawn for a capture.
        screen->Destroy();
        // Just the size is set. The framebuffer id stays 0, so the usual drawing code ends up in
        // the window.
        windowTarget->width = screenWidth;
        windowTarget->height = screenHeight;
        // Copied, like the views below, because a capture may come after the caller's frame is
        // gone.
        windowLighting = frame.lighting;
    }
    Target& s = toWindow ? *windowTarget : TargetFor("", screenWidth, screenHeight);
    bool screenCleared = false;
    for (const CameraView& view : frame.views) {
        bool toScreen = view.target.empty();
        Target& t = toScreen ? s : TargetFor(view.target, view.width, view.height);
        // A texture camera that sees nothing is only a clear: on a software rasteriser,
        // clearing again what holds that colour costs a pass over the texture and a wait
        // for the rasteriser's threads every frame.
        const bool empty = view.opaque.empty() && view.transparent.empty() && view.shadows.empty() &&
                           view.particles.empty();
        if (!toScreen) {
            // TargetFor has already run, so a texture remade for a new size has lost its
            // onlyCleared flag and is not skipped here.
            if (empty && t.onlyCleared && t.clearedTo == view.clearColor) continue;
            t.onlyCleared = empty;
            t.clearedTo = view.clearColor;
        }
        glBindFramebuffer(GL_FRAMEBUFFER, t.drawFbo());
        glViewport(0, 0, t.width, t.height);
        ViewMeshes* kept = nullptr;
        if (toWindow && toScreen) {
            windowViews.push_back(view);
            // This pointer is used up by the DrawView call below, before the next emplace_back can
            // move the list. Both lists gain one entry per screen view, so an index fits both.
            kept = &windowMeshes.emplace_back();
        }
        // The first screen camera clears the picture; later ones draw over it.
        DrawView(view, frame.lighting, t, !toScreen || !screenCleared, toScreen, kept, false);
        // Texture cameras do not count here: the first screen camera must still clear when one of
        // them was drawn before it.
        if (toScreen) screenCleared = true;
        else t.Resolve();
    }
    // Bound again because the last view may have been a texture camera with its own framebuffer
    // and viewport.
    glBindFramebuffer(GL_FRAMEBUFFER, s.drawFbo());
    glViewport(0, 0, s.width, s.height);
    // With no screen camera in the frame the screen would still hold old contents, so it is
    // cleared to black before the overlays.
    if (!screenCleared) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    // The last argument tells a pass whether this is a repeat for a capture. The overlays run
    // before Resolve, so they are multisampled along with the scene.
    for (const OverlayPass& pass : overlays) pass(engine, s.width, s.height, false);
    s.Resolve();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    lastToWindow = toWindow;
    lastDrawCalls = drawCallCount;
    hasFrame = true;
    // The meshes kept for a capture were all used in this very frame, so their age is 0 and the
    // eviction leaves them alone.
    if (frameNumber % 60 == 0) EvictUnusedMeshes();
}

// Makes sure the off-screen target holds the last frame. There is nothing to do when that frame
// was drawn off-screen anyway or was already repeated, so several captures of one frame cost one
// redraw. The engine passed to the last Render must still exist, since the overlays get it again.
bool GlRenderer::RedrawIntoScreenTarget() {
    if (!lastToWindow || redrawn) return true;
    if (!lastEngine) return false;
    // The same views, lists, GPU meshes and overlay draws as the frame in the window, into
    // a target of the same single sample: the same pixels.
    Target& s = *screen;
    if (!s.fbo || s.width != windowTarget->width || s.height != windowTarget->height || s.samples != 1)
        s.Create(windowTarget->width, windowTarget->height, 1);
    // Saved and put back below, so that a capture does not change the draw call count of the
    // frame.
    const int calls = drawCallCount;
    bool cleared = false;
    for (size_t i = 0; i < windowViews.size(); ++i) {
        glBindFramebuffer(GL_FRAMEBUFFER, s.drawFbo());
        glViewport(0, 0, s.width, s.height);
        // The final argument makes DrawItems take the kept GPU meshes by index in place of
        // uploading.
        DrawView(windowViews[i], windowLighting, s, !cleared, true, &windowMeshes[i], true);
        cleared = true;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, s.drawFbo());
    glViewport(0, 0, s.width, s.height);
    if (!cleared) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    for (const OverlayPass& pass : overlays) pass(*lastEngine, s.width, s.height, true);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    drawCallCount = calls;
    redrawn = true;
    return true;
}

// Draws one view into the framebuffer and viewport the caller has bound. Solid items come first,
// then the sky, shadows, transparent items and particles, as the later steps test against the
// depth the solid ones wrote. It ends with depth writes on and blending and culling off.
void GlRenderer::DrawView(const CameraView& view, const FrameLighting& lighting, const Target& target,
                          bool clearColour, bool toScreen, ViewMeshes* meshesOfView, bool again) {
    const RenderLook& look = lighting.look;
    // glClear obeys the depth mask, so with writes off the depth buffer would keep its old values.
    glDepthMask(GL_TRUE);
    if (clearColour) {
        // Texture cameras keep their background's alpha, so a preview can sit on the UI.
        glClearColor(view.clearColor.r, view.clearColor.g, view.clearColor.b, toScreen ? 1.0f : view.clearColor.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else {
        // A later screen camera keeps the colours below it and starts with fresh depth, so that
        // its items are not hidden by the earlier view.
        glClear(GL_DEPTH_BUFFER_BIT);
    }

    // What every lit variant reads the same for the whole view; a variant picks it up
    // the first time it draws in this view.
    ++litViewStamp;
    litView.viewProj = view.projection * view.view;
    litView.lightDir = lighting.direction;
    // Without a sun its colour is zero, so the lit shaders need no variant of their own for that
    // case.
    litView.lightColour = lighting.hasLight ? Rgb(lighting.color) * lighting.intensity : Vector3(0);
    litView.ambient = Rgb(look.ambientColor);
    litView.ground = Rgb(look.groundColor);
    litView.eye = view.eye;
    litView.fogColour = Rgb(look.fogColor);
    litView.fog = Vector2(look.fogStart, look.fogEnd);
    litView.fogOn = look.fog;
    litView.lamps.clear();
    // Lamps beyond kMaxLamps are dropped, so their order in lighting.points decides which ones
    // count.
    for (size_t i = 0; i < std::min(lighting.points.size(), size_t(kMaxLamps)); ++i)
        litView.lamps.push_back(lighting.points[i]);

    glEnable(GL_DEPTH_TEST);
    // With LEQUAL the sky, which lies on the far plane, passes where the depth is still the
    // cleared 1.0; GL_LESS would reject it there.
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    // The view flips Z (left-handed scene, right-handed GL), which flips the winding
    // the screen sees.
    glFrontFace(glm::determinant(view.view) < 0 ? GL_CW : GL_CCW);
    DrawItems(view.opaque, false, meshesOfView ? &meshesOfView->opaque : nullptr, again);

    // Only for the screen view that cleared: a later camera would paint over the picture below it,
    // and a texture camera would lose its own background. If the program does not build, the clear
    // colour stays.
    GlProgram* skyProgram = clearColour && look.skyGradient && toScreen ? sky.Get() : nullptr;
    if (skyProgram) {
        // After the opaque pass, on the far plane: only the pixels nothing covered are
        // shaded (the level's ground usually hides it all), with the picture unchanged.
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        skyProgram->Use();
        skyProgram->Set("uTop", Rgb(look.skyTop));
        skyProgram->Set("uHorizon", Rgb(look.skyHorizon));
        glBindVertexArray(emptyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        ++drawCallCount;
        glDepthMask(GL_TRUE);
    }

    glEnable(GL_BLEND);
    // From here on depth is tested but not written, so solid things hide blended ones while
    // blended ones do not cut holes into each other. Their result then depends on the order in the
    // view's lists.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    DrawShadows(view);
    DrawItems(view.transparent, true, meshesOfView ? &meshesOfView->transparent : nullptr, again);
    // DrawItems leaves culling as its last item needed it, and the particle quads are to be seen
    // whichever way they are wound.
    glDisable(GL_CULL_FACE);
    DrawParticles(view, target);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
}

bool GlRenderer::BuildLit(const LitKey& key, std::string& error) {
    // Each variant is compiled without the branches and the lamp loop it does not need:
    // a software rasteriser runs both sides of a branch and one masked pass of a loop
    // for every fragment, even when a uniform decides them.
    auto define = [](const char* name, int value) { return "#define " + std::string(name) + " " + std::to_string(value) + "\n"; };
    // GlProgram::Build puts the version line in front of these, which keeps it first as GLSL
    // demands. An unlit variant with fog starts with "#define UNLIT 1", "#define FOG 1" and
    // "#define LAMPS 0".
    std::string defines = define("UNLIT", key.unlit) + define("FOG", key.fog) + define("LAMPS", key.lamps) +
                          define("VERTEX_LIGHT", key.vertexLight) + define("TWO_SIDED", key.twoSided) +
                          define("FLAT_SHADE", key.flatShade) + define("ADDITIVE", key.additive);
    auto variant = std::make_unique<LitVariant>();
    if (!variant->program.Build((defines + shaders::LitVertex).c_str(), (defines + shaders::LitFragment).c_str(),
                                glesContext, error)) {
        error = "lit " + error;
        return false;
    }
    // Stored only once it is built, so an entry in litVariants can be drawn with as it is.
    litVariants[key.Index()] = std::move(variant);
    return true;
}

// Puts the variant for a key in use, building it at first need, and returns null when it does not
// build. The caller still has to set the uniforms that differ per item.
GlProgram* GlRenderer::UseLit(const LitKey& key) {
    auto it = litVariants.find(key.Index());
    if (it == litVariants.end()) {
        std::string error;
        if (!BuildLit(key, error)) {
            // insert reports true only for a new index, so a broken variant is logged once however
            // often it is asked for.
            if (litFailures.insert(key.Index()).second) Log::Error(error);
            return nullptr;
        }
        it = litVariants.find(key.Index());
    }
    LitVariant& v = *it->second;
    GlProgram& p = v.program;
    p.Use();
    // A program keeps its uniforms between uses. The stamp changes with each DrawView, so the
    // view's values are sent once per variant and view, not once per item.
    if (v.viewStamp == litViewStamp) return &p;
    v.viewStamp = litViewStamp;
    p.Set("uViewProj", litView.viewProj);
    p.Set("uLightDir", litView.lightDir);
    p.Set("uLightColor", litView.lightColour);
    p.Set("uAmbient", litView.ambient);
    p.Set("uGround", litView.ground);
    p.Set("uEye", litView.eye);
    p.Set("uFogColor", litView.fogColour);
    // The fog's share as one multiply-add of the distance: (d - start) / (end - start).
    const float fogScale = 1.0f / std::max(litView.fog.y - litView.fog.x, 0.001f);
    // With fog from 20 to 60 the scale is 0.025 and the offset -0.5, so a distance of 40 gives 40
    // * 0.025 - 0.5 = 0.5. The lower bound of 0.001 keeps equal start and end from dividing by
    // zero.
    p.Set("uFog", Vector2(fogScale, -litView.fog.x * fogScale));
    // Written out so that no strings are put together while drawing. The three tables hold eight
    // names each; raising kMaxLamps beyond that would leave null names at the end, so they must
    // grow with it.
    static const char* const kPos[kMaxLamps] = {"uPointPos[0]", "uPointPos[1]", "uPointPos[2]", "uPointPos[3]",
                                                "uPointPos[4]", "uPointPos[5]", "uPointPos[6]", "uPointPos[7]"};
    static const char* const kColour[kMaxLamps] = {"uPointColor[0]", "uPointColor[1]", "uPointColor[2]",
                                                   "uPointColor[3]", "uPointColor[4]", "uPointColor[5]",
                                                   "uPointColor[6]", "uPointColor[7]"};
    static const char* const kRange[kMaxLamps] = {"uPointRange[0]", "uPointRange[1]", "uPointRange[2]",
                                                  "uPointRange[3]", "uPointRange[4]", "uPointRange[5]",
                                                  "uPointRange[6]", "uPointRange[7]"};
    // A lit key's lamp count is the size of litView.lamps, so the index stays in range. It is part
    // of the key, so a level with three lamps uses a variant compiled for three.
    for (int i = 0; i < key.lamps; ++i) {
        const engine::PointLightItem& lamp = litView.lamps[size_t(i)];
        p.Set(kPos[i], lamp.position);
        p.Set(kColour[i], Rgb(lamp.color) * lamp.intensity);
        p.Set(kRange[i], lamp.range);
    }
    return &p;
}

// Builds the programs ahead of use, to find shader errors without drawing, and stops at the first
// failure with its log in error. The loops must follow the rules DrawItems uses for keys. With
// kMaxLamps at 8 they give 60 variants, 8 unlit and 52 lit.
bool GlRenderer::BuildEveryProgram(std::string& error) {
    for (LazyGlProgram* p : {&sky, &blob, &particle})
        if (!p->Build(error)) return false;
    // The keys DrawItems can make: unlit materials ignore lamps and vertex lighting, the
    // sun is lit per vertex only without lamps, and only colours worked out per vertex can
    // be flat.
    for (int unlit = 0; unlit < 2; ++unlit)
        for (int fog = 0; fog < 2; ++fog)
            for (int lamps = 0; lamps <= (unlit ? 0 : kMaxLamps); ++lamps)
                for (int vertexLight = 0; vertexLight < (unlit || lamps ? 1 : 2); ++vertexLight)
                    for (int twoSided = 0; twoSided <= vertexLight; ++twoSided)
                        for (int flatShade = 0; flatShade <= (unlit || vertexLight ? 1 : 0); ++flatShade)
                            for (int additive = 0; additive < 2; ++additive) {
                                LitKey key{unlit == 1,    fog == 1,       lamps,        vertexLight == 1,
                                           twoSided == 1, flatShade == 1, additive == 1};
                                if (!litVariants.count(key.Index()) && !BuildLit(key, error)) return false;
                            }
    return true;
}

int GlRenderer::builtPrograms() const {
    int n = int(litVariants.size());
    for (const LazyGlProgram* p : {&sky, &blob, &particle}) n += p->built() ? 1 : 0;
    return n;
}

// Draws a list in its given order. In a normal pass it uploads the meshes and notes them in
// meshesOfList; with again set it reads them back from there by index.
void GlRenderer::DrawItems(const std::vector<DrawItem>& items, bool transparent, std::vector<GpuMesh*>* meshesOfList,
                           bool again) {
    // Minus one matches neither mode, so the first transparent item sets the blend function. It
    // cannot be assumed from before, because DrawShadows sets another one.
    int additiveState = -1;
    GlProgram* current = nullptr;
    LitKey currentKey;
    for (size_t i = 0; i < items.size(); ++i) {
        const DrawItem& item = items[i];
        if (again && (!meshesOfList || i >= meshesOfList->size())) break;
        // A repeat takes the buffers of the frame already shown and skips the version check, so it
        // neither uploads nor touches lastUsed.
        GpuMesh& g = again ? *(*meshesOfList)[i] : Upload(*item.mesh);
        // Noted before the program is chosen, so that an item skipped below still takes its place
        // and index i keeps naming the same item.
        if (!again && meshesOfList) meshesOfList->push_back(&g);
        const Material& m = item.material;
        // Built-in shapes are wound consistently; procedural meshes may be seen from either side.
        if (item.twoSided) glDisable(GL_CULL_FACE);
        else glEnable(GL_CULL_FACE);
        if (transparent) {
            int additive = m.additive ? 1 : 0;
            // Ordinary blending treats alpha apart so that a texture's coverage adds up: alpha 0.5
            // over a clear 0 gives 0.5, where GL_SRC_ALPHA for both would give 0.25. Additive
            // items add their colour unweighted, whatever their alpha.
            if (additive != additiveState) {
                if (additive) glBlendFunc(GL_ONE, GL_ONE);
                else glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
                additiveState = additive;
            }
        }
        // The key holds just what changes the shader. A flat box without lamps gets vertexLight;
        // one lamp in the level turns that off, and with it twoSided and flatShade.
        LitKey key{m.unlit, litView.fogOn, m.unlit ? 0 : int(litView.lamps.size())};
        // Lamps fade with the distance to each fragment, so only the sun and the ambient
        // (which follow the normal alone) can be worked out per vertex.
        key.vertexLight = !m.unlit && key.lamps == 0 && g.flat;
        key.twoSided = key.vertexLight && item.twoSided;
        // A flat shaded colour comes from a single vertex of the triangle, so it is right only
        // where all three would work out the same.
        key.flatShade = (m.unlit || key.vertexLight) && g.flatColours;
        key.additive = transparent && m.additive;
        // Neighbours with the same key share the program already in use. An item whose variant
        // does not build is left out and the rest still draw.
        if (!current || !(key == currentKey)) {
            current = UseLit(key);
            currentKey = key;
            if (!current) continue;
        }
        GlProgram& lit = *current;
        lit.Set("uModel", item.model);
        // The inverse transpose keeps normals upright under uneven scale. Stretched by 2 in x, the
        // normal (1, 1, 0) becomes (0.5, 1, 0), still at right angles to the stretched edge (2,
        // -1, 0).
        lit.Set("uNormalMat", glm::mat3(glm::transpose(glm::inverse(item.model))));
        lit.Set("uColor", m.color);
        lit.Set("uEmission", Rgb(m.emission));
        glBindVertexArray(g.vao);
        glDrawElements(GL_TRIANGLES, g.count, GL_UNSIGNED_INT, nullptr);
        ++drawCallCount;
    }
}

// Gathers the outlines of a view's shadows into one buffer and draws them in a single call. It
// relies on DrawView for blending on, depth writes off and culling off.
void GlRenderer::DrawShadows(const CameraView& view) {
    if (view.shadows.empty()) return;
    GlProgram* program = blob.Get();
    if (!program) return;
    std::vector<BlobVertex> v;
    v.reserve(view.shadows.size() * 18);
    for (const ShadowBlob& s : view.shadows) AppendBlobOutline(s, v);
    // Zero and one for alpha leave the target's alpha as it was, so a shadow does not alter how a
    // texture preview covers the UI.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pulls the shadows slightly towards the viewer in depth; lying on the ground, they would
    // otherwise flicker against it. It is switched off again below so that later draws are not
    // shifted.
    glPolygonOffset(-1, -1);
    program->Use();
    program->Set("uViewProj", view.projection * view.view);
    glBindVertexArray(blobVao);
    glBindBuffer(GL_ARRAY_BUFFER, blobVbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(v.size() * sizeof(BlobVertex)), v.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(v.size()));
    ++drawCallCount;
    glDisable(GL_POLYGON_OFFSET_FILL);
}

// Copies the depth drawn so far into a texture. The particle shader cannot read it in place, since
// the targets keep depth in renderbuffers, possibly multisampled. One copy serves every view and
// is remade when the size changes.
void GlRenderer::CopySceneDepth(const Target& target) {
    if (!depthCopyFbo || depthCopyWidth != target.width || depthCopyHeight != target.height) {
        if (!depthCopyFbo) glGenFramebuffers(1, &depthCopyFbo);
        if (depthCopyTexture) glDeleteTextures(1, &depthCopyTexture);
        glGenTextures(1, &depthCopyTexture);
        glBindTexture(GL_TEXTURE_2D, depthCopyTexture);
        // The same format as the targets' depth, so the blit (and a multisample resolve) is allowed.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, target.width, target.height, 0, GL_DEPTH_COMPONENT,
                     GL_UNSIGNED_INT, nullptr);
        // Depth textures cannot be filtered on GLES, and the shader reads whole texels anyway.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glBindFramebuffer(GL_FRAMEBUFFER, depthCopyFbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depthCopyTexture, 0);
        depthCopyWidth = target.width;
        depthCopyHeight = target.height;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, target.drawFbo());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, depthCopyFbo);
    // GL permits only GL_NEAREST for depth, and the equal rectangles let a multisampled source be
    // resolved on the way.
    glBlitFramebuffer(0, 0, target.width, target.height, 0, 0, target.width, target.height, GL_DEPTH_BUFFER_BIT,
                      GL_NEAREST);
    // The blit has changed both the read and the draw binding; without this the particles would go
    // into the copy.
    glBindFramebuffer(GL_FRAMEBUFFER, target.drawFbo());
}

// Draws a view's particles as quads facing the camera. It must come after the solid items, because
// the depth copied here is what the sprites fade against.
void GlRenderer::DrawParticles(const CameraView& view, const Target& target) {
    if (view.particles.empty()) return;
    GlProgram* program = particle.Get();
    if (!program) return;
    // Soft particles: each sprite fades where it comes close to what is behind it, so a
    // puff meets the floor and the walls without a hard cut.
    CopySceneDepth(target);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, depthCopyTexture);
    // Back to unit 0, where the other texture code here binds; uSceneDepth below is set to 1 to
    // match the unit of the copy.
    glActiveTexture(GL_TEXTURE0);
    std::vector<ParticleVertex> v;
    v.reserve(view.particles.size() * 6);
    for (const ParticleQuad& q : view.particles) {
        const Vector3& p = q.position;
        const Color& c = q.color;
        // The six vertices of a quad share its centre and differ only in the corner, from -1 to 1;
        // the size and the camera's axes are sent for the shader to spread them.
        auto corner = [&](float u, float w) { return ParticleVertex{p.x, p.y, p.z, u, w, q.size, c.r, c.g, c.b, c.a}; };
        v.insert(v.end(), {corner(-1, -1), corner(1, -1), corner(1, 1), corner(-1, -1), corner(1, 1), corner(-1, 1)});
    }
    program->Use();
    program->Set("uViewProj", view.projection * view.view);
    program->Set("uInvProj", glm::inverse(view.projection));
    program->Set("uViewport", engine::Vector2(float(target.width), float(target.height)));
    program->Set("uSceneDepth", 1);
    // Camera right and up in world space are the first two rows of the view matrix.
    program->Set("uCamRight", Vector3(view.view[0][0], view.view[1][0], view.view[2][0]));
    // glm indexes by column first, so [0][1], [1][1], [2][1] walks along the second row.
    program->Set("uCamUp", Vector3(view.view[0][1], view.view[1][1], view.view[2][1]));
    glBindVertexArray(particleVao);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(v.size() * sizeof(ParticleVertex)), v.data(), GL_STREAM_DRAW);
    // Runs of the same blend mode go in one call, keeping the back-to-front order.
    size_t start = 0;
    // With the additive flags yes, yes, no, yes there are three draws, starting at vertices 0, 12
    // and 18. Grouping all additive ones together would save a call but break the order.
    while (start < view.particles.size()) {
        bool additive = view.particles[start].additive;
        size_t end = start;
        while (end < view.particles.size() && view.particles[end].additive == additive) ++end;
        if (additive) glBlendFunc(GL_ONE, GL_ONE);
        else glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        program->Set("uAdditive", additive ? 1 : 0);
        glDrawArrays(GL_TRIANGLES, GLint(start * 6), GLsizei((end - start) * 6));
        ++drawCallCount;
        start = end;
    }
}

void GlRenderer::EvictUnusedMeshes() {
    // Render calls this every 60th frame. A mesh last drawn in frame 100 is 80 frames old at 180
    // and stays; at 240 it is 140 old and goes. If it is drawn later, Upload builds it anew.
    std::erase_if(meshes, [&](const auto& kv) { return frameNumber - kv.second->lastUsed > 120; });
}

namespace {

// Reads a framebuffer as RGBA bytes, top row first. It must be single-sampled, as glReadPixels
// refuses multisampled ones, so callers pass a target's fbo and not its msFbo.
void ReadTarget(GLuint fbo, int width, int height, Picture& out) {
    out.width = width;
    out.height = height;
    out.pixels.assign(size_t(width) * height * 4, 0);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, out.pixels.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL delivers the bottom row first.
    out.FlipVertically();
}

}  // namespace

// False before the first frame. When the last frame went straight to the window, this draws it
// again off-screen first, so it is not a mere read.
bool GlRenderer::ReadScreen(Picture& out) {
    if (!hasFrame || !RedrawIntoScreenTarget() || !screen->fbo) return false;
    ReadTarget(screen->fbo, screen->width, screen->height, out);
    // The picture is opaque whatever the blending left in the alpha channel.
    for (size_t i = 3; i < out.pixels.size(); i += 4) out.pixels[i] = 255;
    return true;
}

// Reads what is in the window's own buffer, so it belongs before the buffers are swapped; after
// that GL leaves the contents undefined.
bool GlRenderer::ReadWindow(Picture& out) {
    if (windowWidth <= 0 || windowHeight <= 0) return false;
    ReadTarget(0, windowWidth, windowHeight, out);
    for (size_t i = 3; i < out.pixels.size(); i += 4) out.pixels[i] = 255;
    return true;
}

// Unlike the screen readers this keeps the alpha, which texture cameras use for their background.
// An unknown name gives false and adds no entry.
bool GlRenderer::ReadTexture(const std::string& name, Picture& out) {
    auto it = targets.find(name);
    if (it == targets.end() || !it->second || !it->second->fbo) return false;
    ReadTarget(it->second->fbo, it->second->width, it->second->height, out);
    return true;
}

// Keeps the last frame under a texture name, making or resizing that target to the screen's size.
// The empty name is refused because TargetFor would answer with the screen itself.
bool GlRenderer::CopyScreenToTexture(const std::string& name) {
    if (!hasFrame || name.empty() || !RedrawIntoScreenTarget() || !screen->fbo) return false;
    Target& dst = TargetFor(name, screen->width, screen->height);
    // The texture now holds a picture, so an empty camera drawing to it next must really clear it.
    dst.onlyCleared = false;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, screen->fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, dst.fbo);
    glBlitFramebuffer(0, 0, screen->width, screen->height, 0, 0, dst.width, dst.height, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return true;
}

// Shows an off-screen frame by stretching it over the given size, without keeping its proportions.
// A frame drawn straight to the window needs no copy.
void GlRenderer::Present(int width, int height) {
    if (lastToWindow || !screen->fbo) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, screen->fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, screen->width, screen->height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Answers 0 for a name with no target. The id changes when a target is remade for another size, so
// ask for it again and do not store it.
unsigned GlRenderer::TextureOf(const std::string& name) const {
    auto it = targets.find(name);
    return it == targets.end() || !it->second ? 0 : it->second->colour;
}

}  // namespace vantor
