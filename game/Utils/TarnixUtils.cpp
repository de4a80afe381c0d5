#include "Utils/TarnixUtils.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Log.h"

namespace Tarnix::Shared {
namespace {

const char* const kSuffixes[] = {"K", "M", "B", "T", "aa", "ab", "ac", "ad"};

std::string WithThousandsComma(const std::string& digits) {
    if (digits.size() <= 3) return digits;
    return digits.substr(0, digits.size() - 3) + "," + digits.substr(digits.size() - 3);
}

std::string TwoDigits(int64_t v) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "%02lld", static_cast<long long>(v));
    return buf;
}

}  // namespace

std::string TarnixUtils::Numdispose(const std::string& num) {
    const size_t n = num.size();
    if (n < 4) return num;
    if (n < 7) return WithThousandsComma(num);
    size_t k = (n - 6) / 3;
    if (k >= std::size(kSuffixes)) {
        // Past the suffix table: show the number as it is rather than reading past the end.
        return num;
    }
    size_t prefixLen = (n - 6) % 3 + 3;
    std::string prefix = num.substr(0, prefixLen);
    if (num[prefixLen] >= '5') prefix = std::to_string(std::stoll(prefix) + 1);
    return WithThousandsComma(prefix) + kSuffixes[k];
}

std::string TarnixUtils::FormatTime(float seconds) {
    int64_t s = static_cast<int64_t>(std::nearbyint(double(seconds)));
    int64_t hours = (s / 3600) % 24;
    int64_t minutes = (s / 60) % 60;
    int64_t secs = s % 60;
    if (hours > 0) return TwoDigits(hours) + ":" + TwoDigits(minutes) + ":" + TwoDigits(secs);
    if (minutes > 0) return TwoDigits(minutes) + ":" + TwoDigits(secs);
    return "00:" + TwoDigits(secs);
}

bool TarnixUtils::IsInLayerMask(const engine::GameObject* obj, engine::LayerMask layerMask) {
    if (!obj) return false;
    int32_t bit = int32_t(uint32_t(1) << obj->layer());
    return (bit & layerMask.value) > 0;
}

engine::Color TarnixUtils::GetColor(const std::string& color) {
    if (color.empty()) return engine::Color::Black();
    std::string hex = color.substr(1);
    uint64_t v = 0;
    try {
        size_t used = 0;
        v = std::stoull(hex, &used, 16);
        if (used != hex.size()) throw std::invalid_argument("trailing characters");
    } catch (const std::exception&) {
        engine::Log::Error("GetColor: '" + color + "' is not a hex colour");
        return engine::Color::Black();
    }
    return {float((v >> 16) & 0xFF) / 255.0f, float((v >> 8) & 0xFF) / 255.0f, float(v & 0xFF) / 255.0f, 1.0f};
}

engine::Vector3 TarnixUtils::SimpleMove(const engine::Vector3& start, const engine::Vector3& end, float t) {
    return start + (end - start) * engine::math::Clamp01(t);
}

engine::Vector3 TarnixUtils::Parabola(const engine::Vector3& start, const engine::Vector3& end, float height, float t) {
    engine::Vector3 p = SimpleMove(start, end, t);
    p.y = engine::math::Lerp(start.y, end.y, t) + 4 * (height * t - height * t * t);
    return p;
}

engine::Vector3 TarnixUtils::ParabolaZ(const engine::Vector3& start, const engine::Vector3& end, float height,
                                       float t) {
    engine::Vector3 p = SimpleMove(start, end, t);
    p.z = engine::math::Lerp(start.z, end.z, t) - 4 * (height * t - height * t * t);
    return p;
}

}  // namespace Tarnix::Shared
