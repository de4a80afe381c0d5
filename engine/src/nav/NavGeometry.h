#pragma once
// Triangle soup of the scene's static walkable geometry, as Recast takes it.
#include <cstdint>
#include <vector>

#include "engine/nav/NavigationSystem.h"

namespace engine {

class Engine;

namespace detail {

struct NavGeometry {
    std::vector<float> vertices;  // x, y, z per vertex
    std::vector<int> triangles;   // three indices per triangle
    // Identifies what the geometry was made from, to skip rebuilding the same thing.
    uint64_t signature = 0;
};

NavGeometry CollectNavGeometry(const Engine& engine, const NavBuildSettings& settings);

}  // namespace detail
}  // namespace engine
