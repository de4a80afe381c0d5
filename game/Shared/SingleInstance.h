#pragma once
// The game's one rule for single instances. Each manager publishes itself here from its
// Awake and its static Instance() reads from here; the slot holds a weak reference, so a
// destroyed instance (an unloaded level's) reads as null instead of dangling.
#include "engine/core/Ref.h"

namespace Tarnix::Shared {

template <class T>
class SingleInstance {
public:
    /// The published instance, or null when none is alive.
    static T* Get() { return Slot().Get(); }

    /// A scene's own manager: the newest replaces the one before (a reloaded level's game
    /// flow takes over from the old one still being torn down).
    static void Publish(T* self) { Slot() = engine::Ref<T>(self); }

    /// A persistent manager: the first live one stays in charge. Returns false for a later
    /// copy (one that arrives with another scene), which should then remove itself.
    static bool Claim(T* self) {
        T* current = Get();
        if (current && current != self) return false;
        Publish(self);
        return true;
    }

private:
    static engine::Ref<T>& Slot() {
        static engine::Ref<T> slot;
        return slot;
    }
};

}  // namespace Tarnix::Shared
