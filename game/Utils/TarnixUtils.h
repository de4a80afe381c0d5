#pragma once
// Shared helpers: abbreviated big numbers, clock texts, dates, hex colours, layer tests,
// points on straight and parabolic paths, and short tweened throws and pulls.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/platform/Clock.h"
#include "engine/tween/Tweens.h"

namespace Tarnix::Shared {

/// A local calendar date and time.
using DateTime = engine::LocalDateTime;

class TarnixUtils {
public:
    using Callback = std::function<void()>;

    static int64_t LongMin(int64_t a, int64_t b) { return a < b ? a : b; }
    static int64_t LongMax(int64_t a, int64_t b) { return a > b ? a : b; }
    /// "1234" → "1,234", "1234567" → "1,235K"; digit strings of up to 29 characters. Text
    /// that is not only digits, and longer strings, come back unchanged.
    static std::string Numdispose(const std::string& num);
    /// "mm:ss", or "hh:mm:ss" from an hour on; seconds round half to even; days dropped.
    /// Zero, negative, infinite and NaN times read "00:00".
    static std::string FormatTime(float seconds);
    /// Whether the object's layer bit is set in the mask (read as a signed 32-bit value).
    static bool IsInLayerMask(const engine::GameObject* obj, engine::LayerMask layerMask);
    /// Opaque colour from "#RRGGBB" (the first character is skipped, then hex digits only,
    /// bits above the low 24 ignored); empty text gives black, anything else black and an error.
    static engine::Color GetColor(const std::string& color);
    static engine::Vector3 SimpleMove(const engine::Vector3& start, const engine::Vector3& end, float t);
    /// Arc over y that peaks `height` above the straight line at t = 0.5.
    static engine::Vector3 Parabola(const engine::Vector3& start, const engine::Vector3& end, float height, float t);
    /// Arc that bulges towards -z.
    static engine::Vector3 ParabolaZ(const engine::Vector3& start, const engine::Vector3& end, float height, float t);

    /// Local date-time (by the clock's zone) of seconds since 1970-01-01 00:00 UTC. The zone
    /// offset is the one at the epoch. Stamps outside years 1..9999 are clamped to them.
    static DateTime ConvertLongToDateTime(int64_t timeStamp);
    /// Inverse of ConvertLongToDateTime: whole seconds (towards zero) since the epoch.
    static int64_t ConvertDateTimeToLong(const DateTime& time);

    // Tweened motions: a value runs from 0 to 1 and places the object on each update; the
    // callback runs once at the end. An object destroyed meanwhile, or none given, is not
    // moved, but the motion still completes and calls back.

    /// Pulls `from` to half a unit above `to` (following it) in 0.5 s; moves only while both exist.
    static void MoveTargetTo(engine::Transform* from, engine::Transform* to, Callback callBack);
    /// Throws `from` in a 1.5-high arc onto a unit above `to` (following it) in 0.5 s.
    template <class TM>
    static void ThrowTargetTo(engine::Transform* from, engine::Transform* to, std::type_identity_t<std::function<void(TM)>> callBack,
                              TM arg, bool useZ = false) {
        Throw(from, to, useZ, false, WithArg(std::move(callBack), std::move(arg)));
    }
    /// The same throw, shrinking `from` to nothing on the way.
    template <class TM>
    static void ThrowToAndSmallTo(engine::Transform* from, engine::Transform* to, std::type_identity_t<std::function<void(TM)>> callBack,
                                  TM arg, bool useZ = false) {
        Throw(from, to, useZ, true, WithArg(std::move(callBack), std::move(arg)));
    }
    /// Throws `target` along Parabola(from, to, height); returns the tween to chain or kill.
    template <class TM>
    static std::shared_ptr<engine::FloatTween> ThrowTargetTo(engine::Transform* target, const engine::Vector3& from,
                                                             const engine::Vector3& to,
                                                             std::type_identity_t<std::function<void(TM)>> callBack,
                                                             TM arg,
                                                             float duration = 0.5f, float height = 1,
                                                             engine::Ease ease = engine::Ease::Linear) {
        return ThrowBetween(target, from, to, WithArg(std::move(callBack), std::move(arg)), duration, height, ease);
    }
    static std::shared_ptr<engine::FloatTween> ThrowTargetTo(engine::Transform* target, const engine::Vector3& from,
                                                             const engine::Vector3& to, Callback callBack,
                                                             float duration = 0.5f, float height = 1,
                                                             engine::Ease ease = engine::Ease::Linear);

private:
    template <class TM>
    static Callback WithArg(std::function<void(TM)> callBack, TM arg) {
        if (!callBack) return {};
        return [callBack = std::move(callBack), arg = std::move(arg)] { callBack(arg); };
    }
    static void Throw(engine::Transform* from, engine::Transform* to, bool useZ, bool shrink, Callback done);
    static std::shared_ptr<engine::FloatTween> ThrowBetween(engine::Transform* target, const engine::Vector3& from,
                                                            const engine::Vector3& to, Callback done, float duration,
                                                            float height, engine::Ease ease);
};

}  // namespace Tarnix::Shared
