#pragma once
// Registration of the physics and navigation component types under plain names
// ("BoxCollider", "Rigidbody", "NavMeshAgent", ...).

namespace engine {

class ComponentRegistry;

/// Registers colliders, Rigidbody, NavMeshAgent and NavMeshSettings.
void RegisterPhysicsComponents(ComponentRegistry& registry);

}  // namespace engine
