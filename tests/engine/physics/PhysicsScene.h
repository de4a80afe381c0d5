/*
 * Creates an object on a given layer at a given position, adds one collider of the wanted shape
 * and hands back that collider so a test can change it further. The constructor adds the physics
 * subsystem before a test can build anything.
 */
#pragma once
// Small builders for physics tests: a world with a PhysicsWorld and boxes placed in code.
#include <memory>

#include "World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine::testing {

class PhysicsScene {
public:
    PhysicsScene() { physics = world->AddSubsystem<PhysicsWorld>(); }

    BoxCollider* Box(const std::string& name, const Vector3& pos, const Vector3& size, int layer = 0) {
        GameObject* go = world.Create(name);
        go->SetLayer(layer);
        go->transform()->SetPosition(pos);
        auto* box = go->AddComponent<BoxCollider>();
        box->SetSize(size);
        return box;
    }
    SphereCollider* Sphere(const std::string& name, const Vector3& pos, float radius, int layer = 0) {
        GameObject* go = world.Create(name);
        go->SetLayer(layer);
        go->transform()->SetPosition(pos);
        auto* s = go->AddComponent<SphereCollider>();
        s->SetRadius(radius);
        return s;
    }

    World world;
    // Assigned in the constructor body, which runs after this initialiser, so the null does not
    // last beyond construction.
    PhysicsWorld* physics = nullptr;
};

}  // namespace engine::testing
