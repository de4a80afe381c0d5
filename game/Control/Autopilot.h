#pragma once
// Plays a level as a careful player would: it holds the pad while the way ahead is
// clear, lets go while walking on would bring the spy into a soldier's sight within
// the next second, picks the first branch when a choice is open, and reports how the
// level ended. Sits on the spy's object, beside its PlayerController. Scenario tests
// and `vantor --autoplay` play levels with it.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}
namespace VantorGame::Combat {
class EnemyVision;
}
namespace VantorGame::Traps {
class LaserTrap;
}

namespace VantorGame::Levels {
class LevelPath;
}
namespace VantorGame::Props {
class DoorSystem;
}

namespace VantorGame::Control {

class PlayerController;

class Autopilot : public engine::Component {
public:
    /// How a played level ended; None while it is still being played.
    enum class Result : int32_t { None = 0, Won = 1, Dead = 2, Caught = 3 };

    /// Seconds of walking ahead that must stay out of every soldier's sight.
    float lookAhead = 1;
    /// Seconds of walking ahead within which a laser that is on, or a door leaf that
    /// stands in the way, stops the spy.
    float hazardLookAhead = 0.4f;
    /// Seconds of spare off time a laser must have left when the spy has crossed it.
    float laserMargin = 0.15f;
    /// Distance before a door leaf standing in the way at which the spy waits for it: short
    /// enough that he stands inside the door's volume, which opens it.
    float doorReach = 1.0f;
    /// Distance between two tested points of the way ahead.
    float sampleSpacing = 0.25f;
    /// False makes it the careless walker: it holds the pad from start to end and never
    /// looks ahead (branches and outcomes are handled as before). The level report plays
    /// every level with both, to show that the levels punish not looking.
    bool careful = true;

    /// Raised once, when the level has ended, with the Result.
    engine::Event<int32_t> onFinished;

    Autopilot() = default;

    void Reflect(engine::Reflector& r) override;
    void Update() override;

    Result result() const { return outcome; }
    /// "won", "dead", "caught" or "playing".
    static const char* ResultName(Result r);
    /// Times it let go of the pad because a soldier would have seen the spy.
    int32_t waits() const { return waitCount; }

    /// The spy's positions over the next `seconds` of walking at its speed, every
    /// sampleSpacing along its path (the current position not included); the way ends
    /// early at a cross point and at the end of the last path.
    std::vector<engine::Vector3> PredictWay(float seconds) const;
    /// Whether any point of the way ahead would be seen by an active soldier's vision.
    bool WayAheadSeen() const;
    /// Whether the spy standing at `point` would be beside cover (as his cover pose finds it)
    /// and out of every soldier's sight whichever way the soldier turned.
    bool ShelteredAt(const engine::Vector3& point) const;
    /// Whether, with the way ahead seen, a sheltered spot lies on the part of it that is not
    /// seen, short of the first seen point; while the spy is not sheltered where he stands
    /// he walks on to it rather than wait in the open.
    bool ShelterAhead() const;
    /// Whether a laser that is on (or would come on while the spy crosses it) or a door
    /// leaf lies on the next hazardLookAhead seconds of the way.
    bool WayAheadBarred() const;
    /// Whether the spy stands across a laser's line (its beam on or off): no place to wait,
    /// since the beam may come on while he stands there.
    bool InLaserLine() const;
    /// Whether a laser's beam shows at this moment (its object active, the trap and its
    /// trigger enabled).
    static bool LaserOn(const Traps::LaserTrap& laser);
    /// How bad a way looks from here (what stands on `path` and its next paths): 1000 for
    /// each laser across it that has never been seen off, 100 for each locked door on it,
    /// 10 for each soldier or robot whose sight reaches it. The branch with the lowest
    /// score is taken, the first of equals.
    float WayScore(const Levels::LevelPath& path) const;
    /// Times it let go of the pad for a laser or a door.
    int32_t hazardWaits() const { return hazardWaitCount; }
    /// `vision`'s own rules (cone, range, heights, touch radius, line of sight on its
    /// mask) for a target standing at `point`; `self`'s colliders do not block the line.
    static bool CanVisionSeePoint(const Combat::EnemyVision& vision, const engine::Vector3& point,
                                  const engine::GameObject* self);

private:
    /// What it has seen of one laser: whether it was on, since when, and how long its last
    /// whole off phase lasted (negative: none seen yet).
    struct LaserWatch {
        const Traps::LaserTrap* laser = nullptr;
        bool on = false;
        /// Seen on at some moment; seen going from on to off.
        bool seenOn = false;
        bool switched = false;
        float since = 0;
        float lastOff = -1;
    };
    const LaserWatch* WatchOf(const Traps::LaserTrap* laser) const;
    void WatchLasers();
    /// Seconds of off time the laser surely has left (infinite when it looks off for good).
    float OffTimeLeft(const LaserWatch& w) const;
    /// Whether the spy's body standing at `point` touches `box`, grown by his radius.
    bool BodyTouches(const engine::Vector3& point, const engine::Vector3& lo, const engine::Vector3& hi) const;
    /// On a level won by the death of every soldier: the spy stands while he shoots at a
    /// soldier, and does not walk to the end of the way while soldiers live.
    bool HoldForSoldiers(const PlayerController& player) const;
    int32_t ChooseBranch(const PlayerController& player) const;
    /// The level's soldiers' and robots' visions, lasers (inactive ones too), doors and
    /// soldiers, looked up again every half second rather than every frame: the look-up
    /// walks every object of the level.
    void Rescan() const;
    template <class T>
    static std::vector<T*> Live(const std::vector<engine::Ref<T>>& refs);
    std::vector<Combat::EnemyVision*> Visions() const;
    std::vector<Traps::LaserTrap*> Lasers() const;
    std::vector<Props::DoorSystem*> Doors() const;
    std::vector<class EnemyController*> Soldiers() const;
    Result Outcome(const PlayerController& player) const;
    void AnswerBranch(PlayerController& player);
    void Finish(Result r);

    Result outcome = Result::None;
    int32_t waitCount = 0;
    int32_t hazardWaitCount = 0;
    float clock = 0;
    std::vector<LaserWatch> lasers;
    mutable std::vector<engine::Ref<Combat::EnemyVision>> visionRefs;
    mutable std::vector<engine::Ref<Traps::LaserTrap>> laserRefs;
    mutable std::vector<engine::Ref<Props::DoorSystem>> doorRefs;
    mutable std::vector<engine::Ref<class EnemyController>> soldierRefs;
    mutable float scannedAt = -1;
    bool branchAnswered = false;
};

}  // namespace VantorGame::Control
