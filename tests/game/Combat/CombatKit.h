#pragma once
// Characters for combat tests, built in code: a fighter with a skin model (animator,
// hands, shot events) and targets with hit points.
#include <memory>
#include <string>

#include "game/Attributes/Health.h"
#include "game/Combat/Fighter.h"
#include "game/Core/ActionScheduler.h"
#include "game/Inventories/SkinSuite.h"
#include "game/Inventories/WeaponConfig.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/physics/CapsuleCollider.h"

namespace combattest {

using P = engine::AnimatorControllerParameterType;
using M = engine::AnimatorConditionMode;

/// Idle, and an Attack clip of 0.5 s raising StartShoot at 0.1 s and Shoot at 0.3 s.
inline std::shared_ptr<engine::AnimatorController> CharacterController() {
    auto c = std::make_shared<engine::AnimatorController>();
    c->name = "Character";
    c->AddParameter("attack", P::Trigger).AddParameter("stopAttack", P::Trigger);
    c->AddState("Idle", std::make_shared<engine::AnimationClip>("Idle", 1, true));
    auto attack = std::make_shared<engine::AnimationClip>("Attack", 0.5f);
    attack->AddEvent(0.1f, "StartShoot").AddEvent(0.3f, "Shoot");
    c->AddState("Attack", attack);
    c->AddAnyStateTransition("Attack").When(M::If, "attack");
    c->AddTransition("Attack", "Idle").When(M::If, "stopAttack");
    auto& back = c->AddTransition("Attack", "Idle");
    back.hasExitTime = true;
    back.exitTime = 1;
    return c;
}

inline std::shared_ptr<VantorGame::Inventories::WeaponConfig> Pistol(float damage = 0.25f, float range = 2) {
    auto w = std::make_shared<VantorGame::Inventories::WeaponConfig>();
    w->name = "Test Pistol";
    w->weaponDamage = damage;
    w->weaponRange = range;
    return w;
}

/// Root (Fighter, ActionScheduler) > skin model (SkinSuite, Animator) > RightHand, LeftHand.
struct Shooter {
    engine::GameObject* root = nullptr;
    VantorGame::Combat::Fighter* fighter = nullptr;
    VantorGame::Inventories::SkinSuite* suite = nullptr;
    engine::Animator* animator = nullptr;

    Shooter(engine::Engine& e, std::shared_ptr<VantorGame::Inventories::WeaponConfig> weapon,
            const std::string& name = "Shooter") {
        root = e.CreateGameObject(name);
        root->SetActive(false);  // fields first, then Awake
        root->AddComponent<VantorGame::Core::ActionScheduler>();
        fighter = root->AddComponent<VantorGame::Combat::Fighter>();
        fighter->defaultWeapon = std::move(weapon);
        suite = Model(e, "Model");
        root->SetActive(true);
        fighter->EquipWeapon(fighter->defaultWeapon, suite);
    }
    /// A skin model under the root, with its own animator and hands.
    VantorGame::Inventories::SkinSuite* Model(engine::Engine& e, const std::string& name) {
        auto* model = e.CreateGameObject(name, root->transform());
        auto* s = model->AddComponent<VantorGame::Inventories::SkinSuite>();
        auto* a = model->AddComponent<engine::Animator>();
        a->SetRuntimeAnimatorController(CharacterController());
        if (!animator) animator = a;
        auto* right = e.CreateGameObject("RightHand", model->transform());
        right->transform()->SetLocalPosition({0.3f, 1.2f, 0.2f});
        auto* left = e.CreateGameObject("LeftHand", model->transform());
        left->transform()->SetLocalPosition({-0.3f, 1.2f, 0.2f});
        s->rightHandTransform.Reset(right->transform());
        s->leftHandTransform.Reset(left->transform());
        return s;
    }
};

/// An object with hit points (1 without stats) at `position`, optionally with a capsule.
inline VantorGame::Attributes::Health* Target(engine::Engine& e, const engine::Vector3& position,
                                             const std::string& name = "Target", bool capsule = false) {
    auto* go = e.CreateGameObject(name);
    go->transform()->SetPosition(position);
    if (capsule) go->AddComponent<engine::CapsuleCollider>()->SetCenter({0, 1, 0});  // feet at the origin
    return go->AddComponent<VantorGame::Attributes::Health>();
}

}  // namespace combattest
