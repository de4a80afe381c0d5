#pragma once
// The services' single objects: the published one, else one already in the scene, else
// a new persistent object of the given name carrying the component.
#include "game/Shared/SingleInstance.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace VantorGame::Services {

template <class T>
T* FindOrCreatePersistent(const char* objectName) {
    using Instances = Tarnix::Shared::SingleInstance<T>;
    if (T* t = Instances::Get()) return t;
    engine::Engine* eng = engine::Engine::Current();
    if (!eng) return nullptr;
    if (auto* found = eng->FindObjectOfType<T>()) {
        Instances::Claim(found);
        return found;
    }
    auto* go = eng->CreateGameObject(objectName);
    eng->MarkPersistent(go);
    return go->AddComponent<T>();  // its Awake claims the slot
}

}  // namespace VantorGame::Services
