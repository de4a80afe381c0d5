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

namespace engine {
class GameObject;
}
namespace VantorGame::Combat {
class EnemyVision;
}

namespace VantorGame::Control {

class PlayerController;

class Autopilot : public engine::Component {
public:
    /// How a played level ended; None while it is still being played.
    enum class Result : int32_t { None = 0, Won = 1, Dead = 2, Caught = 3 };

    /// Seconds of walking ahead that must stay out of every soldier's sight.
    float lookAhead = 1;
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
    /// `vision`'s own rules (cone, range, heights, touch radius, line of sight on its
    /// mask) for a target standing at `point`; `self`'s colliders do not block the line.
    static bool CanVisionSeePoint(const Combat::EnemyVision& vision, const engine::Vector3& point,
                                  const engine::GameObject* self);

private:
    Result Outcome(const PlayerController& player) const;
    void AnswerBranch(PlayerController& player);
    void Finish(Result r);

    Result outcome = Result::None;
    int32_t waitCount = 0;
    bool branchAnswered = false;
};

}  // namespace VantorGame::Control
