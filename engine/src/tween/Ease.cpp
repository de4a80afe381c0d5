/*
 * Maps tween progress t to an eased value. EaseValue pins the ends to exactly 0 and 1, so the
 * curves only have to be right in between, and some leave that range on the way. The meaning of s
 * and period depends on the ease: overshoot for the Back eases, amplitude and period for Elastic,
 * number of flashes and weakening for Flash.
 */
#include "engine/tween/Ease.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;

// Four parabolas that meet at 1: at t = 1 / d the first gives 7.5625 / 7.5625 = 1 and the second
// 0.25 + 0.75 = 1. The added constants are the low points between the bounces.
float OutBounce(float t) {
    const float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// Shared shape of the elastic eases: a decaying sine of amplitude a and period p.
float ElasticWave(float x, float a, float p) {
    float s;
    // s shifts the sine so that the wave is -1 at x = 0, which lets the Elastic eases meet their
    // ends. For an amplitude under 1 there is no arcsine of 1 / a, so it is raised to 1, where the
    // shift is p / 4.
    if (a < 1) {
        a = 1;
        s = p / 4;
    } else {
        s = p / (2 * kPi) * std::asin(1 / a);
    }
    return a * std::sin((x - s) * 2 * kPi / p);
}

float InOutQuad(float t) { return t < 0.5f ? 2 * t * t : 1 - (-2 * t + 2) * (-2 * t + 2) / 2; }

// Flashes: the value rises to 1 `count` times, falling back between rises. Later
// rises start higher the more `weaken` (0..1) is.
float FlashShape(Ease ease, float t, float countParam, float weaken) {
    int count = std::max(1, int(std::lround(std::fabs(countParam))));
    weaken = std::clamp(weaken, 0.0f, 1.0f);
    // With 4 flashes, weaken 0.5 and t = 0.625, scaled is 2.5, so k = 2 and u = 0.5. The floor is
    // 0.5 * 2 / 4 = 0.25, and plain Flash returns 0.25 + 0.75 * 0.5 = 0.625.
    float scaled = t * float(count);
    int k = std::min(int(scaled), count - 1);
    float u = scaled - float(k);
    float shaped = u;
    switch (ease) {
        case Ease::InFlash: shaped = u * u; break;
        case Ease::OutFlash: shaped = 1 - (1 - u) * (1 - u); break;
        case Ease::InOutFlash: shaped = InOutQuad(u); break;
        default: break;
    }
    float floor = weaken * float(k) / float(count);
    return floor + (1 - floor) * shaped;
}

}  // namespace

float EaseValue(Ease ease, float t, float s, float period) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InSine: return 1 - std::cos(t * kPi / 2);
        case Ease::OutSine: return std::sin(t * kPi / 2);
        case Ease::InOutSine: return -(std::cos(kPi * t) - 1) / 2;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
        case Ease::InOutQuad: return InOutQuad(t);
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: {
            float u = 1 - t;
            return 1 - u * u * u;
        }
        case Ease::InOutCubic: {
            if (t < 0.5f) return 4 * t * t * t;
            float u = -2 * t + 2;
            return 1 - u * u * u / 2;
        }
        // Dips below 0 first: s = 2 at t = 0.5 gives 0.375 - 0.5 = -0.125.
        case Ease::InBack: return (s + 1) * t * t * t - s * t * t;
        case Ease::OutBack: {
            float u = t - 1;
            return 1 + (s + 1) * u * u * u + s * u * u;
        }
        case Ease::InOutBack: {
            // Each half is drawn at half height, which would halve the overshoot; the larger
            // factor makes up for it.
            float c = s * 1.525f;
            if (t < 0.5f) {
                float u = 2 * t;
                return u * u * ((c + 1) * u - c) / 2;
            }
            float u = 2 * t - 2;
            return (u * u * ((c + 1) * u + c) + 2) / 2;
        }
        case Ease::InElastic: {
            float p = period > 0 ? period : 0.3f;
            return -std::pow(2.0f, 10 * (t - 1)) * ElasticWave(t - 1, s, p);
        }
        case Ease::OutElastic: {
            float p = period > 0 ? period : 0.3f;
            return std::pow(2.0f, -10 * t) * ElasticWave(t, s, p) + 1;
        }
        case Ease::InOutElastic: {
            float p = period > 0 ? period : 0.45f;
            float u = 2 * t - 1;
            if (u < 0) return -0.5f * std::pow(2.0f, 10 * u) * ElasticWave(u, s, p);
            return 0.5f * std::pow(2.0f, -10 * u) * ElasticWave(u, s, p) + 1;
        }
        case Ease::InBounce: return 1 - OutBounce(1 - t);
        case Ease::OutBounce: return OutBounce(t);
        case Ease::InOutBounce: return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
        case Ease::Flash:
        case Ease::InFlash:
        case Ease::OutFlash:
        case Ease::InOutFlash: return FlashShape(ease, t, s, period);
    }
    return t;
}

}  // namespace engine
