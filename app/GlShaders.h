#pragma once
// GLSL sources of the renderer's passes (the dialect line is added by GlProgram).

namespace vantor::shaders {

// Meshes: one directional light with a wrapped (soft) falloff, up to eight point lights
// (lamps) fading out smoothly at their range, a sky/ground ambient and linear distance fog.
// Both stages get the variant's defines: UNLIT, FOG, LAMPS (0 to 8), VERTEX_LIGHT for
// meshes whose normal does not vary across a triangle (TWO_SIDED adding the light of the
// back face), FLAT_SHADE for meshes whose colour does not vary across a triangle either,
// and ADDITIVE for additive blending.
// Unlit and vertex-lit meshes get their whole colour (material, vertex colour, sun, ambient
// and emission) worked out once per vertex: every term is the same at the three corners
// but the vertex colour, so interpolating the sum gives what each fragment would find. A
// software rasteriser pays for every component interpolated and every operation per
// fragment; with FLAT_SHADE nothing is interpolated but the fog's distance.
inline constexpr const char* LitVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
uniform mat4 uModel;
uniform mat3 uNormalMat;
#define VERTEX_SHADE (UNLIT || VERTEX_LIGHT)
#if FLAT_SHADE
#define SHADE_OUT flat out
#else
#define SHADE_OUT out
#endif
#if VERTEX_SHADE
uniform vec4 uColor;
uniform vec3 uEmission;
SHADE_OUT vec4 vShade;
#if TWO_SIDED
SHADE_OUT vec3 vShadeBack;
#endif
#else
out vec3 vNormal;
out vec4 vColor;
#endif
#if VERTEX_LIGHT
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uGround;
vec3 SunAndSky(vec3 n) {
    vec3 ambient = mix(uGround, uAmbient, n.y * 0.5 + 0.5);
    float wrap = clamp((dot(n, -uLightDir) + 0.3) / 1.3, 0.0, 1.0);
    return ambient + uLightColor * wrap;
}
#endif
#if LAMPS > 0
out vec3 vWorld;
#elif FOG
uniform vec3 uEye;
out vec3 vFromEye;
#endif
void main() {
    vec4 world = uModel * vec4(aPos, 1.0);
#if LAMPS > 0
    vWorld = world.xyz;
#elif FOG
    vFromEye = world.xyz - uEye;
#endif
#if VERTEX_SHADE
    vec4 base = uColor * aColor;
#if UNLIT
    vShade = vec4(base.rgb + uEmission, base.a);
#else
    vec3 n = normalize(uNormalMat * aNormal);
    vShade = vec4(base.rgb * SunAndSky(n) + uEmission, base.a);
#if TWO_SIDED
    vShadeBack = base.rgb * SunAndSky(-n) + uEmission;
#endif
#endif
#else
    vNormal = uNormalMat * aNormal;
    vColor = aColor;
#endif
    gl_Position = uViewProj * world;
}
)";

inline constexpr const char* LitFragment = R"(
#define VERTEX_SHADE (UNLIT || VERTEX_LIGHT)
#if FLAT_SHADE
#define SHADE_IN flat in
#else
#define SHADE_IN in
#endif
#if VERTEX_SHADE
SHADE_IN vec4 vShade;
#if TWO_SIDED
SHADE_IN vec3 vShadeBack;
#endif
#else
in vec3 vNormal;
in vec4 vColor;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uGround;
#endif
#if LAMPS > 0
in vec3 vWorld;
uniform vec3 uEye;
uniform vec3 uPointPos[LAMPS];
uniform vec3 uPointColor[LAMPS];  // colour times intensity
uniform float uPointRange[LAMPS];
#elif FOG
in vec3 vFromEye;
#endif
uniform vec3 uFogColor;
uniform vec2 uFog;  // the fog's share is clamp(distance * x + y)
out vec4 fragColor;
void main() {
#if VERTEX_SHADE
#if TWO_SIDED
    vec3 c = gl_FrontFacing ? vShade.rgb : vShadeBack;
#else
    vec3 c = vShade.rgb;
#endif
    float alpha = vShade.a;
#else
    vec4 base = uColor * vColor;
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 ambient = mix(uGround, uAmbient, n.y * 0.5 + 0.5);
    float wrap = clamp((dot(n, -uLightDir) + 0.3) / 1.3, 0.0, 1.0);
    vec3 lamps = vec3(0.0);
#if LAMPS > 0
    for (int i = 0; i < LAMPS; ++i) {
        vec3 toLight = uPointPos[i] - vWorld;
        float d = length(toLight);
        float fade = clamp(1.0 - d / uPointRange[i], 0.0, 1.0);
        float facing = clamp((dot(n, toLight / max(d, 0.0001)) + 0.2) / 1.2, 0.0, 1.0);
        lamps += uPointColor[i] * facing * fade * fade;
    }
#endif
    vec3 c = base.rgb * (ambient + uLightColor * wrap + lamps) + uEmission;
    float alpha = base.a;
#endif
#if FOG
#if LAMPS > 0
    float f = clamp(length(vWorld - uEye) * uFog.x + uFog.y, 0.0, 1.0);
#else
    float f = clamp(length(vFromEye) * uFog.x + uFog.y, 0.0, 1.0);
#endif
    c = mix(c, uFogColor, f);
#endif
#if ADDITIVE
    fragColor = vec4(c * alpha, 1.0);
#else
    fragColor = vec4(c, alpha);
#endif
}
)";

// Full-screen vertical gradient behind the scene, on the far plane: drawn after the
// opaque objects with the depth test, it fills only what they left uncovered.
inline constexpr const char* SkyVertex = R"(
out float vHeight;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vHeight = p.y * 0.5;
    gl_Position = vec4(p * 2.0 - 1.0, 1.0, 1.0);
}
)";

inline constexpr const char* SkyFragment = R"(
in float vHeight;
uniform vec3 uTop;
uniform vec3 uHorizon;
out vec4 fragColor;
void main() {
    fragColor = vec4(mix(uHorizon, uTop, smoothstep(0.0, 1.0, vHeight)), 1.0);
}
)";

// Blob shadows: dark discs with a soft edge, lying on receivers.
inline constexpr const char* BlobVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aLocal;     // metres from the centre, along X and Z
layout(location = 2) in vec3 aShape;     // half extents X and Z, strength
uniform mat4 uViewProj;
out vec2 vLocal;
out vec3 vShape;
void main() {
    vLocal = aLocal;
    vShape = aShape;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

inline constexpr const char* BlobFragment = R"(
in vec2 vLocal;
in vec3 vShape;
out vec4 fragColor;
void main() {
    // Signed distance to a rounded rectangle; the soft edge has a size in metres so
    // long walls get a thin contact shadow rather than a huge smear.
    vec2 ext = vShape.xy;
    float round = min(ext.x, ext.y);
    vec2 q = abs(vLocal) - ext + round;
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - round;
    float soft = 0.15 + 0.35 * round;
    float a = vShape.z * (1.0 - smoothstep(-soft, soft * 0.6, d));
    fragColor = vec4(0.05, 0.06, 0.1, a);
}
)";

// Particles: camera-facing round sprites that fade out near the surface behind them.
inline constexpr const char* ParticleVertex = R"(
layout(location = 0) in vec3 aCentre;
layout(location = 1) in vec2 aCorner;
layout(location = 2) in float aSize;
layout(location = 3) in vec4 aColor;
uniform mat4 uViewProj;
uniform vec3 uCamRight;
uniform vec3 uCamUp;
out vec2 vCorner;
out vec4 vColor;
out float vSoftRange;
void main() {
    vCorner = aCorner;
    vColor = aColor;
    // A sprite stands for a round puff: it fades over its radius in front of a surface.
    vSoftRange = max(aSize * 0.5, 0.05);
    vec3 p = aCentre + (uCamRight * aCorner.x + uCamUp * aCorner.y) * (aSize * 0.5);
    gl_Position = uViewProj * vec4(p, 1.0);
}
)";

inline constexpr const char* ParticleFragment = R"(
in vec2 vCorner;
in vec4 vColor;
in float vSoftRange;
uniform int uAdditive;
uniform highp sampler2D uSceneDepth;
uniform mat4 uInvProj;
uniform vec2 uViewport;
out vec4 fragColor;
// Distance along the view axis of a window-space depth at this fragment.
float ViewDistance(float depth) {
    vec4 ndc = vec4(gl_FragCoord.xy / uViewport * 2.0 - 1.0, depth * 2.0 - 1.0, 1.0);
    vec4 eye = uInvProj * ndc;
    return eye.z / eye.w;
}
void main() {
    float sceneDepth = texelFetch(uSceneDepth, ivec2(gl_FragCoord.xy), 0).r;
    float gap = abs(ViewDistance(sceneDepth) - ViewDistance(gl_FragCoord.z));
    float soft = smoothstep(0.0, 1.0, gap / vSoftRange);
    float a = vColor.a * soft * (1.0 - smoothstep(0.4, 1.0, length(vCorner)));
    // Additive sprites leave the alpha alone, so a texture camera's background keeps its own.
    fragColor = uAdditive == 1 ? vec4(vColor.rgb * a, 0.0) : vec4(vColor.rgb, a);
}
)";

// Screen-space UI: textured, tinted triangles in pixels (origin bottom-left, y up).
inline constexpr const char* UiVertex = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

inline constexpr const char* UiFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    fragColor = texture(uTexture, vUv) * vColor;
}
)";

}  // namespace vantor::shaders
