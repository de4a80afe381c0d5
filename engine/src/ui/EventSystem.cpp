/*
 * Turns queued pointer events and key states into handler calls on UI objects. Process lays out
 * the UI, then for each event raycasts through drawList, updates that pointer's state and calls
 * the matching handlers; keys come last. Handlers can change the UI, so layout runs again after a
 * delivery and later events hit the new state. Press, click, drag and key targets are kept between
 * events as Refs, which give null once the object is gone.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "UiMath.h"
#include "engine/core/Camera.h"
#include "engine/ui/Graphic.h"

namespace engine {
namespace {

bool Receives(Component* c) { return !c->IsDestroying() && c->isActiveAndEnabled(); }

template <class I>
bool HasHandler(GameObject* go) {
    for (auto& c : go->Components())
        if (dynamic_cast<I*>(c.get()) && Receives(c.get())) return true;
    return false;
}

// The object itself or its nearest ancestor that handles I.
template <class I>
GameObject* FindHandler(GameObject* go) {
    for (; go; go = go->Parent())
        if (HasHandler<I>(go)) return go;
    return nullptr;
}

// Calls every handler of I on the object; true when there was one.
template <class I, class F>
bool Execute(GameObject* go, F&& call) {
    // Null is accepted, so callers can pass the result of Ref::Get directly.
    if (!go || go->IsDestroying()) return false;
    std::vector<Component*> comps;
    for (auto& c : go->Components()) comps.push_back(c.get());
    // The list may change while handlers run: check each one again before calling it.
    std::vector<Ref<Component>> refs(comps.begin(), comps.end());
    bool any = false;
    for (auto& ref : refs) {
        Component* c = ref.Get();
        if (!c || !Receives(c)) continue;
        if (auto* h = dynamic_cast<I*>(c)) {
            call(*h);
            any = true;
        }
    }
    return any;
}

}  // namespace

EventSystem* EventSystem::current() {
    Engine* e = Engine::Current();
    return e ? e->GetSubsystem<EventSystem>() : nullptr;
}

// Only stores the event; handlers run in the next Process.
void EventSystem::QueuePointer(int pointerId, const Vector2& screenPosition, PointerAction action) {
    queue.push_back({pointerId, screenPosition, action});
}

std::vector<RaycastResult> EventSystem::Hits(const Vector2& screen) const {
    std::vector<RaycastResult> out;
    const Camera* cam = nullptr;
    // The camera is looked up at most once per call, and only if a world-space entry needs it. A
    // separate flag is kept because the lookup itself may give null.
    bool camLooked = false;
    // Walks the draw list backwards, so what was drawn last, and lies on top, comes first in the
    // result. Callers rely on this when they take the front hit.
    for (auto it = drawList.rbegin(); it != drawList.rend(); ++it) {
        Graphic* g = it->graphic;
        if (!it->blocksRaycasts || !g->raycastTarget || !Receives(g)) continue;
        Vector2 local;
        if (it->worldSpace) {
            // World-space widgets are hit through the main camera.
            if (!camLooked) cam = Camera::main(), camLooked = true;
            if (!cam) continue;
            Ray ray = cam->ScreenPointToRay(screen);
            if (!ui_detail::RayToLocal(it->localToWorld, ray.origin, ray.direction, true, local)) continue;
        } else if (!ui_detail::ScreenToLocal(it->localToWorld, screen, local)) {
            continue;
        }
        // The point is already in the graphic's own space here, so rotated and scaled widgets are
        // tested against a plain rectangle.
        if (!it->rect.Contains(local)) continue;
        out.push_back({g->gameObject(), g, it->sortingLayer, it->sortingOrder, it->depth, screen});
    }
    return out;
}

// Lays out first so the result matches the current UI, unlike Hits, which reads drawList as it
// stands.
std::vector<RaycastResult> EventSystem::RaycastAll(const Vector2& screenPosition) {
    Engine* e = engine ? engine : Engine::Current();
    if (e) Layout(*e);
    return Hits(screenPosition);
}

GameObject* EventSystem::KeyTarget(KeyCode key) {
    Engine* e = engine ? engine : Engine::Current();
    if (e) Layout(*e);
    return FindKeyTarget(key);
}

GameObject* EventSystem::FindKeyTarget(KeyCode key) const {
    std::vector<GameObject*> seen;
    for (auto it = drawList.rbegin(); it != drawList.rend(); ++it) {
        Graphic* g = it->graphic;
        // A receiver is found through what a click could hit: its own graphic or a child's.
        if (it->worldSpace || !it->blocksRaycasts || !g->raycastTarget || !Receives(g)) continue;
        GameObject* receiver = FindHandler<IKeyHandler>(g->gameObject());
        if (!receiver || std::find(seen.begin(), seen.end(), receiver) != seen.end()) continue;
        // Each receiver is judged once, by its topmost usable graphic. If that one turns out to be
        // covered, its other graphics are not tried.
        seen.push_back(receiver);
        // Covered at its centre (a pop-up over its page): a click would not reach it, nor does the key.
        const Vector4 c = it->localToWorld * Vector4(it->rect.center(), 0, 1);
        // World-space entries were skipped above, so the transformed centre is a screen point and
        // can be passed to Hits.
        const auto hits = Hits(Vector2(c.x, c.y));
        // Receivers are compared, not graphics: a label on top of its own button still leads to
        // the button and does not count as cover.
        if (hits.empty() || FindHandler<IKeyHandler>(hits.front().gameObject) != receiver) continue;
        // A receiver that does not take this key does not block it; the search goes on to the next
        // one below.
        for (auto& comp : receiver->Components())
            if (auto* h = dynamic_cast<IKeyHandler*>(comp.get()); h && Receives(comp.get()) && h->TakesKey(key))
                return receiver;
    }
    return nullptr;
}

bool EventSystem::HandleKeys(Engine& e) {
    bool delivered = false;
    for (int k = int(KeyCode::None) + 1; k < int(KeyCode::Count); ++k) {
        const KeyCode key = KeyCode(k);
        const bool down = Input::GetKeyDown(key);
        auto held = keyPresses.find(key);
        // Up before a new down: a release lost between frames still reaches the old receiver.
        if (held != keyPresses.end() && (down || Input::GetKeyUp(key) || !Input::GetKey(key))) {
            // Copied out first, because erasing destroys the map entry. Erasing before the call
            // means the press is already forgotten when the handler runs.
            Ref<GameObject> receiver = held->second;
            keyPresses.erase(held);
            delivered |= Execute<IKeyHandler>(receiver.Get(), [&](IKeyHandler& h) { h.OnKeyUp(key); });
        }
        if (!down) continue;
        // A handler for an earlier key may have opened or closed something, so the target search
        // needs a fresh draw list.
        if (delivered) Layout(e);
        GameObject* receiver = FindKeyTarget(key);
        if (!receiver) continue;
        // Remembered before the handlers run, so the release goes to the object that got the press
        // even if another one has come on top since.
        keyPresses[key].Reset(receiver);
        delivered |= Execute<IKeyHandler>(receiver, [&](IKeyHandler& h) {
            // FindKeyTarget needed only one handler on the object to take the key, so each is
            // asked again here.
            if (h.TakesKey(key)) h.OnKeyDown(key);
        });
        // A press and release within one frame: the release follows at once.
        if (!Input::GetKey(key)) {
            keyPresses.erase(key);
            delivered |= Execute<IKeyHandler>(receiver, [&](IKeyHandler& h) { h.OnKeyUp(key); });
        }
    }
    return delivered;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    auto it = pointers.find(pointerId);
    // Reflects the last event processed for this pointer; an id that was never seen gives false.
    return it != pointers.end() && it->second.over;
}

void EventSystem::Process(Engine& e) {
    engine = &e;
    Layout(e);
    // Handlers may queue more input; take this frame's events first.
    auto events = std::move(queue);
    // A moved-from vector has no guaranteed contents, so it is emptied before handlers can queue
    // into it.
    queue.clear();
    for (const Queued& q : events) {
        PointerState& s = pointers[q.id];
        PointerEventData& d = s.data;
        d.pointerId = q.id;
        // Has to be taken before position is overwritten: a move from (10, 10) to (14, 9) gives
        // (4, -1).
        d.delta = q.position - d.position;
        d.position = q.position;
        auto hits = Hits(q.position);
        d.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
        // Set even when nothing was hit, since the empty result carries no position.
        d.pointerCurrentRaycast.screenPosition = q.position;
        s.over = !hits.empty();
        bool delivered = false;
        switch (q.action) {
            case PointerAction::Down: delivered = HandleDown(s); break;
            case PointerAction::Up: delivered = HandleUp(s); break;
            case PointerAction::Move: delivered = HandleMove(s); break;
        }
        // Handlers open and close pages: later events of the frame see the new layout.
        if (delivered) Layout(e);
    }
    if (HandleKeys(e)) Layout(e);
}

bool EventSystem::HandleDown(PointerState& s) {
    bool delivered = s.down && HandleUp(s);  // a lost release: finish the old press first
    PointerEventData& d = s.data;
    d.pressPosition = d.position;
    d.pointerPressRaycast = d.pointerCurrentRaycast;
    d.eligibleForClick = true;
    d.dragging = false;
    // The press itself is not movement, however far the pointer travelled to get there.
    d.delta = Vector2(0);
    GameObject* hit = d.pointerCurrentRaycast.gameObject;
    // Click, down and drag targets are searched for separately and may be different ancestors:
    // pressing a label can give the click to its parent and the drag to a container further up.
    GameObject* clickTarget = FindHandler<IPointerClickHandler>(hit);
    GameObject* downTarget = FindHandler<IPointerDownHandler>(hit);
    // The object that will hear the release: the down handler if there is one, otherwise the click
    // handler.
    GameObject* press = downTarget ? downTarget : clickTarget;
    d.pointerPress = press;
    s.press.Reset(press);
    s.click.Reset(clickTarget);
    s.drag.Reset(FindHandler<IDragHandler>(hit));
    s.down = true;
    if (downTarget)
        delivered |= Execute<IPointerDownHandler>(downTarget, [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
    return delivered;
}

bool EventSystem::HandleUp(PointerState& s) {
    // A release without a press is ignored, so one press gives at most one release.
    if (!s.down) return false;
    PointerEventData& d = s.data;
    s.down = false;
    d.pointerPress = s.press.Get();  // null when the pressed object is gone
    bool delivered = Execute<IPointerUpHandler>(s.press.Get(), [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
    GameObject* clickNow = FindHandler<IPointerClickHandler>(d.pointerCurrentRaycast.gameObject);
    // Read after the up handlers have run, so an object they destroyed comes back as null and gets
    // no click.
    GameObject* click = s.click.Get();
    // A click needs press and release to lead to the same click handler. Sliding from one child of
    // a button to another still counts; sliding off the button does not.
    if (click && click == clickNow && d.eligibleForClick)
        delivered |= Execute<IPointerClickHandler>(click, [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
    d.eligibleForClick = false;
    d.dragging = false;
    d.pointerPress = nullptr;
    s.press.Reset();
    s.click.Reset();
    s.drag.Reset();
    return delivered;
}

bool EventSystem::HandleMove(PointerState& s) {
    // Movement without a press, or an event that did not change the position, calls no handler.
    if (!s.down || s.data.delta == Vector2(0)) return false;
    GameObject* drag = s.drag.Get();
    if (!drag) return false;
    s.data.dragging = true;
    // Goes to the target chosen at press time, so a drag continues after the pointer has left that
    // object. The first non-zero move already counts, with no minimum distance.
    return Execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(s.data); });
}

}  // namespace engine
