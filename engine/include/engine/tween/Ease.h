#pragma once
// Easing curves for tweens: a fraction of time in 0..1 to a fraction of the way.
#include "engine/core/Reflect.h"

namespace engine {

enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
    Flash, InFlash, OutFlash, InOutFlash,
};

template <>
struct EnumNames<Ease> {
    static const EnumInfo& Get() {
        static EnumInfo info{{"Linear", "InSine", "OutSine", "InOutSine", "InQuad", "OutQuad", "InOutQuad", "InCubic",
                              "OutCubic", "InOutCubic", "InBack", "OutBack", "InOutBack", "InElastic", "OutElastic",
                              "InOutElastic", "InBounce", "OutBounce", "InOutBounce", "Flash", "InFlash", "OutFlash",
                              "InOutFlash"},
                             0};
        return info;
    }
};

/// Default overshoot of the Back eases (and amplitude of Elastic, flash count of Flash).
inline constexpr float kDefaultOvershoot = 1.70158f;

/// Eased fraction at `t` (clamped to 0..1); exactly 0 at 0 and 1 at 1 for every ease.
/// `overshootOrAmplitude`: Back overshoot, Elastic amplitude, or the number of flashes
/// (rounded, at least 1) for the Flash eases. `period`: Elastic period (0 picks the
/// usual one), or for Flash how much later flashes are weakened (0 none, 1 most).
float EaseValue(Ease ease, float t, float overshootOrAmplitude = kDefaultOvershoot, float period = 0);

}  // namespace engine
