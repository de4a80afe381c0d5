#pragma once
// Triangle soup of the scene's static walkable geometry, as Recast takes it.
#include <cstdint>
#include <vector>

#include "engine/nav/NavigationSystem.h"

namespace engine {

class Engine;
class GameObject;

namespace detail {

/// What one collider gave: its identity, a hash of everything it was made from, and
/// the world box of its triangles.
struct NavPiece {
    int64_t id = 0;
    uint64_t hash = 0;
    Vector3 lo{0}, hi{0};
};

struct NavGeometry {
    std::vector<float> vertices;  // x, y, z per vertex
    std::vector<int> triangles;   // three indices per triangle
    // Identifies what the geometry was made from, to skip rebuilding the same thing.
    uint64_t signature = 0;
    std::vector<NavPiece> pieces;  // in collection order
};

/// The geometry of the scene; `without`, when given, leaves out the colliders on it and
/// under it, as if it had gone.
NavGeometry CollectNavGeometry(const Engine& engine, const NavBuildSettings& settings,
                               const GameObject* without = nullptr);

}  // namespace detail
}  // namespace engine
