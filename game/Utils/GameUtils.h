#pragma once
// The game's own helpers: clock texts, camera shake, directions, layers and name prefixes.
#include <functional>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace VantorGame::Utils {

class GameUtils {
public:
    /// Same text as TarnixUtils::FormatTime.
    static std::string FormatTime(float seconds);
    /// Shakes the camera through the rig's impulse source (on the object named
    /// Const::CameraShakeObject) along (dir.x, dir.y) x strength.
    static void ShakeScreen(const engine::Vector3& direction, float strength);
    /// A horizontal unit vector perpendicular to `dir`.
    static engine::Vector3 GetVerticalDir(const engine::Vector3& dir);
    /// Sets the layer of every descendant of `trans` (deepest first), not of `trans` itself.
    static void UpdateChildsLayer(engine::Transform* trans, int layer);
    /// The game's name prefix followed by `sName`.
    static std::string GetGamePrefixName(const std::string& sName);

    /// The advertisement shortcuts every feature uses.
    class ADHelper {
    public:
        /// A rewarded video: `actionA` when it paid out, `actionB` (if given) once when it
        /// closed or could not show.
        static void ShowVideo(std::function<void()> actionA, std::function<void()> actionB = {});
        /// An interstitial.
        static void ShowChaping();
    };
    static void ADHelper_ShowVideo(std::function<void()> actionA, std::function<void()> actionB = {}) {
        ADHelper::ShowVideo(std::move(actionA), std::move(actionB));
    }
    static void ADHelper_ShowChaping() { ADHelper::ShowChaping(); }
};

}  // namespace VantorGame::Utils
