#pragma once
// Per-scene navmesh build settings. The first active NavMeshSettings in the loaded
// scenes is used; without one the defaults below apply.
#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

namespace engine {

class NavMeshSettings : public Component {
public:
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    /// Highest step an agent walks up.
    float agentMaxClimb = 0.4f;
    /// Steepest walkable slope, degrees.
    float agentMaxSlope = 45.0f;
    /// Horizontal voxel size; smaller is finer and slower to build.
    float cellSize = 0.2f;
    float cellHeight = 0.1f;
    /// Walkable islands smaller than this (square metres) are dropped.
    float minRegionArea = 2.0f;
    /// Layers whose static solid colliders make up the navmesh geometry.
    LayerMask walkableMask{-1};

    void Reflect(Reflector& r) override;
    bool WantsUpdates() const override { return false; }
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
