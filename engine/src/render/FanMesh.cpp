/*
 * Turns the component's angle, radius, segment count and colours into a flat fan mesh on the same
 * object's MeshRenderer.
 */
#include "engine/render/FanMesh.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

void FanMesh::Reflect(Reflector& r) {
    r.Field("angle", angle);
    r.Field("radius", radius);
    r.Field("segments", segments);
    r.Field("centerColor", centerColor);
    r.Field("edgeColor", edgeColor);
    r.Method("Rebuild", &FanMesh::Rebuild);
}

// Changed fields show only after this runs. It adds a MeshRenderer when the object has none.
void FanMesh::Rebuild() {
    auto* renderer = GetComponent<MeshRenderer>();
    if (!renderer) renderer = gameObject()->AddComponent<MeshRenderer>();
    BuildFan(renderer->EditableMesh(), angle, radius, segments, centerColor, edgeColor);
}

}  // namespace engine
