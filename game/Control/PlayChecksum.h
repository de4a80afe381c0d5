#pragma once
// A 32-bit fingerprint of the play state at the end of a frame: the level number, the game
// flow's flags, the spy's position, hit points and state, each soldier's and robot's
// position, hit points and state, and the purse. Replays store it for every frame, so a
// run that plays differently is caught on the first frame it differs. Reading it changes
// nothing (values that have not been filled yet are taken as they stand).
#include <cstdint>
#include <string>

namespace engine {
class Engine;
}

namespace VantorGame::Control {

/// The fingerprint of `engine`'s play state now.
uint32_t PlayChecksum(const engine::Engine& engine);
/// The same state as text, one line per part ("spy 1.250 0.000 -3.500 hp 100 走路"), for
/// telling what differs.
std::string DescribePlayState(const engine::Engine& engine);

}  // namespace VantorGame::Control
