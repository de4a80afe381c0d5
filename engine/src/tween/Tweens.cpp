/*
 * Builds tweens from getter and setter functions and hands them to the current TweenSystem. The
 * factories set the start value or target before calling Start, so a tween is fully set up when
 * the system receives it. The transform shortcuts capture a bare Transform pointer and name the
 * same transform as the target, which is how the system knows to stop once it is gone. The control
 * functions forward to the system and return 0 or false when there is none.
 */
#include "engine/tween/Tweens.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

template <class T>
std::shared_ptr<ValueTween<T>> Make(std::function<T()> getter, std::function<void(T)> setter, T to, float duration) {
    return std::make_shared<ValueTween<T>>(std::move(getter), std::move(setter), to, duration);
}

// SetTarget is what protects the bare pointer in the lambdas: OnAnimate checks the target before
// each step and kills the tween without calling them once it is gone. It also lets Kill, Pause and
// Play find the tween by its transform.
template <class T>
std::shared_ptr<ValueTween<T>> OnTransform(Transform* t, std::function<T()> getter, std::function<void(T)> setter,
                                           T to, float duration) {
    auto tween = Make<T>(std::move(getter), std::move(setter), to, duration);
    tween->SetTarget(t);
    return tween;
}

}  // namespace

TweenSystem* Tweens::System() { return TweenSystem::Current(); }

// Without a system the caller still gets a valid tween, but nothing steps it, hence the error in
// the log.
void Tweens::Start(const TweenPtr& tween) {
    if (TweenSystem* s = System()) {
        s->Add(tween);
        return;
    }
    Log::Error("Tweens: the engine has no TweenSystem; the tween will not play");
}

// The system and the caller share ownership, so dropping the returned pointer does not stop the
// tween.
std::shared_ptr<FloatTween> Tweens::To(std::function<float()> getter, std::function<void(float)> setter, float to,
                                       float duration) {
    auto t = Make<float>(std::move(getter), std::move(setter), to, duration);
    Start(t);
    return t;
}

std::shared_ptr<Vector3Tween> Tweens::To(std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                                         const Vector3& to, float duration) {
    auto t = Make<Vector3>(std::move(getter), std::move(setter), to, duration);
    Start(t);
    return t;
}

std::shared_ptr<ColorTween> Tweens::To(std::function<Color()> getter, std::function<void(Color)> setter,
                                       const Color& to, float duration) {
    auto t = Make<Color>(std::move(getter), std::move(setter), to, duration);
    Start(t);
    return t;
}

std::shared_ptr<FloatTween> Tweens::Float(float from, float to, float duration, std::function<void(float)> onValue) {
    // There is nothing to read a start value from, so the getter is null and From supplies the
    // value. From has to come before Start.
    auto t = Make<float>(nullptr, std::move(onValue), to, duration);
    t->From(from);
    Start(t);
    return t;
}

std::shared_ptr<Vector3Tween> Tweens::Vector(const Vector3& from, const Vector3& to, float duration,
                                             std::function<void(Vector3)> onValue) {
    // As in Float, From replaces the null getter as the source of the start value.
    auto t = Make<Vector3>(nullptr, std::move(onValue), to, duration);
    t->From(from);
    Start(t);
    return t;
}

std::shared_ptr<ColorTween> Tweens::Colour(const Color& from, const Color& to, float duration,
                                           std::function<void(Color)> onValue) {
    // Null getter again, with the start colour given by From.
    auto t = Make<Color>(nullptr, std::move(onValue), to, duration);
    t->From(from);
    Start(t);
    return t;
}

// Reads and writes the world position, so the goal stays fixed in the world even if the parent
// moves.
std::shared_ptr<Vector3Tween> Tweens::DOMove(Transform* tf, const Vector3& to, float duration) {
    auto t = OnTransform<Vector3>(
        tf, [tf] { return tf->position(); }, [tf](Vector3 v) { tf->SetPosition(v); }, to, duration);
    Start(t);
    return t;
}

// Works in the parent's space, so the object keeps following its parent while it moves.
std::shared_ptr<Vector3Tween> Tweens::DOLocalMove(Transform* tf, const Vector3& to, float duration) {
    auto t = OnTransform<Vector3>(
        tf, [tf] { return tf->localPosition(); }, [tf](Vector3 v) { tf->SetLocalPosition(v); }, to, duration);
    Start(t);
    return t;
}

namespace {

// Animates one component of the position, where axis 0, 1 or 2 picks x, y or z. The local flag
// chooses between parent space and world space for reading and writing alike, so the two cannot
// get mixed.
std::shared_ptr<FloatTween> AxisMove(Transform* tf, int axis, bool local, float to, float duration) {
    auto get = [tf, axis, local] { return (local ? tf->localPosition() : tf->position())[axis]; };
    auto set = [tf, axis, local](float v) {
        // The whole position is read again on each write and only one axis replaced. Tweens on
        // different axes of one transform can therefore run together: an x tween keeps whatever y
        // another one has just set.
        Vector3 p = local ? tf->localPosition() : tf->position();
        p[axis] = v;
        if (local) tf->SetLocalPosition(p);
        else tf->SetPosition(p);
    };
    return OnTransform<float>(tf, get, set, to, duration);
}

}  // namespace

// Defines one Tweens member per use. The macro's axis and local arguments go straight to AxisMove,
// so a wrong pair compiles but moves the wrong coordinate.
#define VANTOR_AXIS_TWEEN(Name, axis, local)                                           \
    std::shared_ptr<FloatTween> Tweens::Name(Transform* tf, float to, float duration) { \
        auto t = AxisMove(tf, axis, local, to, duration);                              \
        Start(t);                                                                      \
        return t;                                                                      \
    }
// For example, this line defines DOMoveX as a world-space tween of component 0.
VANTOR_AXIS_TWEEN(DOMoveX, 0, false)
VANTOR_AXIS_TWEEN(DOMoveY, 1, false)
VANTOR_AXIS_TWEEN(DOMoveZ, 2, false)
VANTOR_AXIS_TWEEN(DOLocalMoveX, 0, true)
VANTOR_AXIS_TWEEN(DOLocalMoveY, 1, true)
VANTOR_AXIS_TWEEN(DOLocalMoveZ, 2, true)
#undef VANTOR_AXIS_TWEEN

std::shared_ptr<QuaternionTween> Tweens::DORotateQuaternion(Transform* tf, const Quaternion& to, float duration) {
    // Targets the world rotation, whereas DOLocalRotate reads and writes the rotation relative to
    // the parent.
    auto t = OnTransform<Quaternion>(
        tf, [tf] { return tf->rotation(); }, [tf](Quaternion q) { tf->SetRotation(q); }, to, duration);
    Start(t);
    return t;
}

std::shared_ptr<QuaternionTween> Tweens::DORotate(Transform* tf, const Vector3& eulerTo, float duration) {
    // The angles are turned into a single target orientation up front, so the tween runs between
    // quaternions and not angle by angle.
    return DORotateQuaternion(tf, math::Euler(eulerTo), duration);
}

std::shared_ptr<QuaternionTween> Tweens::DOLocalRotate(Transform* tf, const Vector3& eulerTo, float duration) {
    // The Euler target is converted here too, but taken as relative to the parent.
    auto t = OnTransform<Quaternion>(
        tf, [tf] { return tf->localRotation(); }, [tf](Quaternion q) { tf->SetLocalRotation(q); },
        math::Euler(eulerTo), duration);
    Start(t);
    return t;
}

std::shared_ptr<Vector3Tween> Tweens::DOScale(Transform* tf, const Vector3& to, float duration) {
    auto t = OnTransform<Vector3>(
        tf, [tf] { return tf->localScale(); }, [tf](Vector3 v) { tf->SetLocalScale(v); }, to, duration);
    Start(t);
    return t;
}

std::shared_ptr<Vector3Tween> Tweens::DOScale(Transform* tf, float to, float duration) {
    // One number scales all axes alike: 2 becomes (2, 2, 2).
    return DOScale(tf, Vector3(to), duration);
}

std::shared_ptr<engine::Sequence> Tweens::Sequence() {
    // The type is written engine::Sequence because inside Tweens the plain name means this
    // function.
    auto s = std::make_shared<engine::Sequence>();
    // Registered while still empty; the caller fills it through the returned pointer. If it was
    // made outside the animate walk, its first step in this frame is 0.
    Start(s);
    return s;
}

// Returns how many tweens were killed. With complete set, those with a finite number of loops are
// first moved to their end.
int Tweens::Kill(const Object* target, bool complete) {
    TweenSystem* s = System();
    return s ? s->Kill(target, complete) : 0;
}

// Covers tweens without a target as well, which Kill cannot match.
int Tweens::KillAll(bool complete) {
    TweenSystem* s = System();
    return s ? s->KillAll(complete) : 0;
}

// The count leaves out tweens that were already paused.
int Tweens::Pause(const Object* target) {
    TweenSystem* s = System();
    return s ? s->Pause(target) : 0;
}

// The count leaves out tweens that were already playing.
int Tweens::Play(const Object* target) {
    TweenSystem* s = System();
    return s ? s->Play(target) : 0;
}

bool Tweens::IsTweening(const Object* target, bool alsoCheckIfPlaying) {
    TweenSystem* s = System();
    return s && s->IsTweening(target, alsoCheckIfPlaying);
}

}  // namespace engine
