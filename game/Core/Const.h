#pragma once
// Game-wide constants.

namespace VantorGame::Core {

struct Const {
    /// Prefix that names of the game's own types and objects carry.
    static constexpr const char* GamePrefix = "VantorGame.";
};

}  // namespace VantorGame::Core
