/*
 * Turns the widget hierarchy of one engine into a flat list of draw items sorted back to front.
 * Build picks the enabled root canvases, orders them by hierarchy and lets a Walker descend from
 * each. On the way down the walker places rects, multiplies matrices, gathers CanvasGroup effects
 * and emits one item per object with an enabled Graphic. A final sort by layer and order fixes
 * each item's depth.
 */
#include "engine/ui/UiLayout.h"

#include <algorithm>
#include <typeinfo>
#include <unordered_map>

#include "UiMath.h"
#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine {

// Multiplies colour, tint and group alpha: alpha 0.8 with tint 0.5 in a group at 0.5 gives 0.2.
// Without a graphic, only the group alpha counts.
Color UiDrawItem::FinalColor() const {
    Color c = graphic ? graphic->color : Color::White();
    Color t = graphic ? graphic->canvasTint : Color::White();
    return {c.r * t.r, c.g * t.g, c.b * t.b, c.a * t.a * groupAlpha};
}

namespace {

// What a component type is to the layout, found once per dynamic type: dynamic_cast
// on every component of every widget twice a frame is the pass's main cost otherwise.
enum Kind : uint8_t { None = 0, IsRect = 1, IsGraphic = 2, IsSelectable = 4, IsGroup = 8, IsCanvas = 16 };

// Bits combine, so a type that is both a Graphic and a Selectable yields 2 | 4 = 6. The answer
// depends on the dynamic type alone, which is why state such as enabled must be tested by the
// caller and never cached here.
uint8_t KindOf(Component* c) {
    static std::unordered_map<const std::type_info*, uint8_t> kinds;
    const std::type_info* type = &typeid(*c);
    auto it = kinds.find(type);
    if (it != kinds.end()) return it->second;
    uint8_t k = None;
    if (dynamic_cast<RectTransform*>(c)) k |= IsRect;
    if (dynamic_cast<Graphic*>(c)) k |= IsGraphic;
    if (dynamic_cast<Selectable*>(c)) k |= IsSelectable;
    if (dynamic_cast<CanvasGroup*>(c)) k |= IsGroup;
    if (dynamic_cast<Canvas*>(c)) k |= IsCanvas;
    kinds.emplace(type, k);
    return k;
}

struct Walker {
    std::vector<UiDrawItem>& out;
    bool worldSpace = false;

    // parentIsUi: the parent is a rect (or the driving canvas), so the rect places the Transform.
    void Visit(GameObject* go, const Rect& parentRect, bool parentIsUi, const Matrix4& parentWorld,
               CanvasGroup::Effect effect, const Canvas* sorting, Canvas* root) {
        // Returning here drops the whole subtree, not just this object.
        if (!go->activeInHierarchy() || go->IsDestroying()) return;
        // One pass over the components: this runs for every widget twice a frame.
        Canvas* canvas = nullptr;
        RectTransform* rt = nullptr;
        Graphic* graphic = nullptr;
        Selectable* selectables[4];
        int selectableCount = 0;
        for (auto& comp : go->Components()) {
            Component* c = comp.get();
            uint8_t kind = KindOf(c);
            if (kind == None || c->IsDestroying()) continue;
            if (kind & IsRect) rt = static_cast<RectTransform*>(c);
            if ((kind & IsGraphic) && !graphic && c->enabled()) graphic = static_cast<Graphic*>(c);
            if ((kind & IsSelectable) && c->enabled() && selectableCount < 4)
                selectables[selectableCount++] = static_cast<Selectable*>(c);
            // The effect is this call's own copy, so a group reaches this object and its
            // descendants but not its siblings.
            if ((kind & IsGroup) && c->enabled()) static_cast<CanvasGroup*>(c)->Apply(effect);
            // Kept even when disabled, because a disabled nested canvas has to cut off its subtree
            // below.
            if (kind & IsCanvas) canvas = static_cast<Canvas*>(c);
        }
        Rect r;
        bool isUi = rt != nullptr;
        // Root is set only for the object Build starts from; nested canvases arrive with null and
        // are laid out like other widgets, from the parent's rect.
        if (root) {
            root->DriveTransform();
            r = root->rect();
            worldSpace = root->renderMode == Canvas::RenderMode::WorldSpace;
            isUi = isUi || root->DrivesLayout();
        } else {
            if (canvas) {
                if (!canvas->enabled()) return;
                // Replaces the sorting canvas for this object and everything under it; otherwise
                // the inherited one stays in force.
                if (canvas->overrideSorting) sorting = canvas;
            }
            if (rt) r = rt->SyncWith(parentRect, parentIsUi, canvas);
        }
        // Read only after the layout step above, which may have moved the Transform.
        Matrix4 world = parentWorld * ui_detail::LocalMatrix(*go->transform());
        // Tints follow group changes without the controls having to watch them.
        for (int i = 0; i < selectableCount; ++i) selectables[i]->ApplyTransition(effect.interactable);
        if (graphic) {
            UiDrawItem item;
            item.graphic = graphic;
            item.canvas = sorting;
            item.localToWorld = world;
            item.worldSpace = worldSpace;
            item.rect = r;
            item.groupAlpha = effect.alpha;
            item.blocksRaycasts = effect.blocksRaycasts;
            item.sortingLayer = sorting->sortingLayer;
            item.sortingOrder = sorting->sortingOrder;
            out.push_back(item);
        }
        // Children are visited after their parent's item is pushed, so they draw over it when
        // sorting is equal.
        for (Transform* child : go->transform()->Children())
            Visit(child->gameObject(), r, isUi, world, effect, sorting, nullptr);
    }
};

// Sibling indices from the root down: compares objects in hierarchy order.
std::vector<int> HierarchyKey(const Engine& engine, GameObject* go) {
    // Collected from the object upwards, then reversed. Child 0 of child 2 of the second root
    // object gives {1, 2, 0}, which compares after its parent's {1, 2}.
    std::vector<int> key;
    Transform* t = go->transform();
    for (; t->parent(); t = t->parent()) key.push_back(t->GetSiblingIndex());
    const auto& roots = engine.RootObjects();
    key.push_back(int(std::find(roots.begin(), roots.end(), t->gameObject()) - roots.begin()));
    std::reverse(key.begin(), key.end());
    return key;
}

}  // namespace

void UiLayout::Build(Engine& engine, std::vector<UiDrawItem>& out) {
    out.clear();
    Walker walker{out};
    std::vector<std::pair<std::vector<int>, Canvas*>> roots;
    for (Canvas* c : Canvas::EnabledCanvases()) {
        GameObject* go = c->gameObject();
        // The canvas list is not limited to one engine, so canvases of others are filtered out
        // here.
        if (!go || go->GetEngine() != &engine || c->IsDestroying() || go->IsDestroying()) continue;
        if (!c->isActiveAndEnabled() || !c->isRootCanvas()) continue;
        roots.emplace_back(HierarchyKey(engine, go), c);
    }
    // Ties in sorting go to the canvas later in the hierarchy.
    std::sort(roots.begin(), roots.end());
    for (auto& [key, c] : roots) {
        Transform* parent = c->transform()->parent();
        // The walk starts at the canvas itself, so groups on objects above it must be gathered
        // separately.
        CanvasGroup::Effect effect = parent ? CanvasGroup::EffectOn(parent->gameObject()) : CanvasGroup::Effect{};
        c->DriveTransform();
        Matrix4 parentWorld = parent ? parent->localToWorldMatrix() : Matrix4(1.0f);
        walker.Visit(c->gameObject(), {}, false, parentWorld, effect, c, c);
    }
    // Layer decides before order: layer 0 with order 5 comes before layer 1 with order -3.
    // Stability matters, because items equal in both must keep the order of the walk.
    std::stable_sort(out.begin(), out.end(), [](const UiDrawItem& a, const UiDrawItem& b) {
        if (a.sortingLayer != b.sortingLayer) return a.sortingLayer < b.sortingLayer;
        return a.sortingOrder < b.sortingOrder;
    });
    for (size_t i = 0; i < out.size(); ++i) out[i].depth = int32_t(i);
}

}  // namespace engine
