/*
 * Hands the four pointer event fields to a Reflector, each under its own name.
 */
#include "engine/ui/EventTrigger.h"

namespace engine {

void EventTrigger::Reflect(Reflector& r) {
    r.Field("onPointerDown", onPointerDown);
    r.Field("onPointerUp", onPointerUp);
    r.Field("onPointerClick", onPointerClick);
    r.Field("onDrag", onDrag);
}

}  // namespace engine
