/*
 * Walks the play state once and feeds it to a hash and, on request, to a readable text. FeedState
 * decides what counts and in which order; Feed turns each value into bytes for the running hash
 * and appends a readable form when it holds a string. PlayChecksum passes no string and
 * DescribePlayState ignores the hash, so both outputs come from the same walk.
 */
#include "game/Control/PlayChecksum.h"

#include <bit>
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/StateMachine.h"
#include "engine/core/Transform.h"
#include "game/Attributes/Health.h"
#include "game/Control/EnemyController.h"
#include "game/Control/PlayerController.h"
#include "game/Control/RobotController.h"
#include "game/Inventories/Purse.h"
#include "game/Levels/LevelsManager.h"
#include "game/Shared/IPlayState.h"

namespace VantorGame::Control {
namespace {

// FNV-1a over exact bits; the text, when asked for, is for people.
class Feed {
public:
    explicit Feed(std::string* text) : text(text) {}

    // The part's name is hashed too, so the same values under another part give different bytes.
    // The line break goes ahead of each part but the first, which leaves none at the end.
    void Begin(const char* part) {
        Bytes(part, std::char_traits<char>::length(part));
        if (text) *text += std::string(text->empty() ? "" : "\n") + part;
    }
    void Int(int64_t v) {
        Bytes(&v, sizeof v);
        if (text) {
            // Two appends: GCC 12 at -O3 sees a false overlap in " " + std::to_string(v).
            *text += ' ';
            *text += std::to_string(v);
        }
    }
    // 1.00001 and 1.00002 both read 1.0000 in the text but differ in bits, so two equal
    // descriptions can still have different checksums.
    void Float(float v) {
        const uint32_t bits = std::bit_cast<uint32_t>(v);
        Bytes(&bits, sizeof bits);
        if (text) {
            char buf[32];
            std::snprintf(buf, sizeof buf, " %.4f", double(v));
            *text += buf;
        }
    }
    // The length goes in first so that neighbouring strings cannot run together: "ab" then "c"
    // would otherwise hash like "a" then "bc".
    void Text(const std::string& s) {
        const int64_t size = int64_t(s.size());
        Bytes(&size, sizeof size);
        Bytes(s.data(), s.size());
        if (text) *text += " " + s;
    }
    void Position(const engine::GameObject* go) {
        const engine::Vector3 p = go->transform()->position();
        Float(p.x);
        Float(p.y);
        Float(p.z);
    }
    void HitPoints(const Attributes::Health* h) {
        if (!h) {
            Text("-");
            return;
        }
        Float(h->PeekHealthPoints());
    }
    void State(const engine::StateMachine* fsm) { Text(fsm ? fsm->CurrentState() : std::string("-")); }

    uint32_t hash = 2166136261u;

private:
    void Bytes(const void* p, size_t n) {
        auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) hash = (hash ^ b[i]) * 16777619u;
    }
    std::string* text;
};

// The hash depends on order: adding, dropping or moving a value here, or visiting the soldiers in
// another order, changes the checksum, and ones stored earlier no longer match.
void FeedState(const engine::Engine& eng, Feed& f) {
    f.Begin("level");
    auto* levels = Levels::LevelsManager::Instance();
    f.Int(levels ? levels->CurrentLevelIndex() : -1);
    f.Begin("flow");
    if (auto* play = Shared::IPlayState::Instance()) {
        f.Int(play->IsGameStart());
        f.Int(play->IsGameOver());
        f.Int(play->IsGamePause());
    } else {
        f.Text("-");
    }
    for (auto* spy : eng.FindObjectsOfType<PlayerController>()) {
        f.Begin("spy");
        f.Position(spy->gameObject());
        f.HitPoints(spy->health.Get());
        f.State(spy->fsm.Get());
        f.Int(spy->isMoving);
    }
    for (auto* soldier : eng.FindObjectsOfType<EnemyController>()) {
        f.Begin("soldier");
        f.Text(soldier->gameObject()->name);
        f.Position(soldier->gameObject());
        f.HitPoints(soldier->health.Get());
        f.State(soldier->fsm.Get());
    }
    for (auto* robot : eng.FindObjectsOfType<RobotController>()) {
        f.Begin("robot");
        f.Text(robot->gameObject()->name);
        f.Position(robot->gameObject());
        f.State(robot->fsm.Get());
    }
    f.Begin("purse");
    if (auto* purse = eng.FindObjectOfType<Inventories::Purse>()) f.Float(purse->PeekCount());
    else f.Text("-");
}

}  // namespace

uint32_t PlayChecksum(const engine::Engine& engine) {
    Feed f(nullptr);
    FeedState(engine, f);
    return f.hash;
}

std::string DescribePlayState(const engine::Engine& engine) {
    std::string text;
    Feed f(&text);
    FeedState(engine, f);
    return text;
}

}  // namespace VantorGame::Control
