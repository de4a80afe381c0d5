#pragma once
// Frames the spy, the way around him and the threat he faces: on the follow camera, it
// slides the camera's sideways offset so the view keeps to the level's centre line as much
// as the designer asks, and so the soldier who has seen the spy (or the target the spy
// shoots at) stays in view beside him. The camera's own damping smooths the slide, so the view never
// swings away from the threat.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class VirtualCamera;
}

namespace VantorGame::Control {

class PlayerController;

class FollowFraming : public engine::Component {
public:
    /// The camera whose follow offset is slid; the one on this object when none.
    engine::Ref<engine::VirtualCamera> followCamera;
    /// The spy; the object tagged "Player" when none.
    engine::Ref<PlayerController> player;
    /// The level's centre line (world x) and how much of the spy's sideways distance from
    /// it the view follows (1: the view stays centred on him; 0.5: halfway, so both walls
    /// of a corridor stay in sight).
    float centreX = 0;
    float lateralFollow = 1;
    /// Threats farther than this from the spy do not move the view.
    float threatRange = 20;
    /// How much of the way from the spy to the threat the view's centre moves (0: none,
    /// 0.5: halfway, both at the same distance from the middle).
    float threatShare = 0.5f;
    /// However far the level's line and the threat pull the view, the spy keeps at least
    /// this far (world units, at his depth) inside the view's side edges, so the health bar
    /// over his head (3.3 units wide) stays whole on screen. 0 lets the view go anywhere.
    float sideMargin = 2.4f;
    /// While the spy lies dead, follow his body (the ragdoll's first bone, the hips) rather
    /// than the spot he fell from: the death camera frames where the body came to rest.
    bool followFallenBody = false;

    void Reflect(engine::Reflector& r) override;
    void Start() override;
    void LateUpdate() override;

    /// The threat the view keeps in frame now, if any: the nearest soldier in range who has
    /// seen the spy, else the spy's own target.
    engine::Transform* CurrentThreat() const;

    /// Half the width the camera sees at the depth of a point `offset` before it (the
    /// follow offset reversed), on the screen's shape; 0 when there is no screen.
    static float HalfViewWidth(const engine::VirtualCamera& cam, const engine::Vector3& offset);

private:
    engine::Vector3 baseOffset{0, 0, 0};
    bool started = false;
};

}  // namespace VantorGame::Control
