#include "game/Control/PatrolPath.h"

#include "engine/core/Transform.h"

namespace VantorGame::Control {

int PatrolPath::WaypointCount() const { return transform()->childCount(); }

engine::Vector3 PatrolPath::GetWaypoint(int i) const {
    // A route edited while walked may have lost the waypoint: stand on the path itself.
    engine::Transform* child = transform()->GetChild(i);
    return child ? child->position() : transform()->position();
}

int PatrolPath::GetNextIndex(int i) const { return i + 1 >= WaypointCount() ? 0 : i + 1; }

}  // namespace VantorGame::Control
