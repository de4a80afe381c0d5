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

Collider::~Collider() {
    if (world) world->Unregister(this, false);
}

Rigidbody* Collider::attachedRigidbody() const { return GetComponentInParent<Rigidbody>(); }

Vector3 Collider::WorldCenter() const { return transform()->TransformPoint(centerOffset); }

void Collider::SetIsTrigger(bool value) {
    if (triggerFlag == value) return;
    triggerFlag = value;
    // Both the old and the new kind matter to the navmesh.
    BumpStaticGeometryVersion();
    if (world) world->MarkDirty(this);
}

void Collider::SetQueryOnly(bool value) {
    if (queryOnlyFlag == value) return;
    queryOnlyFlag = value;
    // A solid collider leaving or joining the walkable world matters to the navmesh.
    if (!triggerFlag) BumpStaticGeometryVersion();
    if (world) world->MarkDirty(this);
}

void Collider::SetCenter(const Vector3& value) {
    centerOffset = value;
    ShapeChanged();
}

void Collider::Reflect(Reflector& r) {
    r.Field("isTrigger", triggerFlag);
    r.Field("center", centerOffset);
    r.Field("queryOnly", queryOnlyFlag);
    // A reflector may have written the fields: the next sync reads them again.
    if (world) world->MarkFieldsDirty(this);
}

void Collider::OnEnable() {
    Engine* e = gameObject()->GetEngine();
    if (PhysicsWorld* w = e ? e->GetSubsystem<PhysicsWorld>() : nullptr) w->Register(this);
    if (!triggerFlag) BumpStaticGeometryVersion();
}

void Collider::OnDisable() {
    if (world) world->Unregister(this);
    if (!triggerFlag) BumpStaticGeometryVersion();
}

void Collider::ShapeChanged() {
    if (!triggerFlag) BumpStaticGeometryVersion();
    if (world) world->MarkDirty(this);
}

uint64_t Collider::StaticGeometryVersion() { return staticGeometryVersion; }
void Collider::BumpStaticGeometryVersion() { ++staticGeometryVersion; }

}  // namespace engine
