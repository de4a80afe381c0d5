#pragma once
// A part of the engine that takes part in the frame (physics, navigation, animation,
// tweens, UI events, rendering, scene loading). Hooks run in registration order.

namespace engine {

class Engine;

class Subsystem {
public:
    virtual ~Subsystem() = default;
    /// Step 1: input events to the UI.
    virtual void OnInput(Engine&) {}
    /// Step 2: after the components' FixedUpdate of one fixed step (physics, triggers).
    virtual void OnFixedStep(Engine&, float /*fixedDt*/) {}
    /// Step 4b: after the components' Update (navigation agents move here).
    virtual void OnUpdate(Engine&, float /*dt*/) {}
    /// Step 6: animators, timelines and tweens advance.
    virtual void OnAnimate(Engine&, float /*dt*/) {}
    /// Step 7b: after LateUpdate (camera rig).
    virtual void OnLateUpdate(Engine&, float /*dt*/) {}
    /// Step 8: rendering (only the app registers a renderer).
    virtual void OnRender(Engine&) {}
    /// Step 10: after the destroy sweep (asynchronous scene activation).
    virtual void OnFrameEnd(Engine&) {}
};

}  // namespace engine
