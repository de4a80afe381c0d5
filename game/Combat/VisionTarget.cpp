/*
 * Keeps a registry of raw pointers to awake targets: Awake adds the object once, and OnDestroy or
 * the destructor, whichever comes first, takes it out.
 */
#include "game/Combat/VisionTarget.h"

#include <algorithm>

#include "engine/core/Reflect.h"

namespace VantorGame::Combat {

std::vector<VisionTarget*>& VisionTarget::target_list() {
    static std::vector<VisionTarget*> list;
    return list;
}

const std::vector<VisionTarget*>& VisionTarget::GetAll() { return target_list(); }

VisionTarget::~VisionTarget() { Unregister(); }

void VisionTarget::Reflect(engine::Reflector& r) { r.Field("visible", visible); }

void VisionTarget::Awake() {
    if (registered) return;
    target_list().push_back(this);
    registered = true;
}

void VisionTarget::OnDestroy() { Unregister(); }

void VisionTarget::Unregister() {
    if (!registered) return;
    // Shifts later entries down, so destroying a target while looping over GetAll() invalidates
    // that loop.
    std::erase(target_list(), this);
    registered = false;
}

}  // namespace VantorGame::Combat
