#include "game/Control/Autopilot.h"

#include <algorithm>
#include <string>

#include "game/Attributes/Health.h"
#include "game/Combat/EnemyVision.h"
#include "game/Combat/VisionTarget.h"
#include "game/Control/PlayerController.h"
#include "game/Levels/LevelPath.h"
#include "game/Shared/IPlayState.h"
#include "game/Shared/IUIPort.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"

namespace VantorGame::Control {
namespace {

// The spy's walking state, read where the controller has it. A controller without a
// path (or speed) predicts no way ahead, and the autopilot then just holds the pad.
template <class P>
Levels::LevelPath* PathOf(const P& p) {
    if constexpr (requires { p.path.Get(); })
        return p.path.Get();
    else
        return nullptr;
}
template <class P>
float SpeedOf(const P& p) {
    if constexpr (requires { p.movementSpeed; })
        return p.movementSpeed;
    else
        return 0;
}
template <class P>
int32_t WaypointOf(const P& p) {
    if constexpr (requires { p.currentWaypointIndex; })
        return p.currentWaypointIndex;
    else
        return 0;
}

}  // namespace

void Autopilot::Reflect(engine::Reflector& r) {
    r.Field("lookAhead", lookAhead);
    r.Field("sampleSpacing", sampleSpacing);
    r.Field("careful", careful);
    r.Field("onFinished", onFinished);
}

const char* Autopilot::ResultName(Result r) {
    switch (r) {
        case Result::Won: return "won";
        case Result::Dead: return "dead";
        case Result::Caught: return "caught";
        case Result::None: break;
    }
    return "playing";
}

Autopilot::Result Autopilot::Outcome(const PlayerController& player) const {
    auto* gm = Shared::IPlayState::Instance();
    if (gm && gm->IsGameOver() == Shared::GameOver::Won) return Result::Won;
    auto* health = GetComponent<Attributes::Health>();
    if (player.isDeaded || (health && health->IsDead()) || (gm && gm->IsGameOver() == Shared::GameOver::Failed)) return Result::Dead;
    if (player.isCatched) return Result::Caught;
    return Result::None;
}

void Autopilot::Finish(Result r) {
    outcome = r;
    engine::Log::Notice(std::string("autoplay: ") + ResultName(r));
    onFinished.Invoke(static_cast<int32_t>(r));
}

void Autopilot::Update() {
    if (outcome == Result::Won) return;
    auto* player = GetComponent<PlayerController>();
    if (!player) return;
    const Result r = Outcome(*player);
    if (outcome != Result::None) {
        // Dead or caught until the revive page brings the spy back; then he plays on.
        if (r != Result::None) return;
        outcome = Result::None;
        engine::Log::Info("autoplay: revived");
    }
    if (r != Result::None) {
        Finish(r);
        return;
    }
    if (player->branchMode) {
        AnswerBranch(*player);
        return;
    }
    branchAnswered = false;
    if (careful && WayAheadSeen()) {
        if (player->isMoving) {
            ++waitCount;
            player->StopMove();
        }
    } else if (!player->isMoving) {
        // Where an interface shows the main page, the level starts there, not on the pad.
        auto* play = Shared::IPlayState::Instance();
        if (play && !play->IsGameStart() && Shared::IUIPort::Instance()) return;
        player->StartMove();
    }
}

void Autopilot::AnswerBranch(PlayerController& player) {
    if (branchAnswered) return;
    auto* ui = Shared::IUIPort::Instance();
    // Taken out first: the answer may open a new choice.
    if (auto action = ui ? ui->TakeBranchAction() : nullptr) {
        branchAnswered = true;
        action(0);
        return;
    }
    Levels::LevelPath* path = PathOf(player);
    // Without a UI, or without the path's marker canvas, nobody offers the page: answer
    // the path directly. Otherwise the page comes a moment later.
    if (path && (!ui || !path->uiBranch)) {
        branchAnswered = true;
        path->BranchHandler(0);
    }
}

std::vector<engine::Vector3> Autopilot::PredictWay(float seconds) const {
    std::vector<engine::Vector3> way;
    auto* player = GetComponent<PlayerController>();
    if (!player || sampleSpacing <= 0) return way;
    const Levels::LevelPath* path = PathOf(*player);
    float left = SpeedOf(*player) * seconds;
    if (!path || left <= 0) return way;
    int32_t index = WaypointOf(*player);
    engine::Vector3 at = transform()->position();
    float sinceSample = 0;
    // Guards against a path whose waypoints all sit on one spot.
    for (int guard = 0; left > 0 && guard < 10000; ++guard) {
        if (index < 0 || index >= path->GetMaxWaypoint()) break;
        const engine::Vector3 to = path->GetWaypoint(index);
        const float segment = engine::math::Distance(at, to);
        const engine::Vector3 dir = segment > 0 ? (to - at) / segment : engine::Vector3(0);
        float walked = 0;
        while (walked < segment && left > 0) {
            const float step = std::min({sampleSpacing - sinceSample, segment - walked, left});
            walked += step;
            left -= step;
            sinceSample += step;
            if (sinceSample >= sampleSpacing || left <= 0) {
                way.push_back(at + dir * walked);
                sinceSample = 0;
            }
        }
        at = to;
        if (left <= 0) break;
        // The spy waits on the cross point until a branch is chosen.
        if (path->IsCrossPointWaypoint(index)) break;
        index = path->GetNextIndex(index);
        if (index == -1) {
            const Levels::LevelPath* next = path->GetNextPath();
            if (!next || next == path || next->GetMaxWaypoint() < 2) break;
            // The next path starts the spy on its first waypoint.
            path = next;
            at = path->GetWaypoint(0);
            way.push_back(at);
            index = 1;
        }
    }
    return way;
}

bool Autopilot::WayAheadSeen() const {
    auto* target = GetComponent<Combat::VisionTarget>();
    if (!target || !target->CanBeSeen()) return false;
    const std::vector<engine::Vector3> way = PredictWay(lookAhead);
    if (way.empty()) return false;
    for (Combat::EnemyVision* vision : gameObject()->GetEngine()->FindObjectsOfType<Combat::EnemyVision>()) {
        if (!vision->activeVision || !vision->enabled()) continue;
        for (const engine::Vector3& point : way)
            if (CanVisionSeePoint(*vision, point, gameObject())) return true;
    }
    return false;
}

bool Autopilot::CanVisionSeePoint(const Combat::EnemyVision& vision, const engine::Vector3& point,
                                  const engine::GameObject* self) {
    // The soldier's own rule, with the spy's body (where it is now, not at the point)
    // hiding nothing; and the touch radius around the soldier, as CanTouchObject has it.
    if (engine::math::Distance(point, vision.transform()->position()) < vision.touch_range) return true;
    return vision.CanSeePoint(point, vision.vision_range, vision.vision_angle, self);
}

}  // namespace VantorGame::Control
