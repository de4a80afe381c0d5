#include "game/Control/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "game/Attributes/Health.h"
#include "game/Combat/EnemyVision.h"
#include "game/Combat/Fighter.h"
#include "game/Combat/VisionTarget.h"
#include "game/Control/EnemyController.h"
#include "game/Control/PilotActions.h"
#include "game/Control/PatrolPath.h"
#include "game/Control/PlayerController.h"
#include "game/Control/RobotController.h"
#include "game/Levels/LevelPath.h"
#include "game/Levels/LevelsManager.h"
#include "game/Props/DoorSystem.h"
#include "game/Traps/LaserTrap.h"
#include "game/Shared/IPlayState.h"
#include "game/Shared/IUIPort.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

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

// How near cover must be for the spy's cover pose (his own probe radius).
constexpr float kCoverReach = 1.0f;
// Way points kept between a sheltered spot and the first seen point of the way.
constexpr size_t kShelterMargin = 2;

// Height of the spy's body above his feet, for what he would touch.
constexpr float kBodyHeight = 1.8f;
// A laser that has stayed off this long since it was last seen on is off for good.
constexpr float kOffForGood = 3.0f;
// How far along a way (and its next paths) a branch is judged.
constexpr float kBranchJudgeLength = 60.0f;

// A patrolling soldier or robot standing out its wait at a waypoint turns, when the wait is
// over, to face the next one: seconds until then (negative when it is not waiting) and the
// way it will face. A player sees it pace to and fro and knows it is about to turn.
template <class C>
float PendingTurn(const C& c, engine::Vector3* facing) {
    const PatrolPath* route = c.patrolPath.Get();
    if (!route || c.IsAggrevated() || !(c.timeSinceArrivedAtWaypoint < c.waypointDwellTime)) return -1;
    engine::Vector3 to = route->GetWaypoint(c.currentWaypointIndex) - c.transform()->position();
    to.y = 0;
    const float length = engine::math::Magnitude(to);
    if (length < 1e-3f) return -1;
    *facing = to / length;
    return c.waypointDwellTime - c.timeSinceArrivedAtWaypoint;
}
float PendingTurnOf(const Combat::EnemyVision& vision, engine::Vector3* facing) {
    if (auto* robot = vision.GetComponent<RobotController>()) return PendingTurn(*robot, facing);
    if (auto* soldier = vision.GetComponent<EnemyController>()) return PendingTurn(*soldier, facing);
    return -1;
}

// A patrolling robot walking to its next waypoint faces the way it walks until it gets
// there: where its eye will be then and the way it faces, or false when it is not walking
// a route (waiting, chasing, standing). A player sees it come and keeps out of where it is
// heading, not only out of where it looks now. Robots only: their sight ends the level at
// once and their bays are short lanes; a soldier pacing a long lane would hold the spy back
// for most of its walk (on the boss level that wait left him in a robot's reach).
template <class C>
bool WalkingTo(const C& c, const engine::Vector3& eye, engine::Vector3* eyeThere, engine::Vector3* facing) {
    const PatrolPath* route = c.patrolPath.Get();
    if (!route || c.IsAggrevated() || c.timeSinceArrivedAtWaypoint < c.waypointDwellTime) return false;
    engine::Vector3 to = route->GetWaypoint(c.currentWaypointIndex) - c.transform()->position();
    to.y = 0;
    const float length = engine::math::Magnitude(to);
    if (length < 1e-3f) return false;
    *facing = to / length;
    *eyeThere = eye + to;
    return true;
}
bool RobotWalkingTo(const Combat::EnemyVision& vision, engine::Vector3* eyeThere, engine::Vector3* facing) {
    if (auto* robot = vision.GetComponent<RobotController>()) return WalkingTo(*robot, vision.GetEye(), eyeThere, facing);
    return false;
}

// The cone's own test (angle, range, heights, horizontal line of sight) with the soldier
// facing `facing` instead of the way it faces now, its eye at `from`.
bool SeesPointFacing(const Combat::EnemyVision& vision, const engine::Vector3& from, const engine::Vector3& point,
                     const engine::Vector3& facing, const engine::GameObject* self) {
    const engine::Vector3 d = point - from;
    engine::Vector3 h = d;
    h.y = 0;
    const float flat = engine::math::Magnitude(h);
    if (!(engine::math::Angle(facing, h) < vision.vision_angle / 2 && flat < vision.vision_range &&
          d.y < vision.vision_height_above && d.y > -vision.vision_height_below))
        return false;
    if (flat <= 0) return true;
    auto hit = engine::Physics::Raycast(from, h / flat, flat, vision.vision_mask, engine::QueryTriggerInteraction::Ignore);
    return !hit || (self && (hit->gameObject == self || hit->transform()->IsChildOf(self->transform())));
}

// How often the level's hazards are looked up again (objects that turn up in between are
// seen that much later).
constexpr float kRescanSeconds = 0.5f;

// Seconds of margin around a soldier's turn: it may come a frame or two early.
constexpr float kTurnMargin = 0.3f;

// The first trigger collider on the laser's object: its beam.
const engine::Collider* BeamOf(const Traps::LaserTrap& laser) {
    for (engine::Collider* c : laser.gameObject()->GetComponents<engine::Collider>())
        if (c->isTrigger()) return c;
    return nullptr;
}

}  // namespace

void Autopilot::Reflect(engine::Reflector& r) {
    r.Field("lookAhead", lookAhead);
    r.Field("sampleSpacing", sampleSpacing);
    r.Field("careful", careful);
    r.Field("hazardLookAhead", hazardLookAhead);
    r.Field("laserMargin", laserMargin);
    r.Field("doorReach", doorReach);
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
    clock += engine::Time::deltaTime();
    if (careful) {
        if (scannedAt < 0 || clock - scannedAt >= kRescanSeconds) Rescan();
        WatchLasers();
    }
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
    const bool seen = careful && WayAheadSeen() && !ShelterAhead();
    const bool barred = careful && !seen && (WayAheadBarred() || HoldForSoldiers(*player));
    // Whatever is ahead, a stop across a laser's line is the worst place to wait: he walks
    // on out of it (crossing was judged before he stepped in; after a revive he stands
    // where the beam caught him).
    if ((seen || barred) && !InLaserLine()) {
        if (player->isMoving) {
            ++(seen ? waitCount : hazardWaitCount);
            PilotActions::Pad(*player, false);
        }
    } else if (!player->isMoving) {
        // Where an interface shows the main page, the level starts there, not on the pad.
        auto* play = Shared::IPlayState::Instance();
        if (play && !play->IsGameStart() && Shared::IUIPort::Instance()) return;
        PilotActions::Pad(*player, true);
    }
}

void Autopilot::AnswerBranch(PlayerController& player) {
    if (branchAnswered) return;
    auto* ui = Shared::IUIPort::Instance();
    // Marked first: the answer may open a new choice.
    branchAnswered = true;
    const int32_t choice = ChooseBranch(player);
    if (PilotActions::TakeBranch(choice)) {
        engine::Log::Info("autoplay: branch " + std::to_string(choice));
        return;
    }
    branchAnswered = false;
    Levels::LevelPath* path = PathOf(player);
    // Without a UI, or without the path's marker canvas, nobody offers the page: answer
    // the path directly. Otherwise the page comes a moment later.
    if (path && (!ui || !path->uiBranch)) {
        branchAnswered = PilotActions::PathBranch(player, choice);
        if (branchAnswered) engine::Log::Info("autoplay: branch " + std::to_string(choice));
    }
}

int32_t Autopilot::ChooseBranch(const PlayerController& player) const {
    const Levels::LevelPath* path = PathOf(player);
    // The careless walker takes the first way, as a player who does not look would.
    if (!careful || !path) return 0;
    int32_t best = 0;
    float bestScore = std::numeric_limits<float>::infinity();
    for (size_t i = 0; i < path->branchPaths.size(); ++i) {
        const Levels::LevelPath* way = path->branchPaths[i].Get();
        if (!way) continue;
        const float score = WayScore(*way);
        if (score < bestScore) {
            bestScore = score;
            best = int32_t(i);
        }
    }
    return best;
}

float Autopilot::WayScore(const Levels::LevelPath& start) const {
    // The way's points every half unit, along the path and on through its next paths.
    std::vector<engine::Vector3> way;
    float length = 0;
    for (const Levels::LevelPath* path = &start; path && length < kBranchJudgeLength;) {
        const int32_t n = path->GetMaxWaypoint();
        for (int32_t i = 0; i + 1 < n && length < kBranchJudgeLength; ++i) {
            const engine::Vector3 a = path->GetWaypoint(i), b = path->GetWaypoint(i + 1);
            const float d = engine::math::Distance(a, b);
            for (float t = 0; t < d; t += 0.5f) way.push_back(a + (b - a) * (t / d));
            length += d;
        }
        if (n > 0) way.push_back(path->GetWaypoint(n - 1));
        const Levels::LevelPath* next = path->GetNextPath();
        path = next == path ? nullptr : next;
    }
    auto onWay = [&](const engine::Vector3& lo, const engine::Vector3& hi) {
        for (const engine::Vector3& p : way)
            if (BodyTouches(p, lo, hi)) return true;
        return false;
    };
    float score = 0;
    for (const LaserWatch& w : lasers) {
        const engine::Collider* beam = w.laser ? BeamOf(*w.laser) : nullptr;
        if (!beam || w.switched || !w.on) continue;
        const engine::Bounds b = beam->bounds();
        if (onWay(b.min(), b.max())) score += 1000;
    }
    for (Props::DoorSystem* door : Doors()) {
        if (!door->locked) continue;
        const engine::Bounds b = door->gameObject()->GetComponent<engine::Collider>()
                                     ? door->gameObject()->GetComponent<engine::Collider>()->bounds()
                                     : engine::Bounds(door->transform()->position(), engine::Vector3(1));
        if (onWay(b.min(), b.max())) score += 100;
    }
    for (Combat::EnemyVision* vision : Visions()) {
        if (!vision->enabled()) continue;
        if (auto* h = vision->GetComponent<Attributes::Health>(); h && h->IsDead()) continue;
        const engine::Vector3 at = vision->transform()->position();
        // Whichever way the cone turns, a way within its reach can be seen.
        for (const engine::Vector3& p : way)
            if (engine::math::Distance(engine::Vector3(p.x, 0, p.z), engine::Vector3(at.x, 0, at.z)) <
                vision->vision_range) {
                score += 10;
                break;
            }
    }
    return score;
}

void Autopilot::WatchLasers() {
    std::vector<LaserWatch> now;
    for (Traps::LaserTrap* laser : Lasers()) {
        LaserWatch w;
        if (const LaserWatch* old = WatchOf(laser)) w = *old;
        else {
            w.laser = laser;
            w.on = LaserOn(*laser);
            w.since = clock;
        }
        const bool on = LaserOn(*laser);
        w.seenOn = w.seenOn || on;
        if (on != w.on) {
            if (!on) w.switched = true;
            else if (w.switched) w.lastOff = clock - w.since;
            w.on = on;
            w.since = clock;
        }
        now.push_back(w);
    }
    lasers = std::move(now);
}

const Autopilot::LaserWatch* Autopilot::WatchOf(const Traps::LaserTrap* laser) const {
    for (const LaserWatch& w : lasers)
        if (w.laser == laser) return &w;
    return nullptr;
}

bool Autopilot::LaserOn(const Traps::LaserTrap& laser) {
    if (!laser.gameObject()->activeInHierarchy() || !laser.enabled()) return false;
    const engine::Collider* beam = BeamOf(laser);
    return beam && beam->enabled();
}

float Autopilot::OffTimeLeft(const LaserWatch& w) const {
    if (w.on) return 0;
    const float off = clock - w.since;
    // Never seen on: nothing says it will come on.
    if (!w.seenOn) return std::numeric_limits<float>::infinity();
    // Its first off phase: how long it lasts is not known until it has ended, unless it
    // lasts so long that it is off for good.
    if (w.lastOff < 0) return off >= kOffForGood ? std::numeric_limits<float>::infinity() : 0;
    return std::max(0.0f, w.lastOff - off);
}

bool Autopilot::BodyTouches(const engine::Vector3& p, const engine::Vector3& lo, const engine::Vector3& hi) const {
    float r = 0.35f;
    if (auto* body = GetComponent<engine::CapsuleCollider>()) r = body->radius();
    return p.x + r >= lo.x && p.x - r <= hi.x && p.z + r >= lo.z && p.z - r <= hi.z && p.y + kBodyHeight >= lo.y &&
           p.y <= hi.y;
}

bool Autopilot::WayAheadBarred() const {
    auto* player = GetComponent<PlayerController>();
    if (!player) return false;
    const float speed = SpeedOf(*player);
    if (speed <= 0) return false;
    const std::vector<engine::Vector3> way = PredictWay(std::max(lookAhead, hazardLookAhead));
    // Seconds of walking to way point i (the points stand sampleSpacing apart).
    auto timeTo = [&](size_t i) { return float(i + 1) * sampleSpacing / speed; };
    for (const LaserWatch& w : lasers) {
        const engine::Collider* beam = w.laser ? BeamOf(*w.laser) : nullptr;
        if (!beam) continue;
        const engine::Bounds b = beam->bounds();
        size_t first = way.size(), last = 0;
        for (size_t i = 0; i < way.size(); ++i)
            if (BodyTouches(way[i], b.min(), b.max())) {
                first = std::min(first, i);
                last = i;
            }
        if (first == way.size() || timeTo(first) > hazardLookAhead) continue;
        // Through the beam and clear of it before it comes on again.
        if (OffTimeLeft(w) < timeTo(last + 1) + laserMargin) return true;
    }
    // A door leaf in the way: the door opens as the spy comes close, or is waited for.
    for (Props::DoorSystem* door : Doors()) {
        for (const Props::singleDoorInfo& part : door->doorsInfo) {
            engine::GameObject* leaf = part.doorMesh.Get();
            if (!leaf) continue;
            for (engine::Collider* c : leaf->GetComponentsInChildren<engine::Collider>()) {
                if (c->isTrigger() || !c->enabled()) continue;
                const engine::Bounds b = c->bounds();
                for (size_t i = 0; i < way.size() && float(i + 1) * sampleSpacing <= doorReach; ++i)
                    if (BodyTouches(way[i], b.min(), b.max())) return true;
            }
        }
    }
    return false;
}

bool Autopilot::InLaserLine() const {
    const engine::Vector3 at = transform()->position();
    for (const LaserWatch& w : lasers) {
        const engine::Collider* beam = w.laser ? BeamOf(*w.laser) : nullptr;
        if (!beam) continue;
        const engine::Bounds b = beam->bounds();
        if (BodyTouches(at, b.min(), b.max())) return true;
    }
    return false;
}

bool Autopilot::HoldForSoldiers(const PlayerController& player) const {
    if (!Levels::LevelsManager::IsBossLevel()) return false;
    int alive = 0;
    for (EnemyController* soldier : Soldiers())
        if (auto* h = soldier->GetComponent<Attributes::Health>(); h && !h->IsDead()) ++alive;
    if (alive == 0) return false;
    // Shooting at a soldier within the weapon's reach: stand until he is down. One in sight
    // but out of reach is walked towards.
    if (player.isAttacking)
        if (auto* target = player.target.Get(); target && target->GetComponent<EnemyController>())
            if (auto* fighter = player.fighter.Get(); fighter && fighter->GetIsInRange(target->transform()))
                return true;
    // The end of the way would stop the spy for good with soldiers still standing.
    const Levels::LevelPath* path = PathOf(player);
    const std::vector<engine::Vector3> way = PredictWay(hazardLookAhead);
    if (!path || way.empty()) return false;
    const Levels::LevelPath* last = path;
    for (int guard = 0; last->GetNextPath() && last->GetNextPath() != last && guard < 64; ++guard)
        last = last->GetNextPath();
    const int32_t n = last->GetMaxWaypoint();
    return n > 0 && !last->GetCrossPoint() && engine::math::Distance(way.back(), last->GetWaypoint(n - 1)) < 1e-3f;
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
    auto* player = GetComponent<PlayerController>();
    const float speed = player ? SpeedOf(*player) : 0;
    for (Combat::EnemyVision* vision : Visions()) {
        if (!vision->activeVision || !vision->enabled()) continue;
        engine::Vector3 facing(0), eyeThere(0), walkFacing(0);
        const float turnIn = PendingTurnOf(*vision, &facing);
        const bool walking = RobotWalkingTo(*vision, &eyeThere, &walkFacing);
        for (size_t i = 0; i < way.size(); ++i) {
            if (CanVisionSeePoint(*vision, way[i], gameObject())) return true;
            // A point reached once the soldier has turned is judged by where he will face.
            const float at = speed > 0 ? float(i + 1) * sampleSpacing / speed : 0;
            if (turnIn >= 0 && at + kTurnMargin >= turnIn &&
                SeesPointFacing(*vision, vision->GetEye(), way[i], facing, gameObject()))
                return true;
            // And by where a walking robot is heading, facing as it walks.
            if (walking && SeesPointFacing(*vision, eyeThere, way[i], walkFacing, gameObject())) return true;
        }
    }
    return false;
}

void Autopilot::Rescan() const {
    engine::Engine* eng = gameObject()->GetEngine();
    auto refs = [](auto found, auto& into) {
        into.clear();
        for (auto* c : found) into.emplace_back(c);
    };
    refs(eng->FindObjectsOfType<Combat::EnemyVision>(), visionRefs);
    refs(eng->FindObjectsOfType<Traps::LaserTrap>(true), laserRefs);
    refs(eng->FindObjectsOfType<Props::DoorSystem>(), doorRefs);
    refs(eng->FindObjectsOfType<EnemyController>(), soldierRefs);
    scannedAt = clock;
}

template <class T>
std::vector<T*> Autopilot::Live(const std::vector<engine::Ref<T>>& refs) {
    std::vector<T*> live;
    live.reserve(refs.size());
    for (const auto& r : refs)
        if (T* c = r.Get()) live.push_back(c);
    return live;
}

// Queried before the first frame (tests ask straight away), they look the level up first.
std::vector<Combat::EnemyVision*> Autopilot::Visions() const {
    if (scannedAt < 0) Rescan();
    return Live(visionRefs);
}
std::vector<Traps::LaserTrap*> Autopilot::Lasers() const {
    if (scannedAt < 0) Rescan();
    return Live(laserRefs);
}
std::vector<Props::DoorSystem*> Autopilot::Doors() const {
    if (scannedAt < 0) Rescan();
    return Live(doorRefs);
}
std::vector<EnemyController*> Autopilot::Soldiers() const {
    if (scannedAt < 0) Rescan();
    return Live(soldierRefs);
}

bool Autopilot::ShelteredAt(const engine::Vector3& point) const {
    auto* player = GetComponent<PlayerController>();
    if (!player || player->coverMask.value == 0) return false;
    if (engine::Physics::OverlapSphere(point, kCoverReach, player->coverMask).empty()) return false;
    for (Combat::EnemyVision* vision : Visions()) {
        if (!vision->activeVision || !vision->enabled()) continue;
        if (engine::math::Distance(point, vision->transform()->position()) < vision->touch_range) return false;
        if (vision->CanSeePoint(point, vision->vision_range, 360, gameObject())) return false;
    }
    return true;
}

bool Autopilot::ShelterAhead() const {
    if (ShelteredAt(transform()->position())) return false;
    const std::vector<engine::Vector3> way = PredictWay(lookAhead);
    auto* target = GetComponent<Combat::VisionTarget>();
    if (!target || !target->CanBeSeen()) return false;
    const auto visions = Visions();
    auto seenAt = [&](const engine::Vector3& p) {
        for (Combat::EnemyVision* vision : visions)
            if (vision->activeVision && vision->enabled() && CanVisionSeePoint(*vision, p, gameObject())) return true;
        return false;
    };
    size_t firstSeen = way.size();
    for (size_t i = 0; i < way.size(); ++i)
        if (seenAt(way[i])) {
            firstSeen = i;
            break;
        }
    for (size_t i = 0; i + kShelterMargin < firstSeen; ++i)
        if (ShelteredAt(way[i])) return true;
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
