/*
 * Lists a listener with the engine's audio system while it is enabled and takes it off again when
 * disabled; with no owning object, engine or audio system, both do nothing.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {
namespace {
AudioSystem* SystemOf(const Component& c) {
    Engine* e = c.gameObject() ? c.gameObject()->GetEngine() : nullptr;
    return e ? e->GetSubsystem<AudioSystem>() : nullptr;
}
}  // namespace

void AudioListener::OnEnable() {
    if (AudioSystem* s = SystemOf(*this)) s->Register(this);
}

void AudioListener::OnDisable() {
    if (AudioSystem* s = SystemOf(*this)) s->Unregister(this);
}

}  // namespace engine
