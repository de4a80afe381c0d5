#pragma once
// Game-wide constants.

namespace VantorGame::Core {

struct Const {
    /// Prefix that names of the game's own types and objects carry.
    static constexpr const char* GamePrefix = "VantorGame.";
    /// Name of the level's object that carries the camera rig's impulse source.
    static constexpr const char* CameraShakeObject = "Camera Shake";
    /// Tag of the spy's object: soldiers, robots, pickups and triggers find him by it.
    static constexpr const char* PlayerTag = "Player";
};

}  // namespace VantorGame::Core
