#pragma once
// The ten steps of a frame, in the order Engine::Tick runs them. The routine scheduler
// stamps each wait with the step it began in, so a wait begun earlier in a frame can
// still resume later in that same frame.
namespace engine {

enum class FramePhase : int {
    None = 0,    ///< outside a frame (a routine started between frames)
    Input,       ///< 1. subsystems' input (UI events)
    FixedSteps,  ///< 2. FixedUpdate, physics and triggers, routines waiting for the fixed step
    Start,       ///< 3. Start of components not yet started
    Update,      ///< 4. Update, then subsystems' update (navigation agents)
    Routines,    ///< 5. routines: next frame, seconds, WaitUntil / WaitWhile
    Animate,     ///< 6. animators, timelines, tweens
    LateUpdate,  ///< 7. LateUpdate, then subsystems' late update (camera rig)
    Render,      ///< 8. the app's renderer
    EndOfFrame,  ///< 9. end-of-frame routines
    FrameEnd,    ///< 10. destroy sweep, scene activation
};

}  // namespace engine
