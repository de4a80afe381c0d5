/*
 * Drives the spy by two routes that share its flags. Commands such as StartMove and Catched fire
 * triggers into the state machine, whose entries come back through OnEnterState and run the
 * matching action; Update then walks and looks for cover on each playable frame, while
 * OnUpdateState picks targets and orders attacks. The flags isMoving, isAttacking, isCovering,
 * branchMode, isCatched and isDeaded tell these parts what the others are doing. Capture and death
 * both end in Revived, which tells them apart by the cage. Awake has to find the components before
 * the other methods can use them.
 */
#include "game/Control/PlayerController.h"

#include "game/Audios/AudioClips.h"
#include "game/Traps/ExplosiveBarrel.h"

#include <cmath>
#include <string>

#include "game/Attributes/Health.h"
#include "game/Attributes/HealthBar.h"
#include "game/Combat/Fighter.h"
#include "game/Control/SkinSuiteController.h"
#include "game/Core/RagdollController.h"
#include "game/Core/AnimatorParameters.h"
#include "game/Levels/LevelPath.h"
#include "game/Shared/IPlayState.h"
#include "game/Shared/IUIPort.h"
#include "game/Stats/BaseStats.h"
#include "game/Utils/GameUtils.h"
#include "engine/anim/Animator.h"
#include "engine/anim/CameraBrain.h"
#include "engine/anim/PlayableDirector.h"
#include "engine/anim/TimelineAsset.h"
#include "engine/anim/VirtualCamera.h"
#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/Prefab.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/tween/Tweens.h"

namespace VantorGame::Control {
namespace {

constexpr float kShakeStrength = 1.5f;
// Times the frame time, this is the share of the turn made in one frame: 0.5 at 0.01 s, and the
// whole turn from 0.02 s upwards.
constexpr float kTurnRate = 50;
constexpr float kCoverProbeRadius = 1;
constexpr float kCoverRayLength = 0.5f;
constexpr float kRevivedHealth = 3;
constexpr float kReviveStepDelay = 0.5f;
constexpr float kEffectLifetime = 2;
constexpr float kCageRise = 20;
constexpr float kCageRiseTime = 1;
constexpr float kCageLifetime = 2;
constexpr float kRewindSpeed = 5;
constexpr const char* kLiveCameraShot = "当前相机";

void PlaySound(const std::string& clip) {
    if (auto* ui = Shared::IUIPort::Instance()) ui->PlaySound(clip);
}

}  // namespace

const engine::StateContract& PlayerController::Contract() {
    static const engine::StateContract contract{
        .entry = States::Init,
        .states = {States::Init, States::Moving, States::Stopped, States::Caught, States::Dead,
                   States::ChoosingBranch, States::BranchConfirmed, States::Revived},
        .triggers = {Triggers::Move, Triggers::Stop, Triggers::Die, Triggers::Revive, Triggers::Catched,
                     Triggers::ToBranch, Triggers::SetBranch},
        .steps = {{"", Triggers::Move, States::Moving},
                  {"", Triggers::Stop, States::Stopped},
                  {"", Triggers::ToBranch, States::ChoosingBranch},
                  {"", Triggers::SetBranch, States::BranchConfirmed},
                  {"", Triggers::Die, States::Dead},
                  {"", Triggers::Catched, States::Caught},
                  {States::Dead, Triggers::Revive, States::Revived},
                  {States::Caught, Triggers::Revive, States::Revived}},
    };
    return contract;
}

// The strings are the names by which data refers to these members, so renaming a member must leave
// its string alone or change the data with it.
void PlayerController::Reflect(engine::Reflector& r) {
    r.MachineContract(Contract());
    r.Field("path", path);
    r.Field("movementSpeed", movementSpeed);
    r.Field("sightRaidus", sightRaidus);
    r.Field("reAimTime", reAimTime);
    r.Field("targetMask", targetMask);
    r.Field("coverMask", coverMask);
    r.Field("deadPDir", deadPDir);
    r.Field("cagePrefab", cagePrefab);
    r.Field("reviveEffectPrefab", reviveEffectPrefab);
    r.Field("OnDie", OnDie);
    r.Field("OnRevive", OnRevive);
    r.Field("OnCatched", OnCatched);
    r.Field("OnComplete", OnComplete);
    r.Method("Revive", &PlayerController::Revive);
    r.Method("StartMove", &PlayerController::StartMove);
    r.Method("StopMove", &PlayerController::StopMove);
    r.Method("Catched", &PlayerController::Catched);
    r.Method("OnUpdateState", &PlayerController::OnUpdateState);
}

void PlayerController::Awake() {
    fsm.Reset(GetComponent<engine::StateMachine>());
    fighter.Reset(GetComponent<Combat::Fighter>());
    health.Reset(GetComponent<Attributes::Health>());
    rc.Reset(GetComponent<Core::RagdollController>());
    cc.Reset(GetComponent<engine::CapsuleCollider>());
    skinSuiteCtrl.Reset(GetComponent<SkinSuiteController>());
    if (fsm) fsm->onEnter.AddListener(this, &PlayerController::OnEnterState);
    if (skinSuiteCtrl) skinSuiteCtrl->InitSkinSuiteController();
}

void PlayerController::Start() {
    // The guard keeps a second Start from subscribing again, which would run each handler twice
    // for one hit, death or shot. The skin suite below is started on each call.
    if (!listening) {
        listening = true;
        if (health) {
            health->takeDamage.AddListener(this, &PlayerController::OnTakeDamage);
            health->onDie.AddListener(this, &PlayerController::OnDieHandler);
        }
        if (fighter) fighter->OnTriggerAttack.AddListener(this, &PlayerController::OnTriggerAttackHandler);
    }
    if (skinSuiteCtrl) skinSuiteCtrl->StartSkinSuiteController();
}

void PlayerController::Update() {
    // DoStopMove returns at once when the spy already stands, so calling it on each idle frame
    // costs nothing. It lowers isMoving without firing a trigger: the machine keeps its state, and
    // walking takes up again through DoStartMove.
    if ((health && health->IsDead()) || !CanRunning()) {
        DoStopMove();
        return;
    }
    timeSinceLastAttack += engine::Time::deltaTime();
    if (isMoving) DoMove();
    // Runs after the step, so the cover probes start from this frame's position.
    DoCovering();
}

// ---- commands and queries ----

bool PlayerController::CanMove() const {
    // Without a play state there is nothing that could be paused, and the flags alone decide.
    if (isWin || branchMode || isCatched || isDeaded) return false;
    auto* gm = Shared::IPlayState::Instance();
    return !(gm && gm->IsGamePause());
}

bool PlayerController::CanRunning() const {
    return Shared::LevelPlayable();
}

void PlayerController::StartMove() {
    if (CanMove() && fsm) fsm->Fire(Triggers::Move);
}

void PlayerController::StopMove() {
    if (CanMove() && fsm) fsm->Fire(Triggers::Stop);
}

void PlayerController::Catched() {
    // Revived lowers canCatched when the cage opens and nothing here raises it again, so a spy
    // freed once is not caught a second time.
    if (isCatched || !canCatched) return;
    // Only a capture the spy's modes accept counts: a dead spy marked caught would stay
    // unable to move after its revival.
    if (!fsm || !fsm->CanFire(Triggers::Catched)) return;
    fsm->Fire(Triggers::Catched);
    isCatched = true;
}

void PlayerController::Revive() {
    if (fsm) fsm->Fire(Triggers::Revive);
}

void PlayerController::SetPath(Levels::LevelPath* newPath) {
    path.Reset(newPath);
    DoSetStart();
}

// ---- states ----

void PlayerController::OnEnterState(const engine::State& state) {
    // States are matched by their text, and an id not listed below is logged and otherwise
    // ignored. BranchConfirmed does no more than lift the block on movement; the spy walks on with
    // the next Move.
    engine::Log::Info(gameObject()->name + "进入状态：" + state.id);
    const std::string& id = state.id;
    if (id == States::Init) DoSetStart();
    else if (id == States::Moving) DoStartMove();
    else if (id == States::Stopped) DoStopMove();
    else if (id == States::Won) DoWin();
    else if (id == States::Caught) Catch();
    else if (id == States::Dead) Die();
    else if (id == States::ChoosingBranch) ChooseBranch();
    else if (id == States::BranchConfirmed) branchMode = false;
    else if (id == States::Revived) Revived();
}

void PlayerController::DoStartMove() {
    if (isMoving) return;
    auto* gm = Shared::IPlayState::Instance();
    // The first move starts the level. This has to happen here, because Update stops the spy again
    // for as long as the level does not count as playable.
    if (gm && !gm->IsGameStart()) gm->StartGame();
    isMoving = true;
    // In cover the pose is driven by the cover blend, so the walking speed is left alone.
    if (!isCovering) SetAnimFloat(Core::AnimatorParameters::ForwardSpeed, 1);
}

void PlayerController::DoStopMove() {
    if (!isMoving) return;
    isMoving = false;
    if (!isCovering) SetAnimFloat(Core::AnimatorParameters::ForwardSpeed, 0);
}

// Puts the spy on waypoint 0 and makes waypoint 1 the next goal. With no path nothing changes but
// the log; a path that is too short is reported and the placement still goes ahead.
void PlayerController::DoSetStart() {
    Levels::LevelPath* p = path.Get();
    if (!p) {
        engine::Log::Error("PlayerController on '" + gameObject()->name + "': no path to walk");
        return;
    }
    if (p->GetMaxWaypoint() < 2)
        engine::Log::Error("PlayerController on '" + gameObject()->name + "': path '" + p->gameObject()->name +
                           "' needs at least two waypoints");
    transform()->SetPosition(p->GetWaypoint(0));
    // A spy that is aiming keeps its facing when it changes path.
    if (!target) FaceAwayFromCamera();
    currentWaypointIndex = 1;
}

// Moves one frame's step straight towards the current waypoint. At speed 10 and a 0.02 s frame the
// step is 0.2: with 0.5 left the spy moves 0.2, with 0.15 left it lands on the waypoint and the
// remaining 0.05 is dropped, not carried into the next leg.
void PlayerController::DoMove() {
    Levels::LevelPath* p = path.Get();
    if (!p || p->GetMaxWaypoint() == 0) return;
    const float dt = engine::Time::deltaTime();
    engine::Vector3 w = p->GetWaypoint(currentWaypointIndex);
    engine::Vector3 to = w - transform()->position();
    float remaining = engine::math::Magnitude(to);
    // This also guards the division below, which would yield no usable direction for a zero
    // distance.
    if (remaining == 0) {
        // Already standing on it (a path may repeat a point).
        UpdateWaypoint();
        return;
    }
    engine::Vector3 dir = to / remaining;
    engine::Vector3 step = dir * movementSpeed * dt;
    // Aiming and cover each set their own facing, so walking turns the spy only when neither is
    // active.
    if (!target && !isCovering) {
        float t = engine::math::Clamp01(std::min(1.0f, dt * kTurnRate));
        engine::Vector3 forward = transform()->forward();
        engine::Vector3 f = forward + (dir - forward) * t;
        // A half turn can cancel out: facing (0, 0, 1), heading (0, 0, -1) and t = 0.5 give a zero
        // vector, which has no direction to face.
        if (f != engine::Vector3(0)) SetForward(f);
    }
    float stepLength = engine::math::Magnitude(step);
    // With time stopped (a zero step) the spy stays where it is.
    if (stepLength == 0) return;
    if (stepLength >= remaining) {
        transform()->SetPosition(w);
        UpdateWaypoint();
    } else {
        transform()->SetPosition(transform()->position() + step);
    }
}

void PlayerController::UpdateWaypoint() {
    Levels::LevelPath* p = path.Get();
    if (!p) return;
    // The index stays on the cross point while the player chooses. Choosing replaces the path, and
    // DoSetStart then sets a new index.
    if (p->IsCrossPointWaypoint(currentWaypointIndex)) {
        if (fsm) fsm->Fire(Triggers::ToBranch);
        return;
    }
    currentWaypointIndex = p->GetNextIndex(currentWaypointIndex);
    // -1 means the path has no further waypoint. The spy goes on to the start of the next path; a
    // path that names itself as the next one counts as the end of the level.
    if (currentWaypointIndex != -1) return;
    Levels::LevelPath* next = p->GetNextPath();
    if (next && next != p) {
        path.Reset(next);
        DoSetStart();
        return;
    }
    // Puts the index back on a real waypoint after the -1: on a path of five points it becomes 4.
    currentWaypointIndex = p->GetMaxWaypoint() - 1;
    FaceAwayFromCamera();
    DoWin();
}

void PlayerController::DoWin() {
    // Raised before the event, so listeners to OnComplete already find a spy that refuses to move.
    isWin = true;
    DoStopMove();
    OnComplete.Invoke();
}

// ---- targeting ----

engine::Vector3 PlayerController::capsuleColliderCenterInWorldSpace() const {
    if (!cc) return transform()->position();
    return cc->transform()->TransformPoint(cc->center());
}

// The direction is taken between the two objects' positions but the ray starts at the capsule's
// centre, so it runs parallel to that line at the height of the centre. The hit collider must sit
// on `other` itself; one on a child object does not match.
bool PlayerController::CanTargeted(engine::GameObject* other) const {
    if (!other) return false;
    engine::Vector3 dir = engine::math::Normalized(other->transform()->position() - transform()->position());
    auto hit = engine::Physics::Raycast(capsuleColliderCenterInWorldSpace(), dir, sightRaidus, targetMask);
    return hit && hit->collider && hit->collider->gameObject() == other;
}

std::vector<Attributes::Health*> PlayerController::FindAllTargetsInRange() const {
    std::vector<Attributes::Health*> found;
    for (engine::Collider* collider : engine::Physics::OverlapSphere(transform()->position(), sightRaidus, targetMask)) {
        engine::GameObject* obj = collider->gameObject();
        if (!CanTargeted(obj)) continue;
        auto* h = obj->GetComponent<Attributes::Health>();
        if (h && !h->IsDead() && obj != gameObject()) found.push_back(h);
    }
    return found;
}

bool PlayerController::IsBarrel(engine::GameObject* obj) const {
    return obj && obj->GetComponent<Traps::ExplosiveBarrel>() != nullptr;
}

// One pass in which the first barrel beats whatever was best before, and from then on other
// targets are ignored. With a soldier at 3, a barrel at 8, a barrel at 6 and a soldier at 2, the
// choice goes 3, 8, 6 and stays at 6. Equal distances keep the earlier candidate.
Attributes::Health* PlayerController::FindNewTargetInRange() const {
    Attributes::Health* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    bool barrelSeen = false;
    const engine::Vector3 here = transform()->position();
    for (Attributes::Health* candidate : FindAllTargetsInRange()) {
        float d = engine::math::Distance(here, candidate->transform()->position());
        if (IsBarrel(candidate->gameObject())) {
            if (!barrelSeen || d < bestDistance) {
                best = candidate;
                bestDistance = d;
            }
            barrelSeen = true;
        } else if (!barrelSeen && d < bestDistance) {
            best = candidate;
            bestDistance = d;
        }
    }
    return best;
}

// Works in two phases: without a target it searches and locks on, with one it attacks each time
// the timer that Update advances passes reAimTime. Locking on zeroes the timer, so at the default
// 0.2 the first order follows a little over 0.2 s after the sighting. A lost target ends the call,
// and the search begins with the next one.
void PlayerController::OnUpdateState() {
    if (!fsm) return;
    const std::string& s = fsm->CurrentState();
    // In the other modes, such as caught, dead or choosing a branch, the spy neither searches nor
    // fires.
    if (s != States::Init && s != States::Moving && s != States::Stopped && s != States::Revived) return;
    if (health && health->IsDead()) return;
    if (isAttacking) {
        Attributes::Health* t = target.Get();
        if (!t || t->IsDead() || !CanTargeted(t->gameObject())) {
            engine::Log::Info("目标丢失！");
            target.Reset();
            isAttacking = false;
            if (fighter) fighter->Cancel();
            timeSinceLastAttack = 0;
        } else if (timeSinceLastAttack > reAimTime) {
            if (fighter) fighter->Attack(t->gameObject());
            timeSinceLastAttack = 0;
        }
        return;
    }
    if (Attributes::Health* t = FindNewTargetInRange()) {
        engine::Log::Info("发现目标！");
        target.Reset(t);
        timeSinceLastAttack = 0;
        isAttacking = true;
    }
}

// ---- cover ----

float PlayerController::CoverBlend(float s, bool front, float c, bool walking) {
    const float sgn = c > 0 ? 1.0f : -1.0f;
    const float scale = walking ? 1.0f : 0.5f;
    float h;
    if (s > 0) h = front ? -1.0f : 1.0f;
    else h = front ? -sgn : -1.0f;
    return h * scale;
}

void PlayerController::ClearCover() {
    SetAnimBool(Core::AnimatorParameters::Cover, false);
    SetAnimFloat(Core::AnimatorParameters::CoverBlend, 0);
    isCovering = false;
}

void PlayerController::DoCovering() {
    // Shooting takes the spy out of cover, since the cover pose would also turn him away from the
    // target.
    if (isAttacking) {
        ClearCover();
        return;
    }
    Levels::LevelPath* p = path.Get();
    // Covers the time before a path is set and an index that does not fit the path.
    if (!p || currentWaypointIndex < 0 || currentWaypointIndex >= p->GetMaxWaypoint()) {
        ClearCover();
        return;
    }
    const engine::Vector3 w = p->GetWaypoint(currentWaypointIndex);
    const engine::Vector3 eye = capsuleColliderCenterInWorldSpace();
    bool hitAny = false;
    bool front = false;
    float c = 0;
    engine::Vector3 point{0};
    // The first collider that either probe reaches decides the pose, and the forward probe is
    // tried before the rear one. The sphere reaches 1 but the rays only 0.5, so a collider can be
    // near and still give no cover.
    for (engine::Collider* collider :
         engine::Physics::OverlapSphere(transform()->position(), kCoverProbeRadius, coverMask)) {
        engine::Vector3 d = engine::math::Normalized(w - collider->transform()->position());
        engine::Vector3 v = Utils::GameUtils::GetVerticalDir(d);
        float cy = glm::cross(v, d).y;
        if (auto hit = engine::Physics::Raycast(eye, v, kCoverRayLength, coverMask)) {
            hitAny = true;
            front = true;
            c = cy;
            point = hit->point;
            engine::Log::Info("在前方！！！");
            break;
        }
        if (auto hit = engine::Physics::Raycast(eye, -v, kCoverRayLength, coverMask)) {
            hitAny = true;
            front = false;
            c = cy;
            point = hit->point;
            engine::Log::Info("在后方！！！");
            break;
        }
    }
    if (!hitAny) {
        ClearCover();
        return;
    }
    // Turns the spy's back to the surface that was hit. A zero vector gives no facing, so the old
    // one is kept.
    engine::Vector3 away = -engine::math::Normalized(point - eye);
    if (away != engine::Vector3(0)) SetForward(away);
    float s = glm::cross(eye, w).y;
    engine::Log::Info(s > 0 ? "在右方！！！" : "在左方！！！");
    SetAnimFloat(Core::AnimatorParameters::CoverBlend, CoverBlend(s, front, c, isMoving));
    SetAnimBool(Core::AnimatorParameters::Cover, true);
    // From now on DoMove no longer turns the spy along the path, and starting or stopping leaves
    // the walking speed alone.
    isCovering = true;
}

// ---- listeners ----

void PlayerController::OnTakeDamage(float) {
    // The shake has the same strength for each hit, whatever the damage.
    Utils::GameUtils::ShakeScreen(transform()->forward(), kShakeStrength);
}

void PlayerController::OnDieHandler() {
    // Every hit on a body at zero reports a death; until the revival completes the spy
    // is still the one that died, and its revival must not be cut short by a new death.
    // A caught spy is out of play until the cage opens: the capture came first and decides.
    if (isDeaded || isCatched) return;
    if (fsm) fsm->Fire(Triggers::Die);
}

void PlayerController::OnTriggerAttackHandler() {
    Attributes::Health* t = target.Get();
    if (!t) return;
    if (auto* ui = Shared::IUIPort::Instance()) ui->ShowAimIconAt(t->transform());
}

// ---- sequences ----

void PlayerController::Catch() {
    PlaySound(Audios::Clips::kCaught);
    // Taken on entry, before later shots can lower it; Revived compares against it.
    if (health) healthWhenCaught = health->GetHealthPoints();
    DoStopMove();
    if (cagePrefab) {
        engine::GameObject* cage = cagePrefab->Instantiate(*gameObject()->GetEngine(), transform()->position(),
                                                           engine::Quaternion(1, 0, 0, 0));
        // The kept cage is also the mark by which Revived knows a capture from a death.
        if (cage) cageObj.Reset(cage->transform());
    }
    // The close shot of the cage looks down past his head: the hearts over it would fill
    // the top of the screen. They come back with him out of the cage.
    ShowHealthBar(false);
    OnCatched.Invoke();
    RebuildDeadPDir();
}

void PlayerController::ShowHealthBar(bool shown) {
    for (auto* bar : gameObject()->GetComponentsInChildren<Attributes::HealthBar>(true))
        bar->gameObject()->SetActive(shown);
}

void PlayerController::Die() {
    // Blocks movement and further death reports until DelayRevive lowers it, a second into the
    // revival.
    isDeaded = true;
    // Death closes an open branch choice; the spy is back on the cross point after his
    // revival and is asked again when he walks on.
    branchMode = false;
    PlaySound(Audios::Clips::kDead);
    Utils::GameUtils::ShakeScreen(transform()->forward(), kShakeStrength);
    DoStopMove();
    if (rc) rc->EnableRagdoll();
    RebuildDeadPDir();
    OnDie.Invoke();
}

// Finds the live virtual camera through the main camera's brain, or any brain in the engine when
// that has none, and binds it to the timeline so that the cinematic starts from the current view.
// With no live camera the reference is cleared and the cinematic plays all the same.
void PlayerController::RebuildDeadPDir() {
    engine::PlayableDirector* director = deadPDir.Get();
    if (!director) return;
    engine::VirtualCamera* live = nullptr;
    engine::Camera* main = engine::Camera::main();
    engine::CameraBrain* brain = main ? main->GetComponent<engine::CameraBrain>() : nullptr;
    if (!brain) brain = gameObject()->GetEngine()->FindObjectOfType<engine::CameraBrain>();
    if (brain) live = brain->ActiveVirtualCamera();
    if (director->playableAsset) {
        for (const engine::TimelineTrack& track : director->playableAsset->tracks) {
            if (track.clips.empty()) continue;
            const engine::TimelineClip& first = track.clips.front();
            // A track qualifies by its first clip alone: it must be a camera track and that clip
            // must carry the expected display name.
            if (track.type != engine::TimelineTrackType::Camera || first.displayName != kLiveCameraShot) continue;
            director->SetReferenceValue(first.exposedName, live ? live->gameObject() : nullptr);
        }
    }
    director->Play();
}

void PlayerController::ChooseBranch() {
    // Movement is refused from here until the choice is confirmed or the spy dies.
    branchMode = true;
    DoStopMove();
    Levels::LevelPath* p = path.Get();
    if (!p) return;
    // Once per path: a second listener on the same path would answer one choice twice.
    bool known = false;
    for (auto& listened : branchListened) known = known || listened.Get() == p;
    if (!known) {
        branchListened.emplace_back(p);
        p->OnSelectBranchIndex.AddListener(this, &PlayerController::OnBranchSelected);
    }
    p->ShowBranchUI();
}

void PlayerController::OnBranchSelected(int32_t index) {
    engine::Log::Info("选择分支：" + std::to_string(index));
    Levels::LevelPath* p = path.Get();
    Levels::LevelPath* branch = p ? p->GetBranchPaths(index) : nullptr;
    // An index without a branch leaves the choice open: no trigger fires and branchMode stays up.
    if (!branch) return;
    path.Reset(branch);
    // The spy is set on the branch's first waypoint before the trigger lifts the block, so he
    // cannot walk with the old path's index.
    DoSetStart();
    if (fsm) fsm->Fire(Triggers::SetBranch);
}

// A caged spy is free at once, while a dead one goes through DelayRevive and takes about a second.
// The clock and the rewind below are handled for both without waiting for it.
void PlayerController::Revived() {
    if (engine::Transform* cage = cageObj.Get()) {
        ShowReviveEffect();
        engine::Tweens::DOMoveY(cage, cage->position().y + kCageRise, kCageRiseTime);
        // The rise takes 1 s and the cage goes after 2, so it is still there when the tween ends.
        engine::Destroy(cage->gameObject(), kCageLifetime);
        // Dropped so that a later revival from death is not taken for a release from the cage.
        cageObj.Reset();
        if (health && health->GetHealthPoints() < healthWhenCaught) health->Heal(healthWhenCaught, true);
        isCatched = false;
        canCatched = false;
        ShowHealthBar(true);
        OnRevive.Invoke();
    } else {
        StartCoroutine(DelayRevive());
    }
    // tRewind steps back by frame time, so with a stopped clock it would never reach the start.
    engine::Time::SetTimeScale(1);
    // Paused so that normal playback does not push forward while tRewind sets the time by hand.
    if (auto* director = deadPDir.Get()) director->Pause();
    StartCoroutine(tRewind());
}

engine::Routine PlayerController::DelayRevive() {
    co_await engine::WaitForSeconds{kReviveStepDelay};
    ShowReviveEffect();
    if (rc) rc->DisableRagdoll();
    co_await engine::WaitForSeconds{kReviveStepDelay};
    // Lowered before healing and before OnRevive, so listeners find a spy that can move and die
    // again.
    isDeaded = false;
    if (health) health->Heal(kRevivedHealth, true);
    OnRevive.Invoke();
}

void PlayerController::ShowReviveEffect() {
    if (reviveEffectPrefab) {
        engine::GameObject* effect = reviveEffectPrefab->Instantiate(*gameObject()->GetEngine());
        if (effect) {
            effect->transform()->SetPosition(transform()->position());
            engine::Destroy(effect, kEffectLifetime);
        }
    }
    // Plays even when no effect prefab is set.
    PlaySound(Audios::Clips::kRevive);
}

engine::Routine PlayerController::tRewind() {
    while (true) {
        // A sliver of the frame: in effect the next frame.
        co_await engine::WaitForSeconds{engine::Time::deltaTime() * 0.001f};
        // Fetched anew after each wait, since the director may be gone by then.
        engine::PlayableDirector* director = deadPDir.Get();
        if (!director) co_return;
        // At 0.02 s a frame this goes back 0.1 s each time, so a cinematic at 2 s is rewound in
        // about 20 frames.
        double t = director->time() - kRewindSpeed * engine::Time::deltaTime();
        director->SetTime(t);
        director->Evaluate();
        // The last step usually overshoots, for instance to -0.06; the time is then set to exactly
        // 0 and evaluated once more, so the scene rests on its first frame.
        if (t < 0) {
            director->SetTime(0);
            director->Evaluate();
            co_return;
        }
    }
}

// ---- helpers ----

void PlayerController::FaceAwayFromCamera() { SetForward({0, 0, -1}); }

// Needs a vector with a length; callers that compute one check for zero first.
void PlayerController::SetForward(const engine::Vector3& f) {
    transform()->SetRotation(engine::math::LookRotation(engine::math::Normalized(f)));
}

engine::Animator* PlayerController::FindAnimator() const {
    // Looked up on each call instead of being kept, so an animator exchanged under the spy is
    // found at once.
    return gameObject()->GetComponentInChildren<engine::Animator>();
}

void PlayerController::SetAnimFloat(const char* param, float value) const {
    engine::Animator* animator = FindAnimator();
    // An animator without the parameter is left alone, so models that lack the cover pose can
    // still be used.
    if (animator && animator->HasParameter(param)) animator->SetFloat(param, value);
}

void PlayerController::SetAnimBool(const char* param, bool value) const {
    engine::Animator* animator = FindAnimator();
    if (animator && animator->HasParameter(param)) animator->SetBool(param, value);
}

}  // namespace VantorGame::Control
