/*
 * Lists the material's colour, blending and queue fields for reflection, under their member names.
 */
#include "engine/render/Material.h"

namespace engine {

void Material::Reflect(Reflector& r) {
    r.Field("color", color);
    r.Field("emission", emission);
    r.Field("transparent", transparent);
    r.Field("unlit", unlit);
    r.Field("additive", additive);
    r.Field("renderQueue", renderQueue);
}

}  // namespace engine
