/*
 * Recomputes the follow camera's sideways offset in LateUpdate, starting from the offset that
 * Start captured. It first settles which transform the camera follows, then works out a wanted
 * view centre in world x, lets CurrentThreat pull it and uses HalfViewWidth to limit it. The
 * distance from the followed point to that centre is added to the captured offset, so shifts do
 * not pile up from frame to frame.
 */
#include "game/Control/FollowFraming.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/anim/VirtualCamera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "game/Attributes/Health.h"
#include "game/Control/EnemyController.h"
#include "game/Control/PlayerController.h"
#include "game/Core/RagdollController.h"
#include "game/Core/Const.h"
#include "engine/physics/Rigidbody.h"

namespace VantorGame::Control {

void FollowFraming::Reflect(engine::Reflector& r) {
    r.Field("followCamera", followCamera);
    r.Field("player", player);
    r.Field("centreX", centreX);
    r.Field("lateralFollow", lateralFollow);
    r.Field("threatRange", threatRange);
    r.Field("threatShare", threatShare);
    r.Field("sideMargin", sideMargin);
    r.Field("followFallenBody", followFallenBody);
}

void FollowFraming::Start() {
    if (!followCamera) followCamera.Reset(GetComponent<engine::VirtualCamera>());
    if (!player)
        if (engine::GameObject* spy = gameObject()->GetEngine()->FindWithTag(VantorGame::Core::Const::PlayerTag))
            player.Reset(spy->GetComponent<PlayerController>());
    // Taken before LateUpdate first writes to followOffset; started holds that method back until
    // then.
    if (auto* cam = followCamera.Get()) baseOffset = cam->followOffset;
    started = true;
}

engine::Transform* FollowFraming::CurrentThreat() const {
    PlayerController* spy = player.Get();
    if (!spy) return nullptr;
    const engine::Vector3 at = spy->transform()->position();
    engine::Transform* nearest = nullptr;
    // Starting at the range makes one comparison do both jobs: with a range of 20, soldiers at 20
    // and 12 both pass, and the one at 12 wins.
    float best = threatRange;
    for (EnemyController* soldier : gameObject()->GetEngine()->FindObjectsOfType<EnemyController>()) {
        if (!soldier->IsAggrevated()) continue;
        if (Attributes::Health* h = soldier->health.Get(); h && h->IsDead()) continue;
        float d = glm::length(soldier->transform()->position() - at);
        if (d <= best) {
            best = d;
            nearest = soldier->transform();
        }
    }
    // A soldier who has noticed the spy takes precedence, even when the spy's own target is
    // nearer.
    if (nearest) return nearest;
    Attributes::Health* target = spy->target.Get();
    if (target && !target->IsDead() && glm::length(target->transform()->position() - at) <= threatRange)
        return target->transform();
    return nullptr;
}

// The tangent of half the vertical field of view gives half the height, and the aspect turns it
// into half the width. At depth 10, 60 degrees and 16:9 that is 10 * 0.577 * 1.778, about 10.3.
float FollowFraming::HalfViewWidth(const engine::VirtualCamera& cam, const engine::Vector3& offset) {
    if (engine::Screen::height() <= 0) return 0;
    const float aspect = float(engine::Screen::width()) / float(engine::Screen::height());
    const float depth = glm::dot(-offset, cam.transform()->forward());
    return depth * std::tan(glm::radians(cam.fieldOfView) * 0.5f) * aspect;
}

void FollowFraming::LateUpdate() {
    engine::VirtualCamera* cam = followCamera.Get();
    PlayerController* spy = player.Get();
    if (!started || !cam || !spy) return;
    if (followFallenBody) {
        engine::Transform* target = spy->transform();
        Core::RagdollController* body = spy->rc.Get();
        if (spy->isDeaded && body && !body->ragdollRigidbodys.empty())
            if (engine::Rigidbody* hips = body->ragdollRigidbodys.front().Get()) target = hips->transform();
        if (cam->follow.Get() != target) cam->follow.Reset(target);
    }
    engine::Vector3 offset = baseOffset;
    // Measured from the followed transform, since the offset is relative to it; for a fallen spy
    // that can be the body.
    const float spyX = cam->follow ? cam->follow->position().x : spy->transform()->position().x;
    // With the spy at 4, the centre line at 0 and a follow of 0.5, the centre is 2. A threat at -6
    // with share 0.5 pulls it to -2.
    float centre = spyX + (centreX - spyX) * (1 - engine::math::Clamp01(lateralFollow));
    // The threat pulls the view's centre its share of the way from there towards itself.
    if (engine::Transform* threat = CurrentThreat()) centre += (threat->position().x - centre) * threatShare;
    // Near a wall, with a threat across the room, both pulls add up and would slide him off
    // the side of the screen: his side of the view keeps its margin.
    if (sideMargin > 0) {
        const float room = HalfViewWidth(*cam, offset) - sideMargin;
        // A positive room keeps the lower bound below the upper one, as std::clamp requires; a
        // view narrower than the margin is left unclamped.
        if (room > 0) centre = std::clamp(centre, spyX - room, spyX + room);
    }
    offset.x += centre - spyX;
    cam->followOffset = offset;
}

}  // namespace VantorGame::Control
