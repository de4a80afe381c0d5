#pragma once
// Routes pointer input to widgets. The app queues pointer events (screen pixels,
// origin bottom-left, y up); each frame's input step lays out the canvases, hit-tests
// the queued events top-down and delivers down, up, click and drag to the handler
// interfaces of the object hit or its nearest ancestor that has one.
// Hit order: canvas sorting (layer, then order), then hierarchy order, later siblings
// on top. Skipped: inactive objects, disabled graphics or canvases, graphics that are
// not raycast targets, and everything under a canvas group that blocks no raycasts.
// Keys that go down are routed after the pointer events, one receiver each (KeyEvents.h).
#include <map>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Subsystem.h"
#include "engine/ui/KeyEvents.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UiLayout.h"

namespace engine {

enum class PointerAction { Down, Up, Move };

class EventSystem : public Subsystem {
public:
    /// The event system of the current engine, or null.
    static EventSystem* current();

    /// Queues a pointer event for the next input step.
    void QueuePointer(int pointerId, const Vector2& screenPosition, PointerAction action);
    /// Every raycast target under a screen point, topmost first (lays out first).
    std::vector<RaycastResult> RaycastAll(const Vector2& screenPosition);
    /// The object whose IKeyHandler a key going down now would reach, or null: the topmost
    /// receiver that takes the key and that a click at its centre would reach (lays out first).
    GameObject* KeyTarget(KeyCode key);
    /// Whether a pointer is currently over a raycast target.
    bool IsPointerOverGameObject(int pointerId = 0) const;

    /// Handles the queued events now (the input step calls it).
    void Process(Engine& engine);
    void OnInput(Engine& engine) override { Process(engine); }

    /// The draw list of the last layout.
    const std::vector<UiDrawItem>& DrawList() const { return drawList; }
    /// Lays out again now.
    void Layout(Engine& engine) { UiLayout::Build(engine, drawList); }

private:
    struct Queued {
        int id;
        Vector2 position;
        PointerAction action;
    };
    struct PointerState {
        PointerEventData data;
        Ref<GameObject> press;
        Ref<GameObject> click;
        Ref<GameObject> drag;
        bool down = false;
        bool over = false;
    };
    std::vector<RaycastResult> Hits(const Vector2& screen) const;
    // Each returns whether any handler ran.
    bool HandleDown(PointerState& s);
    bool HandleUp(PointerState& s);
    bool HandleMove(PointerState& s);
    GameObject* FindKeyTarget(KeyCode key) const;
    // Each returns whether any handler ran.
    bool HandleKeys(Engine& engine);

    std::vector<Queued> queue;
    std::map<int, PointerState> pointers;
    /// The receiver of each key held now, for its release.
    std::map<KeyCode, Ref<GameObject>> keyPresses;
    std::vector<UiDrawItem> drawList;
    Engine* engine = nullptr;
};

}  // namespace engine
