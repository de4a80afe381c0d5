#include "engine/ui/UiLayout.h"

#include <algorithm>

#include "UiMath.h"
#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine {

Color UiDrawItem::FinalColor() const {
    Color c = graphic ? graphic->color : Color::White();
    Color t = graphic ? graphic->canvasTint : Color::White();
    return {c.r * t.r, c.g * t.g, c.b * t.b, c.a * t.a * groupAlpha};
}

namespace {

struct Walker {
    std::vector<UiDrawItem>& out;
    bool worldSpace = false;

    void Visit(GameObject* go, const Rect& parentRect, const Matrix4& parentWorld, CanvasGroup::Effect effect,
               const Canvas* sorting, Canvas* root) {
        if (!go->activeInHierarchy() || go->IsDestroying()) return;
        Rect r;
        if (root) {
            root->DriveTransform();
            r = root->rect();
            worldSpace = root->renderMode == Canvas::RenderMode::WorldSpace;
        } else {
            if (auto* c = go->GetComponent<Canvas>()) {
                if (!c->enabled()) return;
                if (c->overrideSorting) sorting = c;
            }
            if (auto* rt = go->GetComponent<RectTransform>()) r = rt->Sync(parentRect);
        }
        for (auto* g : go->GetComponents<CanvasGroup>())
            if (g->enabled()) g->Apply(effect);
        Matrix4 world = parentWorld * ui_detail::LocalMatrix(*go->transform());

        bool drewOne = false;
        for (auto& comp : go->Components()) {
            Component* c = comp.get();
            if (c->IsDestroying() || !c->enabled()) continue;
            // Tints follow group changes without the controls having to watch them.
            if (auto* s = dynamic_cast<Selectable*>(c)) s->ApplyTransition();
            auto* g = dynamic_cast<Graphic*>(c);
            if (!g || drewOne) continue;
            drewOne = true;
            UiDrawItem item;
            item.graphic = g;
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
        for (Transform* child : go->transform()->Children())
            Visit(child->gameObject(), r, world, effect, sorting, nullptr);
    }
};

}  // namespace

void UiLayout::Build(Engine& engine, std::vector<UiDrawItem>& out) {
    out.clear();
    Walker walker{out};
    // FindObjectsOfType walks the hierarchy in order, so ties in sorting go to the later root.
    for (Canvas* c : engine.FindObjectsOfType<Canvas>()) {
        if (!c->enabled() || c->IsDestroying() || !c->isRootCanvas()) continue;
        Transform* parent = c->transform()->parent();
        CanvasGroup::Effect effect = parent ? CanvasGroup::EffectOn(parent->gameObject()) : CanvasGroup::Effect{};
        c->DriveTransform();
        Matrix4 parentWorld = parent ? parent->localToWorldMatrix() : Matrix4(1.0f);
        walker.Visit(c->gameObject(), {}, parentWorld, effect, c, c);
    }
    std::stable_sort(out.begin(), out.end(), [](const UiDrawItem& a, const UiDrawItem& b) {
        if (a.sortingLayer != b.sortingLayer) return a.sortingLayer < b.sortingLayer;
        return a.sortingOrder < b.sortingOrder;
    });
    for (size_t i = 0; i < out.size(); ++i) out[i].depth = int32_t(i);
}

}  // namespace engine
