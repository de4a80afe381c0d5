#pragma once
// Builds canvases and widgets in code for the UI tests.
#include <gtest/gtest.h>

#include "World.h"
#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine::testing {

class UiTest : public ::testing::Test {
protected:
    UiTest() {
        Screen::SetSize(1080, 1920);
        events = world->AddSubsystem<EventSystem>();
    }
    ~UiTest() override { Screen::SetSize(540, 960); }

    GameObject* MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
        GameObject* go = world.Create(name);
        go->AddComponent<RectTransform>();
        auto* c = go->AddComponent<Canvas>();
        c->sortingOrder = sortingOrder;
        return go;
    }

    /// A widget with an Image; anchors at the parent's centre unless given.
    GameObject* MakeWidget(GameObject* parent, const std::string& name, Vector2 size, Vector2 pos = {0, 0},
                           Vector2 anchorMin = {0.5f, 0.5f}, Vector2 anchorMax = {0.5f, 0.5f}) {
        GameObject* go = world.Create(name, parent);
        auto* rt = go->AddComponent<RectTransform>();
        rt->SetAnchorMin(anchorMin);
        rt->SetAnchorMax(anchorMax);
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(pos);
        go->AddComponent<Image>();
        return go;
    }

    /// Press and release at one screen point, handled by the next frame.
    void Tap(Vector2 p, int id = 0) {
        events->QueuePointer(id, p, PointerAction::Down);
        events->QueuePointer(id, p, PointerAction::Up);
        world.Step();
    }

    World world;
    EventSystem* events = nullptr;
};

}  // namespace engine::testing
