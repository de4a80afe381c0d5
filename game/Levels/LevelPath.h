#pragma once
// A chain of waypoints the spy walks: the path's children, in child order. A path may
// hand over to a following path at its end, and may hold one cross point at which the
// player picks one of several branch paths on screen.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class Canvas;
class PlayableDirector;
class Prefab;
}  // namespace engine

namespace VantorGame::Levels {

class LevelPath final : public engine::Component {
public:
    /// Marker placed along the path when showWayPoint is set.
    std::shared_ptr<engine::Prefab> pointPrefab;
    /// Parent of the placed markers; none places them at the scene root.
    engine::Ref<engine::Transform> pointsParentTrans;
    /// After the last waypoint comes waypoint 0 again.
    bool closed = false;
    bool showWayPoint = false;
    engine::Ref<LevelPath> nextPath;
    /// The waypoint (one of the children) at which the player chooses a branch.
    engine::Ref<engine::Transform> crossPoint;
    std::vector<engine::Ref<LevelPath>> branchPaths;
    /// Its buttons mark where the choices go on screen; never shown itself.
    engine::Ref<engine::Canvas> uiBranch;
    /// The cinematic that plays while the choice is offered.
    engine::Ref<engine::PlayableDirector> playDir;
    static constexpr float waypointGizmoRadius = 0.2f;
    /// Called with the chosen branch index.
    engine::Event<int32_t> OnSelectBranchIndex;
    /// The markers this path placed.
    std::vector<engine::Ref<engine::GameObject>> pathPoints;

    void Reflect(engine::Reflector& r) override;
    void Awake() override;
    void Start() override;
    bool WantsUpdates() const override { return false; }

    /// World position of child i.
    engine::Vector3 GetWaypoint(int32_t i) const;
    int32_t GetMaxWaypoint() const;
    /// i + 1; past the last waypoint 0 when closed, else -1 (the path has ended).
    int32_t GetNextIndex(int32_t i) const;
    bool IsCrossPointWaypoint(int32_t i) const;
    engine::Transform* GetCrossPoint() const { return crossPoint.Get(); }
    LevelPath* GetNextPath() const { return nextPath.Get(); }
    /// The branch at `index`; null (and an error logged) outside branchPaths.
    LevelPath* GetBranchPaths(int32_t index) const;

    /// Offers the branch choice: hides the marker canvas, plays the cinematic and
    /// asks the UI for the branch page after 0.3 s.
    void ShowBranchUI();
    /// The UI's answer: tells the listeners, then runs the cinematic back to its start.
    void BranchHandler(int32_t btnId);
    /// Runs playDir backwards at normal speed until it reaches time 0.
    engine::Routine tRewind();

    /// Places markers every 0.5 units along every segment.
    void DrawPathObjs();
    void DrawPath(const engine::Vector3& from, const engine::Vector3& to);

private:
    engine::Routine ShowBranchPageLater(std::vector<engine::Vector3> positions);
    engine::Transform* MarkerParent() const;
};

}  // namespace VantorGame::Levels
