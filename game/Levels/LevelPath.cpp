/*
 * Answers waypoint queries straight from the transform's children, lays optional markers between
 * them, and runs the branch choice at a cross point. The choice passes through several steps:
 * ShowBranchUI starts the cinematic and a delayed request to the UI, the UI's answer comes back
 * through BranchHandler, and tRewind then winds the cinematic back. The child list is read afresh
 * on each query, so adding, removing or reordering children changes the path at once.
 */
#include "game/Levels/LevelPath.h"

#include <cmath>
#include <string>

#include "game/Shared/IUIPort.h"
#include "engine/anim/PlayableDirector.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/data/Prefab.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"

namespace VantorGame::Levels {
namespace {

// DrawPath multiplies the distance by 2 to count markers, which is 1 / 0.5; change both together.
constexpr float kMarkerSpacing = 0.5f;
constexpr float kBranchPageDelay = 0.3f;

// With 3 waypoints, 0 leads to 1 and 1 to 2; after 2 comes 0 on a closed path and -1 on an open
// one. A closed path of one waypoint leads back to itself.
int32_t NextIndex(int32_t i, int32_t count, bool closed) {
    if (i + 1 < count) return i + 1;
    return closed ? 0 : -1;
}

}  // namespace

void LevelPath::Reflect(engine::Reflector& r) {
    r.Field("pointPrefab", pointPrefab);
    r.Field("pointsParentTrans", pointsParentTrans);
    r.Field("closed", closed);
    r.Field("showWayPoint", showWayPoint);
    r.Field("nextPath", nextPath);
    r.Field("crossPoint", crossPoint);
    r.Field("branchPaths", branchPaths);
    r.Field("uiBranch", uiBranch);
    r.Field("playDir", playDir);
    r.Field("OnSelectBranchIndex", OnSelectBranchIndex);
    r.Method("ShowBranchUI", &LevelPath::ShowBranchUI);
    r.Method("BranchHandler", &LevelPath::BranchHandler);
    r.Method("DrawPathObjs", &LevelPath::DrawPathObjs);
}

void LevelPath::Awake() {
    if (showWayPoint) DrawPathObjs();
}

void LevelPath::Start() {
    if (auto* canvas = uiBranch.Get()) canvas->gameObject()->SetActive(false);
}

// An index out of range, such as the -1 that ends an open path, logs an error and yields the path
// object's own position, so check the result of GetNextIndex before passing it on.
engine::Vector3 LevelPath::GetWaypoint(int32_t i) const {
    if (i < 0 || i >= GetMaxWaypoint()) {
        engine::Log::Error("LevelPath '" + name() + "': no waypoint " + std::to_string(i) + " (it has " +
                           std::to_string(GetMaxWaypoint()) + ")");
        return transform()->position();
    }
    return transform()->GetChild(i)->position();
}

int32_t LevelPath::GetMaxWaypoint() const { return transform()->childCount(); }

int32_t LevelPath::GetNextIndex(int32_t i) const { return NextIndex(i, GetMaxWaypoint(), closed); }

// Compares the transforms themselves, not their positions, so a crossPoint that is not a direct
// child of this path never matches.
bool LevelPath::IsCrossPointWaypoint(int32_t i) const {
    if (i < 0 || i >= GetMaxWaypoint()) return false;
    engine::Transform* cross = crossPoint.Get();
    return cross && transform()->GetChild(i) == cross;
}

LevelPath* LevelPath::GetBranchPaths(int32_t index) const {
    if (index < 0 || size_t(index) >= branchPaths.size()) {
        engine::Log::Error("LevelPath '" + name() + "': no branch path " + std::to_string(index) + " (it has " +
                           std::to_string(branchPaths.size()) + ")");
        return nullptr;
    }
    LevelPath* branch = branchPaths[size_t(index)].Get();
    if (!branch) engine::Log::Error("LevelPath '" + name() + "': branch path " + std::to_string(index) + " is not set");
    return branch;
}

// Without uiBranch nothing happens at all: no page is requested and the cinematic does not play.
void LevelPath::ShowBranchUI() {
    engine::Canvas* canvas = uiBranch.Get();
    if (!canvas) return;
    std::vector<engine::Vector3> positions;
    // Inactive buttons count too: each keeps its place in the order.
    for (engine::Button* button : canvas->gameObject()->GetComponentsInChildren<engine::Button>(true))
        positions.push_back(button->transform()->position());
    // The positions are gathered first and moved into the routine, which needs them after this
    // call has returned.
    StartCoroutine(ShowBranchPageLater(std::move(positions)));
    canvas->gameObject()->SetActive(false);
    if (auto* director = playDir.Get()) director->Play();
}

engine::Routine LevelPath::ShowBranchPageLater(std::vector<engine::Vector3> positions) {
    co_await engine::WaitForSeconds{kBranchPageDelay};
    Shared::IUIPort* ui = Shared::IUIPort::Instance();
    if (!ui) {
        engine::Log::Error("LevelPath '" + name() + "': no UIManager to offer the branch choice");
        co_return;
    }
    // The UI may answer after this path is gone.
    engine::Ref<LevelPath> self(this);
    ui->ShowBranchPageAt(
        [self](int32_t btnId) {
            if (LevelPath* path = self.Get()) path->BranchHandler(btnId);
        },
        std::move(positions));
}

void LevelPath::BranchHandler(int32_t btnId) {
    OnSelectBranchIndex.Invoke(btnId);
    // Paused so that normal playback does not move the time forward while tRewind sets it by hand.
    if (auto* director = playDir.Get()) director->Pause();
    StartCoroutine(tRewind());
}

engine::Routine LevelPath::tRewind() {
    while (true) {
        // A sliver of the frame: in effect the next frame.
        co_await engine::WaitForSeconds{engine::Time::deltaTime() * 0.001f};
        // Fetched again on every round, because the director may be destroyed during the wait.
        engine::PlayableDirector* director = playDir.Get();
        if (!director) co_return;
        // From time 0.05 with frames of 0.02 s this gives 0.03, 0.01 and then -0.01, which ends
        // the rewind with a last evaluation at exactly 0.
        double t = director->time() - engine::Time::deltaTime();
        director->SetTime(t);
        director->Evaluate();
        if (t < 0) {
            director->SetTime(0);
            director->Evaluate();
            co_return;
        }
    }
}

engine::Transform* LevelPath::MarkerParent() const {
    engine::Transform* parent = pointsParentTrans.Get();
    if (parent == transform()) {
        // Markers under the path would become waypoints themselves.
        engine::Log::Error("LevelPath '" + name() + "': pointsParentTrans is the path itself; markers go to the root");
        return nullptr;
    }
    return parent;
}

void LevelPath::DrawPathObjs() {
    pathPoints.clear();
    if (!pointPrefab) {
        engine::Log::Error("LevelPath '" + name() + "': showWayPoint is set but pointPrefab is none");
        return;
    }
    // The waypoints as they stand now, so markers placed meanwhile cannot count as waypoints.
    const int32_t count = GetMaxWaypoint();
    // An open path of 3 waypoints yields 2 segments, a closed one 3.
    std::vector<engine::Vector3> points;
    for (int32_t i = 0; i < count; ++i) points.push_back(GetWaypoint(i));
    for (int32_t i = 0; i < count; ++i) {
        int32_t j = NextIndex(i, count, closed);
        if (j != -1) DrawPath(points[size_t(i)], points[size_t(j)]);
    }
}

void LevelPath::DrawPath(const engine::Vector3& from, const engine::Vector3& to) {
    if (!pointPrefab) return;
    float distance = engine::math::Distance(from, to);
    // Halves round to even, so a segment of 1.25 units gets 2 markers and one of 1.75 gets 4.
    int count = int(std::nearbyint(2 * distance));
    // Also guards the division below: two waypoints at the same place have distance 0. Segments of
    // up to 0.25 units round down to no marker.
    if (count <= 0) return;
    engine::Vector3 u = (to - from) / distance;
    engine::Engine* eng = gameObject()->GetEngine();
    engine::Transform* parent = MarkerParent();
    for (int k = 0; k < count; ++k) {
        // A segment of 2 units gets 4 markers, at 0, 0.5, 1 and 1.5. Its end point is left to the
        // next segment's first marker, so joints are not marked twice and the last waypoint of an
        // open path gets none.
        engine::Vector3 at = from + u * (kMarkerSpacing * float(k));
        engine::GameObject* marker = pointPrefab->Instantiate(*eng, at, engine::Quaternion(1, 0, 0, 0), parent);
        // Gives up on this segment only; DrawPathObjs still goes on to the next.
        if (!marker) return;  // the prefab's errors are logged by Instantiate
        pathPoints.emplace_back(marker);
        // Turns the marker to face along the segment, towards the next waypoint.
        marker->transform()->SetRotation(engine::math::LookRotation(u));
    }
}

}  // namespace VantorGame::Levels
