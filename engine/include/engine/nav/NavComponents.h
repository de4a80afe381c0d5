#pragma once
// Registration of the navigation area's component types.
namespace engine {

class ComponentRegistry;

/// Registers NavMeshAgent and NavMeshSettings under their names.
void RegisterNavComponents(ComponentRegistry& registry);

}  // namespace engine
