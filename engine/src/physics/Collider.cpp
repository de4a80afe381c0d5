#include "engine/physics/Collider.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
namespace {
uint64_t staticGeometryVersion = 1;
}

Collider::Collider(const Collider& other) : Component(other), isTrigger(other.isTrigger), center(other.center) {}

Collider::~Collider() {
    if (world) world->Unregister(this, false);
}

Rigidbody* Collider::attachedRigidbody() const { return GetComponentInParent<Rigidbody>(); }

Vector3 Collider::WorldCenter() const { return transform()->TransformPoint(center); }

void Collider::Reflect(Reflector& r) {
    r.Field("isTrigger", isTrigger);
    r.Field("center", center);
}

void Collider::OnEnable() {
    Engine* e = gameObject()->GetEngine();
    if (PhysicsWorld* w = e ? e->GetSubsystem<PhysicsWorld>() : nullptr) w->Register(this);
    if (!isTrigger) BumpStaticGeometryVersion();
}

void Collider::OnDisable() {
    if (world) world->Unregister(this);
    if (!isTrigger) BumpStaticGeometryVersion();
}

void Collider::ShapeChanged() {
    if (!isTrigger) BumpStaticGeometryVersion();
}

uint64_t Collider::StaticGeometryVersion() { return staticGeometryVersion; }
void Collider::BumpStaticGeometryVersion() { ++staticGeometryVersion; }

}  // namespace engine
