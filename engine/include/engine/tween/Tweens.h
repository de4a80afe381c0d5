#pragma once
// Making tweens: value tweens through a getter and setter or from a start value,
// transform moves, rotations and scales, and sequences. Each is handed to the current
// engine's TweenSystem and plays from the next animation step.
#include <functional>
#include <memory>

#include "engine/core/Math.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/ValueTween.h"

namespace engine {

class Object;
class Transform;

class Tweens {
public:
    /// From the getter's value at start to `to`.
    static std::shared_ptr<FloatTween> To(std::function<float()> getter, std::function<void(float)> setter, float to,
                                          float duration);
    static std::shared_ptr<Vector3Tween> To(std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                                            const Vector3& to, float duration);
    static std::shared_ptr<ColorTween> To(std::function<Color()> getter, std::function<void(Color)> setter,
                                          const Color& to, float duration);

    /// From `from` to `to`, handing each value to `onValue`.
    static std::shared_ptr<FloatTween> Float(float from, float to, float duration, std::function<void(float)> onValue);
    static std::shared_ptr<Vector3Tween> Vector(const Vector3& from, const Vector3& to, float duration,
                                                std::function<void(Vector3)> onValue);
    static std::shared_ptr<ColorTween> Colour(const Color& from, const Color& to, float duration,
                                              std::function<void(Color)> onValue);

    // Transform tweens; the transform is the target, so they die with it.
    static std::shared_ptr<Vector3Tween> DOMove(Transform* t, const Vector3& to, float duration);
    static std::shared_ptr<Vector3Tween> DOLocalMove(Transform* t, const Vector3& to, float duration);
    static std::shared_ptr<FloatTween> DOMoveX(Transform* t, float to, float duration);
    static std::shared_ptr<FloatTween> DOMoveY(Transform* t, float to, float duration);
    static std::shared_ptr<FloatTween> DOMoveZ(Transform* t, float to, float duration);
    static std::shared_ptr<FloatTween> DOLocalMoveX(Transform* t, float to, float duration);
    static std::shared_ptr<FloatTween> DOLocalMoveY(Transform* t, float to, float duration);
    static std::shared_ptr<FloatTween> DOLocalMoveZ(Transform* t, float to, float duration);
    /// Turns to Euler angles (degrees) along the shortest way.
    static std::shared_ptr<QuaternionTween> DORotate(Transform* t, const Vector3& eulerTo, float duration);
    static std::shared_ptr<QuaternionTween> DOLocalRotate(Transform* t, const Vector3& eulerTo, float duration);
    static std::shared_ptr<QuaternionTween> DORotateQuaternion(Transform* t, const Quaternion& to, float duration);
    static std::shared_ptr<Vector3Tween> DOScale(Transform* t, const Vector3& to, float duration);
    static std::shared_ptr<Vector3Tween> DOScale(Transform* t, float to, float duration);

    /// An empty sequence to append to.
    static std::shared_ptr<engine::Sequence> Sequence();

    /// Kills the tweens of a target (an object also matches its components' tweens).
    static int Kill(const Object* target, bool complete = false);
    static int KillAll(bool complete = false);
    static int Pause(const Object* target);
    static int Play(const Object* target);
    static bool IsTweening(const Object* target, bool alsoCheckIfPlaying = false);

    /// The system tweens go to (the current engine's), or null.
    static TweenSystem* System();

private:
    static void Start(const TweenPtr& tween);
};

}  // namespace engine
