#pragma once
// How a mesh is shaded: colour, glow, transparency and draw order.
#include <cstdint>

#include "engine/core/Math.h"
#include "engine/core/Reflect.h"

namespace engine {

struct Material {
    /// Opaque objects draw in queue 2000, transparent ones from 3000 (lower first).
    static constexpr int32_t OpaqueQueue = 2000;
    static constexpr int32_t TransparentQueue = 3000;

    Color color = Color::White();
    /// Added after lighting (lamps, muzzle flashes).
    Color emission = Color::Black();
    /// Blended with color.a, drawn after the opaque objects, back to front.
    bool transparent = false;
    /// Ignores the light (flat colour).
    bool unlit = false;
    /// Additive blending (glows); implies transparent.
    bool additive = false;
    /// Draw order; 0 picks the default queue from the transparent flag.
    int32_t renderQueue = 0;

    /// The queue this material actually draws in.
    int32_t Queue() const { return renderQueue != 0 ? renderQueue : (IsTransparent() ? TransparentQueue : OpaqueQueue); }
    bool IsTransparent() const { return transparent || additive; }
    void Reflect(Reflector& r);
};

}  // namespace engine
