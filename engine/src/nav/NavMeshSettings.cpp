#include "engine/nav/NavMeshSettings.h"

#include "engine/physics/Collider.h"

namespace engine {

void NavMeshSettings::Reflect(Reflector& r) {
    r.Field("agentRadius", agentRadius);
    r.Field("agentHeight", agentHeight);
    r.Field("agentMaxClimb", agentMaxClimb);
    r.Field("agentMaxSlope", agentMaxSlope);
    r.Field("cellSize", cellSize);
    r.Field("cellHeight", cellHeight);
    r.Field("minRegionArea", minRegionArea);
    r.Field("walkableMask", walkableMask);
}

// Settings change what the navmesh is built from, like geometry does.
void NavMeshSettings::OnEnable() { Collider::BumpStaticGeometryVersion(); }
void NavMeshSettings::OnDisable() { Collider::BumpStaticGeometryVersion(); }

}  // namespace engine
