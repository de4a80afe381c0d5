/*
 * Builds an ImGui window over the game each frame from the live engine. Once Init has succeeded, a
 * log sink gathers lines even while the overlay is hidden, and Draw gathers frame times in any
 * case, so both have a past when it opens. HandleEvent feeds input to ImGui, and the next Draw
 * lays out the window from it. For the hierarchy, DrawObject recurses from the root objects and
 * hands an opened component a FieldViewer, whose overrides turn the reflected fields into text.
 */
#include "app/DebugOverlay.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <cstdio>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/StateMachine.h"

namespace vantor {

namespace {

/// Shows a component's designer fields as read-only text.
class FieldViewer : public engine::Reflector {
public:
    // The fields arrive as mutable references, but these overrides only read them, so viewing a
    // component does not edit it.
    void Bool(const char* n, bool& v) override { Line(n, v ? "true" : "false"); }
    void Int(const char* n, int32_t& v) override { Line(n, std::to_string(v)); }
    void Int64(const char* n, int64_t& v) override { Line(n, std::to_string(v)); }
    void Float(const char* n, float& v) override { Line(n, Num(v)); }
    void Double(const char* n, double& v) override { Line(n, Num(float(v))); }
    void String(const char* n, std::string& v) override { Line(n, "\"" + v + "\""); }
    void Vec2(const char* n, engine::Vector2& v) override { Line(n, Num(v.x) + ", " + Num(v.y)); }
    void Vec3(const char* n, engine::Vector3& v) override { Line(n, Num(v.x) + ", " + Num(v.y) + ", " + Num(v.z)); }
    void Vec4(const char* n, engine::Vector4& v) override {
        Line(n, Num(v.x) + ", " + Num(v.y) + ", " + Num(v.z) + ", " + Num(v.w));
    }
    void Quat(const char* n, engine::Quaternion& q) override {
        engine::Vector3 e = engine::math::EulerAngles(q);
        Line(n, "euler " + Num(e.x) + ", " + Num(e.y) + ", " + Num(e.z));
    }
    void Colour(const char* n, engine::Color& c) override {
        float rgba[4] = {c.r, c.g, c.b, c.a};
        // The widget works on the local copy in rgba, so nothing done to the swatch reaches the
        // component.
        ImGui::ColorEdit4(Label(n).c_str(), rgba, ImGuiColorEditFlags_NoInputs | ImGuiColorEditFlags_NoPicker);
    }
    void Layers(const char* n, engine::LayerMask& m) override { Line(n, "mask " + std::to_string(m.value)); }
    void Enum(const char* n, int32_t& v, const engine::EnumInfo& info) override {
        // Names are stored from info.first on: with first 3, a value of 5 shows names[2]. A value
        // outside the list shows as its number.
        int i = v - info.first;
        Line(n, i >= 0 && i < int(info.names.size()) ? info.names[size_t(i)] : std::to_string(v));
    }
    void List(const char* n, engine::ListAccess& list) override {
        char buf[32];
        std::snprintf(buf, sizeof buf, "[%zu items]", list.Size());
        Line(n, buf);
    }
    void Record(const char* n, const std::function<void(Reflector&)>& visit) override {
        // The nested fields are visited only while the node is open, and TreePop may be called
        // only when TreeNode returned true.
        if (ImGui::TreeNode(Label(n).c_str())) {
            visit(*this);
            ImGui::TreePop();
        }
    }
    void Reference(const char* n, engine::RefAccess& ref) override {
        engine::Object* o = ref.Get();
        std::string text = "none";
        // A dynamic_cast of null gives null, so an empty reference falls through both tests and
        // stays "none".
        if (auto* go = dynamic_cast<engine::GameObject*>(o)) text = go->name;
        else if (auto* c = dynamic_cast<engine::Component*>(o)) text = c->name() + " (component)";
        Line(n, text);
    }

private:
    static std::string Num(float v) {
        char buf[32];
        // Three significant digits: 0.12345 shows as 0.123 and 1234.5 as 1.23e+03.
        std::snprintf(buf, sizeof buf, "%.3g", double(v));
        return buf;
    }
    // ImGui hides what follows "##" but counts it in the widget's id, so two fields with the same
    // name, or with none, stay separate.
    std::string Label(const char* n) { return std::string(*n ? n : "item") + "##" + std::to_string(counter++); }
    void Line(const char* n, const std::string& value) { ImGui::Text("%s: %s", *n ? n : "-", value.c_str()); }
    int counter = 0;
};

std::string ComponentName(const engine::Component& c) {
    std::string name = engine::ComponentRegistry::Global().NameOf(c);
    // typeid's text depends on the compiler and may be mangled; it only stands in when the
    // registry has no name.
    return name.empty() ? typeid(c).name() : name;
}

}  // namespace

DebugOverlay::~DebugOverlay() { Shutdown(); }

bool DebugOverlay::Init(SDL_Window* window, void* glContext, bool gles) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr;  // no imgui.ini next to the game
    ImGui::StyleColorsDark();
    if (!ImGui_ImplSDL2_InitForOpenGL(window, glContext) ||
        !ImGui_ImplOpenGL3_Init(gles ? "#version 300 es" : "#version 330 core")) {
        ImGui::DestroyContext();
        return false;
    }
    // The sink captures this, so it must be removed before the overlay goes away. Past 300 lines
    // the oldest one drops out.
    logSink = engine::Log::AddSink([this](const engine::LogLine& line) {
        const char* level = line.level == engine::LogLevel::Error     ? "E "
                            : line.level == engine::LogLevel::Warning ? "W "
                                                                      : "  ";
        logLines.push_back(level + line.text);
        if (logLines.size() > 300) logLines.pop_front();
    });
    initialised = true;
    return true;
}

// Needs the GL context still current, since the OpenGL backend deletes its objects here. The
// backends go before the ImGui context that holds their state. A second call, such as the
// destructor's after an explicit one, does nothing.
void DebugOverlay::Shutdown() {
    if (!initialised) return;
    engine::Log::RemoveSink(logSink);
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
    initialised = false;
}

bool DebugOverlay::HandleEvent(const SDL_Event& event) {
    if (!initialised || !shown) return false;
    ImGui_ImplSDL2_ProcessEvent(&event);
    const ImGuiIO& io = ImGui::GetIO();
    bool mouse = event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP ||
                 event.type == SDL_MOUSEWHEEL || event.type == SDL_MOUSEMOTION;
    // Text input counts as keyboard use but is kept out of the F1 test below, because such an
    // event carries no keysym.
    bool key = event.type == SDL_KEYDOWN || event.type == SDL_KEYUP || event.type == SDL_TEXTINPUT;
    // F1 always reaches the game's input so the overlay can be closed.
    if (key && event.type != SDL_TEXTINPUT && event.key.keysym.sym == SDLK_F1) return false;
    // ImGui sets the capture flags in NewFrame, so they reflect the layout of the last frame
    // drawn.
    return (mouse && io.WantCaptureMouse) || (key && io.WantCaptureKeyboard);
}

void DebugOverlay::AddPanel(std::string title, std::function<void()> draw) {
    panels.push_back({std::move(title), std::move(draw)});
}

void DebugOverlay::DrawObject(engine::GameObject* go) {
    // ImGui keeps a leaf open and without an arrow, so an object with no children and at most one
    // component shows its contents at once.
    ImGuiTreeNodeFlags flags = go->transform()->childCount() == 0 && go->Components().size() <= 1
                                   ? ImGuiTreeNodeFlags_Leaf
                                   : 0;
    if (!go->activeInHierarchy()) ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(0.55f, 0.55f, 0.55f, 1));
    // The object's address is the node's id, so objects sharing a name open and close separately.
    // The grey is popped before the early return to keep ImGui's style stack balanced.
    bool open = ImGui::TreeNodeEx(reinterpret_cast<void*>(go), flags, "%s", go->name.c_str());
    if (!go->activeInHierarchy()) ImGui::PopStyleColor();
    if (!open) return;
    ImGui::TextDisabled("tag %s, layer %d", go->tag.c_str(), go->layer());
    for (const auto& c : go->Components()) {
        std::string label = ComponentName(*c);
        if (auto* sm = dynamic_cast<engine::StateMachine*>(c.get())) label += "  [" + sm->CurrentState() + "]";
        if (!c->enabled()) label += " (disabled)";
        if (ImGui::TreeNode(c.get(), "%s", label.c_str())) {
            FieldViewer viewer;
            c->Reflect(viewer);
            ImGui::TreePop();
        }
    }
    // Children are walked only below an open node, so a collapsed branch costs nothing further.
    for (engine::Transform* child : go->transform()->Children()) DrawObject(child->gameObject());
    ImGui::TreePop();
}

void DebugOverlay::Draw(engine::Engine& engine, float frameSeconds, int drawCalls) {
    frameTimes.push_back(frameSeconds * 1000.0f);
    // Keeps the last 120 frames, about two seconds at 60 fps, for the mean and the graph.
    if (frameTimes.size() > 120) frameTimes.erase(frameTimes.begin());
    if (!initialised || !shown) return;
    // Both backends must start their frame before ImGui::NewFrame, which uses the display size and
    // input they provide.
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();

    ImGui::SetNextWindowPos(ImVec2(8, 8), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(380, 560), ImGuiCond_FirstUseEver);
    ImGui::Begin("Debug (F1)");
    float mean = 0;
    for (float t : frameTimes) mean += t;
    mean /= float(frameTimes.empty() ? 1 : frameTimes.size());
    // The rate comes from the mean time: 20 ms gives 50 fps. A mean of zero shows 0 rather than
    // dividing by it.
    ImGui::Text("frame %.2f ms (%.0f fps), %d draw calls, %zu objects", double(mean),
                double(mean > 0 ? 1000.0f / mean : 0), drawCalls, engine.ObjectCount());
    ImGui::PlotLines("##frames", frameTimes.data(), int(frameTimes.size()), 0, nullptr, 0, 40, ImVec2(-1, 40));
    // An unset std::function would throw when called, hence the outer test. Passing the text
    // through "%s" keeps a percent sign in it from being read as a format.
    if (statusLine)
        if (std::string line = statusLine(); !line.empty()) ImGui::TextColored(ImVec4(1, 0.8f, 0.3f, 1), "%s", line.c_str());
    if (ImGui::CollapsingHeader("Hierarchy", ImGuiTreeNodeFlags_DefaultOpen)) {
        for (engine::GameObject* root : engine.RootObjects()) DrawObject(root);
    }
    if (ImGui::CollapsingHeader("State machines", ImGuiTreeNodeFlags_DefaultOpen)) {
        for (engine::StateMachine* sm : engine.FindObjectsOfType<engine::StateMachine>(true))
            ImGui::Text("%s: %s", sm->name().c_str(), sm->CurrentState().c_str());
    }
    for (const Panel& p : panels) {
        // A panel's callback runs inside this window, and only while its header is open.
        if (ImGui::CollapsingHeader(p.title.c_str())) p.draw();
    }
    if (ImGui::CollapsingHeader("Log")) {
        ImGui::BeginChild("log", ImVec2(0, 180), true);
        for (const std::string& line : logLines) ImGui::TextUnformatted(line.c_str());
        // Follows new lines only when the view is already at the bottom, so scrolling up to read
        // is not undone.
        if (ImGui::GetScrollY() >= ImGui::GetScrollMaxY()) ImGui::SetScrollHereY(1.0f);
        ImGui::EndChild();
    }
    ImGui::End();
    ImGui::Render();
    // The backend draws into whichever framebuffer is bound, so the caller must have the window's
    // bound.
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace vantor
