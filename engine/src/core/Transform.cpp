/*
 * Keeps a local pose per object and derives the world pose from it on demand. Changes mark the
 * world data stale down the hierarchy, and EnsureWorld rebuilds it, parents first, when something
 * reads it. The rule that holds this together is that everything below a stale transform is stale
 * too. Changes of parent or order also raise hierarchyVersion.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"

namespace engine {

// The layout of Transform keeps its hot fields off the lines Component fills.
static_assert(sizeof(Component) <= 128, "Component grew past two cache lines: lay Transform's fields out again");

void Transform::Reflect(Reflector& r) {
    r.Field("position", localPos);
    r.Field("rotation", localRot);
    r.Field("scale", localScl);
    // A reflector may have written the pose.
    InvalidateWorld();
}

void Transform::InvalidateWorld() {
    // Everything below a stale transform is stale already (and its watchers told).
    if (!world.valid) return;
    // Marked stale before the watcher and the children are told, so a second call on this
    // transform returns early.
    world.valid = world.inverseValid = false;
    if (watcherPtr) watcherPtr->OnWorldPoseStale(this);
    for (Transform* c : children) c->InvalidateWorld();
}

void Transform::EnsureWorld() const {
    if (world.valid) return;
    Matrix4 local = glm::translate(Matrix4(1.0f), localPos) * glm::mat4_cast(localRot) *
                    glm::scale(Matrix4(1.0f), localScl);
    if (parentTf) {
        // The parent is brought up to date first, so a valid transform never sits below a stale
        // one. The early return in InvalidateWorld depends on that.
        parentTf->EnsureWorld();
        worldMatrix = parentTf->worldMatrix * local;
        // Built from the rotations rather than taken out of the matrix, where scale would distort
        // it.
        worldRotation = glm::normalize(parentTf->worldRotation * localRot);
        // A per-axis product. It ignores the skew that a rotated child gets under an unevenly
        // scaled parent.
        worldScale = parentTf->worldScale * localScl;
    } else {
        worldMatrix = local;
        worldRotation = localRot;
        worldScale = localScl;
    }
    world.inverseValid = false;
    world.valid = true;
}

Matrix4 Transform::localToWorldMatrix() const {
    EnsureWorld();
    return worldMatrix;
}

Matrix4 Transform::worldToLocalMatrix() const {
    EnsureWorld();
    // The inverse is computed only when asked for, and EnsureWorld drops it whenever the matrix is
    // rebuilt.
    if (!world.inverseValid) {
        worldInverse = glm::inverse(worldMatrix);
        world.inverseValid = true;
    }
    return worldInverse;
}

Vector3 Transform::position() const {
    // The matrix's last column is exactly the parent's matrix applied to the local position.
    EnsureWorld();
    return parentTf ? Vector3(worldMatrix[3]) : localPos;
}

void Transform::SetPosition(const Vector3& p) {
    // World positions are stored relative to the parent, so the point goes through the parent's
    // inverse matrix first.
    localPos = parentTf ? parentTf->InverseTransformPoint(p) : p;
    Touch();
}

Quaternion Transform::rotation() const {
    EnsureWorld();
    return worldRotation;
}

void Transform::SetRotation(const Quaternion& q) {
    // Solves parent * local = q for the local rotation.
    localRot = parentTf ? glm::normalize(glm::inverse(parentTf->rotation()) * q) : glm::normalize(q);
    Touch();
}

Vector3 Transform::lossyScale() const {
    EnsureWorld();
    return worldScale;
}

Vector3 Transform::TransformPoint(const Vector3& local) const {
    EnsureWorld();
    return Vector3(worldMatrix * Vector4(local, 1.0f));
}

Vector3 Transform::InverseTransformPoint(const Vector3& point) const {
    // Called to refresh worldInverse, which the next line reads directly.
    worldToLocalMatrix();
    return Vector3(worldInverse * Vector4(point, 1.0f));
}

Vector3 Transform::TransformDirection(const Vector3& local) const { return rotation() * local; }

Vector3 Transform::InverseTransformDirection(const Vector3& world) const {
    return glm::inverse(rotation()) * world;
}

void Transform::LookAt(const Vector3& target, const Vector3& worldUp) {
    Vector3 dir = target - position();
    // With the target at its own position there is no direction to face, so the rotation stays as
    // it is.
    if (glm::length(dir) < 1e-6f) return;
    SetRotation(math::LookRotation(dir, worldUp));
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children[size_t(index)];
}

int Transform::GetSiblingIndex() const {
    // Top-level objects take their index from the engine's root list, or 0 when there is no engine
    // or they are not in it.
    if (!parentTf) {
        Engine* e = gameObject() ? gameObject()->GetEngine() : nullptr;
        if (!e) return 0;
        auto& roots = e->RootObjects();
        auto it = std::find(roots.begin(), roots.end(), gameObject());
        return it == roots.end() ? 0 : int(it - roots.begin());
    }
    auto& sib = parentTf->children;
    return int(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void Transform::SetSiblingIndex(int index) {
    // The order of top-level objects cannot be changed here.
    if (!parentTf) return;
    auto& sib = parentTf->children;
    sib.erase(std::find(sib.begin(), sib.end(), this));
    // Clamped after the removal: with three children, two remain, and index 2 puts this one last.
    index = std::clamp(index, 0, int(sib.size()));
    sib.insert(sib.begin() + index, this);
    ++hierarchyVersion;
}

// The large index is clamped to the end of the list.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parentTf) t = t->parentTf;
    return const_cast<Transform*>(t);
}

bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->parentTf)
        if (t == ancestor) return true;
    return false;
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : cur->children) {
            // The first living child with the name wins, in sibling order. If two children are
            // called "Arm", only the first is searched for "Arm/Hand".
            if (!c->gameObject()->IsDestroying() && c->gameObject()->name == part) {
                next = c;
                break;
            }
        }
        if (!next) return nullptr;
        cur = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    // An empty path finds nothing rather than the transform itself.
    return cur == this ? nullptr : const_cast<Transform*>(cur);
}

void Transform::DetachFromParent() {
    if (parentTf) {
        auto& sib = parentTf->children;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
        parentTf = nullptr;
        ++hierarchyVersion;
        InvalidateWorld();
    }
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parentTf) return;
    // IsChildOf also counts the transform itself, so it cannot become its own parent. A cycle
    // would make the upward walks endless.
    if (newParent && newParent->IsChildOf(this)) {
        Log::Error("SetParent: '" + gameObject()->name + "' cannot become a child of its own descendant");
        return;
    }
    // Read before detaching, while the old parent still defines the world pose.
    Vector3 wp = position();
    Quaternion wr = rotation();
    Vector3 ws = lossyScale();
    DetachFromParent();
    parentTf = newParent;
    if (newParent) newParent->children.push_back(this);
    ++hierarchyVersion;
    // Otherwise the local pose is kept and the object moves along with its new parent.
    if (worldPositionStays) {
        SetPosition(wp);
        SetRotation(wr);
        Vector3 ps = newParent ? newParent->lossyScale() : Vector3(1);
        // A world scale of 2 under a parent scale of 4 gives a local scale of 0.5. Where the
        // parent's scale is 0 no local value can restore it, so the world scale is used as is.
        localScl = Vector3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                           ps.z != 0 ? ws.z / ps.z : ws.z);
    }
    Touch();
    // The engine is told last, once links and pose are final.
    if (GameObject* go = gameObject(); go && go->GetEngine()) go->GetEngine()->OnParentChanged(go);
}

}  // namespace engine
