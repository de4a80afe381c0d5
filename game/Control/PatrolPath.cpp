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

int PatrolPath::NextPatrolIndex(int i, int n, bool loop, bool& revert) {
    if (n <= 1) return 0;
    if (revert) {
        if (i > 0) return i - 1;
        if (loop) return n - 1;
        revert = false;
        return 1;
    }
    if (i + 1 < n) return i + 1;
    if (loop) return 0;
    revert = true;
    return n - 2;
}

}  // namespace VantorGame::Control
