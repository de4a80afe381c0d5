#include "game/Core/RagdollController.h"

#include "engine/anim/Animator.h"
#include "engine/anim/ArmIK.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace VantorGame::Core {

void RagdollController::Reflect(engine::Reflector& r) {
    r.Field("ragdollRigidbodys", ragdollRigidbodys);
    r.Field("ragdollColliders", ragdollColliders);
    r.Method("InitRagdoll", &RagdollController::InitRagdoll);
    r.Method("EnableRagdoll", &RagdollController::EnableRagdoll);
    r.Method("DisableRagdoll", &RagdollController::DisableRagdoll);
}

void RagdollController::InitRagdoll() {
    ragdollRigidbodys.clear();
    ragdollColliders.clear();
    for (engine::Rigidbody* body : gameObject()->GetComponentsInChildren<engine::Rigidbody>()) {
        if (body->gameObject() == gameObject()) continue;  // the character's own body is no bone
        ragdollRigidbodys.emplace_back(body);
        body->SetIsKinematic(true);
        auto* collider = body->GetComponent<engine::Collider>();
        if (collider) {
            // While animated a bone is a hit box: bullets find it, but it meets no
            // volume and no other bone (the character's own collider does that).
            collider->SetIsTrigger(true);
            collider->SetQueryOnly(true);
        } else {
            engine::Log::Error("RagdollController on '" + name() + "': bone '" + body->name() +
                               "' has no collider");
        }
        // An empty slot keeps the two lists index for index.
        ragdollColliders.emplace_back(collider);
    }
}

void RagdollController::SetLimp(bool limp) {
    for (size_t i = 0; i < ragdollRigidbodys.size(); ++i) {
        if (auto* body = ragdollRigidbodys[i].Get()) body->SetIsKinematic(!limp);
        if (i < ragdollColliders.size())
            if (auto* collider = ragdollColliders[i].Get()) {
                collider->SetIsTrigger(!limp);
                collider->SetQueryOnly(!limp);
            }
    }
    if (auto* own = GetComponent<engine::Collider>()) own->SetEnabled(!limp);
    // The bones keep this frame's pose and fall (or are animated) from there.
    StartCoroutine(SetAnimatorEnable(!limp));
}

void RagdollController::EnableRagdoll() { SetLimp(true); }

void RagdollController::DisableRagdoll() { SetLimp(false); }

engine::Routine RagdollController::SetAnimatorEnable(bool enable) {
    co_await engine::EndOfFrame{};
    if (auto* animator = GetComponentInChildren<engine::Animator>()) animator->SetEnabled(enable);
    // A hand still reaching for the weapon's grip would pull its arm out of the limp body.
    for (auto* ik : gameObject()->GetComponentsInChildren<engine::ArmIK>(true)) ik->SetEnabled(enable);
}

}  // namespace VantorGame::Core
