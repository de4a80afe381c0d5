/*
 * Interpolates a value between two ends and passes each result to a setter. Startup fixes both
 * ends, and Render then eases the elapsed time into a fraction, mixes the ends by it and writes
 * the result. The tweenmath overloads supply the arithmetic, so the template needs a Mix, Add, Sub
 * and Scale for its value type. Startup has to run before Render, which reads the ends it settles.
 */
#pragma once
// A tween of one value (float, Vector3, Color or Quaternion) from a start to an end,
// read and written through a getter and a setter.
#include <functional>

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace engine {

namespace tweenmath {
inline float Mix(float a, float b, float t) { return a * (1 - t) + b * t; }
inline Vector3 Mix(const Vector3& a, const Vector3& b, float t) { return a * (1 - t) + b * t; }
inline Color Mix(const Color& a, const Color& b, float t) {
    return {Mix(a.r, b.r, t), Mix(a.g, b.g, t), Mix(a.b, b.b, t), Mix(a.a, b.a, t)};
}
// Clamps t, so an ease result outside 0..1 stops at an end here, whereas the other overloads
// extrapolate past it.
inline Quaternion Mix(const Quaternion& a, const Quaternion& b, float t) {
    if (t <= 0) return a;
    if (t >= 1) return b;
    return glm::normalize(glm::slerp(a, b, t));
}
inline float Add(float a, float b) { return a + b; }
inline Vector3 Add(const Vector3& a, const Vector3& b) { return a + b; }
inline Color Add(const Color& a, const Color& b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }
// Applies a first, then b. The order pairs with Sub: Add(start, Sub(end, start)) gives end back.
inline Quaternion Add(const Quaternion& a, const Quaternion& b) { return b * a; }
inline float Sub(float a, float b) { return a - b; }
inline Vector3 Sub(const Vector3& a, const Vector3& b) { return a - b; }
inline Color Sub(const Color& a, const Color& b) { return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a}; }
inline Quaternion Sub(const Quaternion& a, const Quaternion& b) { return a * glm::inverse(b); }
inline float Scale(float a, int n) { return a * float(n); }
inline Vector3 Scale(const Vector3& a, int n) { return a * float(n); }
inline Color Scale(const Color& a, int n) { return {a.r * float(n), a.g * float(n), a.b * float(n), a.a * float(n)}; }
inline Quaternion Scale(const Quaternion& a, int n) { return glm::pow(a, float(n)); }
}  // namespace tweenmath

template <class T>
class ValueTween : public TweenSettings<ValueTween<T>> {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(T)>;

    /// From the getter's value when the tween starts, to `to`.
    ValueTween(Getter get, Setter set, T to, float duration)
        : TweenSettings<ValueTween<T>>(duration), getter(std::move(get)), setter(std::move(set)), endValue(to) {}

    /// Starts from `value` instead of reading the getter.
    std::shared_ptr<ValueTween<T>> From(T value) {
        startValue = value;
        fromSet = true;
        return this->Self();
    }
    /// Treats the end value as a change added to the start value.
    std::shared_ptr<ValueTween<T>> SetRelative(bool value = true) {
        relative = value;
        return this->Self();
    }

    /// The value last written.
    const T& Value() const { return current; }
    const T& StartValue() const { return startValue; }
    const T& EndValue() const { return endValue; }

protected:
    void Startup() override {
        // A value given through From wins over the getter; with neither, the start stays
        // value-initialised.
        if (!fromSet && getter) startValue = getter();
        // Clearing the flag keeps a repeated Startup from adding the start to an end that is
        // already absolute.
        if (relative) {
            endValue = tweenmath::Add(startValue, endValue);
            relative = false;
        }
        current = startValue;
    }

    void Render(float visual, float, int loopIndex, bool) override {
        // Leaves before the setter runs, since it may write to the destroyed target.
        if (this->TargetGone()) return;
        // A zero duration counts as fully elapsed, which avoids dividing by zero.
        float fraction = this->duration > 0 ? visual / this->duration : 1.0f;
        float e = EaseValue(this->ease, fraction, this->overshoot, this->period);
        T v = tweenmath::Mix(startValue, endValue, e);
        // Shifts each later loop by the whole change so far: from 0 to 10, halfway through
        // loopIndex 2, the value is 5 + 10 * 2 = 25.
        if (this->loopType == LoopType::Incremental && loopIndex > 0)
            v = tweenmath::Add(v, tweenmath::Scale(tweenmath::Sub(endValue, startValue), loopIndex));
        current = v;
        if (setter) setter(v);
    }

private:
    Getter getter;
    Setter setter;
    T startValue{};
    T endValue;
    T current{};
    bool fromSet = false;
    bool relative = false;
};

extern template class ValueTween<float>;
extern template class ValueTween<Vector3>;
extern template class ValueTween<Color>;
extern template class ValueTween<Quaternion>;

using FloatTween = ValueTween<float>;
using Vector3Tween = ValueTween<Vector3>;
using ColorTween = ValueTween<Color>;
using QuaternionTween = ValueTween<Quaternion>;

}  // namespace engine
