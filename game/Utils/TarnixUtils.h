#pragma once
// Shared helpers: abbreviated big numbers, clock texts, hex colours, layer tests and
// points on straight and parabolic paths.
#include <cstdint>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Reflect.h"

namespace Tarnix::Shared {

class TarnixUtils {
public:
    static int64_t LongMin(int64_t a, int64_t b) { return a < b ? a : b; }
    static int64_t LongMax(int64_t a, int64_t b) { return a > b ? a : b; }
    /// "1234" → "1,234", "1234567" → "1,235K"; digit strings of up to 29 characters.
    static std::string Numdispose(const std::string& num);
    /// "mm:ss", or "hh:mm:ss" from an hour on; seconds round half to even; days dropped.
    static std::string FormatTime(float seconds);
    /// Whether the object's layer bit is set in the mask (read as a signed 32-bit value).
    static bool IsInLayerMask(const engine::GameObject* obj, engine::LayerMask layerMask);
    /// Opaque colour from "#RRGGBB"; empty text gives black.
    static engine::Color GetColor(const std::string& color);
    static engine::Vector3 SimpleMove(const engine::Vector3& start, const engine::Vector3& end, float t);
    /// Arc over y that peaks `height` above the straight line at t = 0.5.
    static engine::Vector3 Parabola(const engine::Vector3& start, const engine::Vector3& end, float height, float t);
    /// Arc that bulges towards -z.
    static engine::Vector3 ParabolaZ(const engine::Vector3& start, const engine::Vector3& end, float height, float t);
};

}  // namespace Tarnix::Shared
