/*
 * Runs a lamp as one coroutine: Start caches the light, the renderer and a copy of its material,
 * then starts FlickerLight, which waits, toggles the light and passes the new state to ShowState.
 * The timing lives in the coroutine, so no per-frame update is used. Without a light nothing
 * flickers and the mesh keeps its material.
 */
#include "game/Props/FlickeringLight.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"

namespace VantorGame::Props {

void FlickeringLight::Reflect(engine::Reflector& r) {
    r.Field("minWaitTime", minWaitTime);
    r.Field("maxWaitTime", maxWaitTime);
    r.Field("materialIdx", materialIdx);
    r.Field("onMaterial", onMaterial);
    r.Field("offMaterial", offMaterial);
}

void FlickeringLight::Start() {
    light = engine::Ref<engine::Light>(gameObject()->GetComponentInChildren<engine::Light>());
    meshRenderer = engine::Ref<engine::MeshRenderer>(GetComponent<engine::MeshRenderer>());
    // A renderer draws with one material: it is slot 0 of the list.
    materials.clear();
    if (auto* r = meshRenderer.Get()) materials.push_back(r->material);
    if (meshRenderer && (materialIdx < 0 || materialIdx >= int32_t(materials.size())))
        engine::Log::Warning("FlickeringLight on '" + name() + "': materialIdx " + std::to_string(materialIdx) +
                             " is not a slot of its renderer; the lamp's mesh will not change");
    if (light) StartCoroutine(FlickerLight());
}

engine::Routine FlickeringLight::FlickerLight() {
    engine::Random& random = gameObject()->GetEngine()->random;
    for (;;) {
        co_await engine::WaitForSeconds{random.Range(minWaitTime, maxWaitTime)};
        // The light is looked up again after each wait, since it may be gone by then; the routine
        // ends in that case.
        engine::Light* l = light.Get();
        if (!l) co_return;
        l->SetEnabled(!l->enabled());
        ShowState(l->enabled());
    }
}

void FlickeringLight::ShowState(bool on) {
    // The list holds at most one entry, so only index 0 passes; without a renderer it is empty and
    // the call does nothing.
    if (materialIdx < 0 || materialIdx >= int32_t(materials.size())) return;
    materials[size_t(materialIdx)] = on ? onMaterial : offMaterial;
    if (auto* r = meshRenderer.Get()) r->material = materials[0];
}

}  // namespace VantorGame::Props
