/*
 * Turns numbers, times and hex colours into display values, converts between epoch seconds and
 * local dates, and moves transforms along paths with tweens. The text and date helpers keep no
 * state between calls. The motions share one pattern: a float tween feeds its value to SimpleMove,
 * Parabola or ParabolaZ on each update, and holds its transforms through Refs so that a destroyed
 * object is skipped. Throw follows a moving target, while ThrowBetween works from two fixed
 * points.
 */
#include "game/Utils/TarnixUtils.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/Ref.h"

namespace Tarnix::Shared {
namespace {

// One entry for every three digits from seven digits on: 7 to 8 digits use "K" and 9 to 11 use
// "M". Eight entries cover up to 29 digits, so adding one extends the limit by three.
const char* const kSuffixes[] = {"K", "M", "B", "T", "aa", "ab", "ac", "ad"};

// One comma is enough because callers pass at most six digits.
std::string WithThousandsComma(const std::string& digits) {
    if (digits.size() <= 3) return digits;
    return digits.substr(0, digits.size() - 3) + "," + digits.substr(digits.size() - 3);
}

// The range of dates the conversions represent: 0001-01-01 00:00:00 to 9999-12-31 23:59:59.
constexpr int64_t kFirstSecond = -62135596800;
constexpr int64_t kLastSecond = 253402300799;

const engine::Vector3 kUp{0, 1, 0};

std::string TwoDigits(int64_t v) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "%02lld", static_cast<long long>(v));
    return buf;
}

}  // namespace

std::string TarnixUtils::Numdispose(const std::string& num) {
    const size_t n = num.size();
    // Only plain digit strings are abbreviated; anything else is shown as given.
    if (num.find_first_not_of("0123456789") != std::string::npos) return num;
    if (n < 4) return num;
    if (n < 7) return WithThousandsComma(num);
    size_t k = (n - 6) / 3;
    if (k >= std::size(kSuffixes)) {
        // Past the suffix table: show the number as it is rather than reading past the end.
        return num;
    }
    // Keeps three to five leading digits. For "1234567", n = 7 gives k = 0 and a prefix of four
    // digits, "1234"; for "123456789", n = 9 gives k = 1 and the prefix "123", shown as "123M".
    size_t prefixLen = (n - 6) % 3 + 3;
    std::string prefix = num.substr(0, prefixLen);
    // Rounds on the first dropped digit alone. A carry may lengthen the prefix: "999500000"
    // becomes 999 + 1 and reads "1,000M".
    if (num[prefixLen] >= '5') prefix = std::to_string(std::stoll(prefix) + 1);
    return WithThousandsComma(prefix) + kSuffixes[k];
}

std::string TarnixUtils::FormatTime(float seconds) {
    double rounded = std::nearbyint(double(seconds));
    // A countdown past its end, or no time at all, reads as zero; whole days drop before
    // the cast, so a huge value never overflows it.
    if (!(rounded > 0) || std::isinf(rounded)) return "00:00";
    // 90061 seconds is one day, one hour, one minute and one second; the remainder 3661 reads
    // "01:01:01".
    int64_t s = static_cast<int64_t>(std::fmod(rounded, 86400.0));
    int64_t hours = s / 3600;
    int64_t minutes = (s / 60) % 60;
    int64_t secs = s % 60;
    if (hours > 0) return TwoDigits(hours) + ":" + TwoDigits(minutes) + ":" + TwoDigits(secs);
    if (minutes > 0) return TwoDigits(minutes) + ":" + TwoDigits(secs);
    return "00:" + TwoDigits(secs);
}

bool TarnixUtils::IsInLayerMask(const engine::GameObject* obj, engine::LayerMask layerMask) {
    if (!obj) return false;
    // Layer 3 gives bit 8, which a mask of 12 (8 + 4) contains. The shift is done unsigned so that
    // layer 31 does not overflow a signed int.
    int32_t bit = int32_t(uint32_t(1) << obj->layer());
    return (bit & layerMask.value) > 0;
}

engine::Color TarnixUtils::GetColor(const std::string& color) {
    if (color.empty()) return engine::Color::Black();
    // The first character is dropped without being compared with '#'. A lone "#" leaves an empty
    // string, which takes the error path below.
    const std::string hex = color.substr(1);
    // Hex digits only: no sign, spaces or "0x". Digits beyond the low six shift out.
    uint32_t v = 0;
    bool ok = !hex.empty();
    for (char ch : hex) {
        int digit = ch >= '0' && ch <= '9' ? ch - '0'
                    : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10
                    : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10
                                             : -1;
        if (digit < 0) {
            ok = false;
            break;
        }
        // Masking on every step keeps the last six digits, so "#12FF8000" gives the same colour as
        // "#FF8000", and long text cannot overflow.
        v = ((v << 4) | uint32_t(digit)) & 0xFFFFFFu;
    }
    if (!ok) {
        engine::Log::Error("GetColor: '" + color + "' is not a colour: expected '#' and hex digits like #FF8000");
        return engine::Color::Black();
    }
    return {float((v >> 16) & 0xFF) / 255.0f, float((v >> 8) & 0xFF) / 255.0f, float(v & 0xFF) / 255.0f, 1.0f};
}

// Clamping t keeps the point on the segment even when an ease overshoots 0..1.
engine::Vector3 TarnixUtils::SimpleMove(const engine::Vector3& start, const engine::Vector3& end, float t) {
    return start + (end - start) * engine::math::Clamp01(t);
}

engine::Vector3 TarnixUtils::Parabola(const engine::Vector3& start, const engine::Vector3& end, float height, float t) {
    engine::Vector3 p = SimpleMove(start, end, t);
    // The added term is 0 at both ends and equals `height` at the middle: with height 1.5, t =
    // 0.25 adds 1.125 and t = 0.5 adds 1.5. It uses t unclamped, unlike SimpleMove.
    p.y = engine::math::Lerp(start.y, end.y, t) + 4 * (height * t - height * t * t);
    return p;
}

engine::Vector3 TarnixUtils::ParabolaZ(const engine::Vector3& start, const engine::Vector3& end, float height,
                                       float t) {
    engine::Vector3 p = SimpleMove(start, end, t);
    // The same arc as in Parabola, but subtracted from z, with y left on the straight line.
    p.z = engine::math::Lerp(start.z, end.z, t) - 4 * (height * t - height * t * t);
    return p;
}

DateTime TarnixUtils::ConvertLongToDateTime(int64_t timeStamp) {
    int64_t offset = engine::Clock::Current().UtcOffsetAt(0);
    // Clamping in local seconds keeps both the tick count and the calendar in range.
    int64_t local = std::clamp(timeStamp, kFirstSecond - offset, kLastSecond - offset) + offset;
    return engine::Clock::Breakdown(double(local));
}

int64_t TarnixUtils::ConvertDateTimeToLong(const DateTime& time) {
    double local = engine::Clock::FromFields(time.year, time.month, time.day, time.hour, time.minute,
                                             time.second + time.millisecond / 1000.0);
    // Subtracts the same epoch offset that ConvertLongToDateTime adds; using the offset of the
    // date itself would break the round trip wherever the two differ.
    return int64_t(std::trunc(local - engine::Clock::Current().UtcOffsetAt(0)));
}

void TarnixUtils::MoveTargetTo(engine::Transform* from, engine::Transform* to, Callback callBack) {
    // With nothing to move the motion still runs its time and calls back: callers wait on it.
    engine::Vector3 start = from ? from->position() : engine::Vector3(0);
    engine::Ref<engine::Transform> fromRef(from), toRef(to);
    auto tween = engine::Tweens::Float(0, 1, 0.5f, [=](float v) {
        engine::Transform* f = fromRef.Get();
        engine::Transform* t = toRef.Get();
        // The start is fixed but the end is read anew on each update, so `from` still arrives when
        // `to` moves during the pull.
        if (f && t) f->SetPosition(SimpleMove(start, t->position() + kUp * 0.5f, v));
    });
    tween->SetEase(engine::Ease::Linear);
    if (callBack) tween->OnComplete(std::move(callBack));
}

void TarnixUtils::Throw(engine::Transform* from, engine::Transform* to, bool useZ, bool shrink, Callback done) {
    engine::Vector3 start = from ? from->position() : engine::Vector3(0);
    engine::Ref<engine::Transform> fromRef(from), toRef(to);
    // Follows `to`; once it is gone the throw lands where it was last seen.
    auto end = std::make_shared<engine::Vector3>(to ? to->position() + kUp : start);
    auto tween = engine::Tweens::Float(0, 1, 0.5f, [=](float v) {
        if (engine::Transform* t = toRef.Get()) *end = t->position() + kUp;
        engine::Transform* f = fromRef.Get();
        if (!f) return;
        f->SetPosition(useZ ? ParabolaZ(start, *end, 1.5f, v) : Parabola(start, *end, 1.5f, v));
        // Sets the scale outright rather than multiplying the old one: v = 0.25 gives 0.75
        // whatever the size was before.
        if (shrink) f->SetLocalScale(engine::Vector3(1 - v));
    });
    tween->SetEase(engine::Ease::Linear);
    if (done) tween->OnComplete(std::move(done));
}

std::shared_ptr<engine::FloatTween> TarnixUtils::ThrowBetween(engine::Transform* target, const engine::Vector3& from,
                                                              const engine::Vector3& to, Callback done,
                                                              float duration, float height, engine::Ease ease) {
    engine::Ref<engine::Transform> targetRef(target);
    auto tween = engine::Tweens::Float(0, 1, duration, [=](float v) {
        // The eased value drives both the path and the arc, so an ease changes the speed along the
        // curve but not its shape while it stays within 0..1.
        if (engine::Transform* t = targetRef.Get()) t->SetPosition(Parabola(from, to, height, v));
    });
    tween->SetEase(ease);
    if (done) tween->OnComplete(std::move(done));
    return tween;
}

// The overload for callbacks that take no argument; the template version binds its argument first
// and ends in the same ThrowBetween.
std::shared_ptr<engine::FloatTween> TarnixUtils::ThrowTargetTo(engine::Transform* target, const engine::Vector3& from,
                                                               const engine::Vector3& to, Callback callBack,
                                                               float duration, float height, engine::Ease ease) {
    return ThrowBetween(target, from, to, std::move(callBack), duration, height, ease);
}

}  // namespace Tarnix::Shared
