/*
 * Exposes a rectangle's position and size to a Reflector by name.
 */
#include "engine/ui/Rect.h"

#include "engine/core/Reflect.h"

namespace engine {

void Rect::Reflect(Reflector& r) {
    r.Field("x", x);
    r.Field("y", y);
    r.Field("width", width);
    r.Field("height", height);
}

}  // namespace engine
