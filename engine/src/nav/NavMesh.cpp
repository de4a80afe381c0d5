/*
 * Forwards path, sample and ray queries to the current NavigationSystem. Without one they return
 * false, with the path's corners or the hit cleared.
 */
#include "engine/nav/NavMesh.h"

#include "engine/nav/NavigationSystem.h"

namespace engine {

// Sums the gaps between neighbouring corners, so fewer than two corners give 0; gaps of 5 and 6
// give 11.
float NavMeshPath::Length() const {
    float total = 0;
    for (size_t i = 1; i < corners.size(); ++i) total += glm::length(corners[i] - corners[i - 1]);
    return total;
}

bool NavMesh::CalculatePath(const Vector3& from, const Vector3& to, NavMeshPath& path) {
    NavigationSystem* nav = NavigationSystem::Current();
    if (!nav) {
        path.ClearCorners();
        return false;
    }
    return nav->CalculatePath(from, to, path);
}

bool NavMesh::SamplePosition(const Vector3& source, NavMeshHit& hit, float maxDistance) {
    NavigationSystem* nav = NavigationSystem::Current();
    hit = NavMeshHit{};
    return nav && nav->SamplePosition(source, hit, maxDistance);
}

bool NavMesh::Raycast(const Vector3& source, const Vector3& target, NavMeshHit& hit) {
    NavigationSystem* nav = NavigationSystem::Current();
    hit = NavMeshHit{};
    return nav && nav->Raycast(source, target, hit);
}

}  // namespace engine
