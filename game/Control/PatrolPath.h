#pragma once
// A soldier's or robot's route: the waypoints are the positions of this object's
// children, in child order.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace VantorGame::Control {

class PatrolPath : public engine::Component {
public:
    /// Size of the waypoint markers drawn by the debug view.
    static constexpr float waypointGizmoRadius = 0.3f;

    bool WantsUpdates() const override { return false; }

    /// Number of waypoints (children).
    int WaypointCount() const;
    /// World position of waypoint i (the path's own position when there is no such child).
    engine::Vector3 GetWaypoint(int i) const;
    /// The waypoint after i, wrapping to 0 after the last (the debug view's order; the
    /// controllers walk the route by their own rule).
    int GetNextIndex(int i) const;

    /// The controllers' rule for the waypoint after i of n: looping, or turning back at
    /// either end (`revert` says the route is walked backwards and flips at the ends).
    static int NextPatrolIndex(int i, int n, bool loop, bool& revert);
};

}  // namespace VantorGame::Control
