#include "engine/render/gl/gl_shaders.h"

namespace engine::gl::shaders {

// What both stages of the scene program share: the fog's fall-off, chosen when the program is
// built (a software rasteriser runs both sides of every branch, so a branch on a uniform would
// pay for all three). Per pixel for large models, per vertex for small ones (FOG_VERTEX).
const char* const kSceneCommon = R"(
#ifdef FOG
uniform vec3 uFogParams; // density, start, end
float fogVisibility(vec3 eye) {
#if defined(FOG_EXP2)
  float f = exp(-(uFogParams.x * uFogParams.x) * dot(eye, eye));
#elif defined(FOG_EXP)
  float f = exp(-uFogParams.x * length(eye));
#else
  float f = (uFogParams.z - length(eye)) / max(uFogParams.z - uFogParams.y, 0.001);
#endif
  return clamp(f, 0.0, 1.0);
}
#endif
)";

// The sun and ambient light are worked out per vertex and only colours are interpolated: on a
// software rasteriser every varying and every per-pixel instruction costs, and the game's
// flat-shaded low-poly models look the same either way. Fog stays per pixel (large floor
// triangles span its whole range), and so do the shadow-map lookup and point and spot lights
// (a lamp's pool of light falls inside triangles); a draw that no such light reaches does
// without them (LOCAL_LIGHTS off).
const char* const kSceneVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in mat4 aModel;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform float uTime;
uniform vec2 uWind;      // strength (metres at 1 m of height), speed
uniform vec4 uColor;
uniform vec3 uCameraPos;
uniform vec3 uSunDir;    // the way the light travels
uniform vec3 uSunColor;  // colour times intensity; black without a sun
uniform vec3 uAmbient;
out vec4 vColor;  // material colour times vertex colour, lit for the front face
#if defined(TEXTURED) || defined(CUTOUT)
out vec2 vUv;
#endif
#if (defined(FOG) && !defined(FOG_VERTEX)) || defined(SKY)
out vec3 vEye;    // from the camera to the point
#endif
#ifdef FOG_VERTEX
out float vFog;   // how much of the colour shows through the fog
#endif
#if defined(LIT) && defined(TWO_SIDED)
out vec3 vBack;   // the lit colour of the back face
#endif
#if defined(LIT) && defined(LOCAL_LIGHTS)
out vec3 vAlbedo; // unlit, for the point and spot lights added per pixel
out vec3 vWorld;
out vec3 vNormal;
#endif
#if defined(LIT) && defined(SHADOWS)
out vec3 vSun;    // the sun's share of the front face's light (the back's in vSunBack)
out vec4 vShadow; // shadow-map coordinates, depth bias
#ifdef TWO_SIDED
out vec3 vSunBack;
#endif
#endif

void main() {
  vec4 world = aModel * vec4(aPos, 1.0);
#ifdef WIND
  float sway = clamp(aPos.y, 0.0, 1.5) * uWind.x;
  float phase = uTime * uWind.y + world.x * 0.7 + world.z * 0.45;
  world.x += sin(phase) * sway;
  world.z += cos(phase * 0.83) * sway * 0.5;
#endif
  vec4 albedo = uColor * aColor;
  vColor = albedo;
#if defined(TEXTURED) || defined(CUTOUT)
  vUv = aUv;
#endif
#if (defined(FOG) && !defined(FOG_VERTEX)) || defined(SKY)
  vEye = world.xyz - uCameraPos;
#endif
#ifdef FOG_VERTEX
  vFog = fogVisibility(world.xyz - uCameraPos);
#endif
#ifdef LIT
  vec3 n = normalize(mat3(aModel) * aNormal);
  float ndl = dot(n, -uSunDir);
  vec3 front = uAmbient, back = uAmbient;
#ifdef LOCAL_LIGHTS
  vAlbedo = albedo.rgb;
  vWorld = world.xyz;
  vNormal = n;
#endif
  vec3 sunFront = uSunColor * max(ndl, 0.0), sunBack = uSunColor * max(-ndl, 0.0);
#ifdef SHADOWS
  vSun = albedo.rgb * sunFront;
  vec4 s = uLightViewProj * world;
  vShadow = vec4(s.xyz / s.w * 0.5 + 0.5, mix(0.004, 0.001, abs(ndl)));
#ifdef TWO_SIDED
  vSunBack = albedo.rgb * sunBack;
#endif
#else
  front += sunFront;
  back += sunBack;
#endif
  vColor.rgb = albedo.rgb * front;
#ifdef TWO_SIDED
  vBack = albedo.rgb * back;
#endif
#endif
  gl_Position = uViewProj * world;
}
)";

const char* const kSceneFragment = R"(
in vec4 vColor;
#if defined(TEXTURED) || defined(CUTOUT)
in vec2 vUv;
#endif
#if (defined(FOG) && !defined(FOG_VERTEX)) || defined(SKY)
in vec3 vEye;
#endif
#ifdef FOG_VERTEX
in float vFog;
#endif
#if defined(LIT) && defined(TWO_SIDED)
in vec3 vBack;
#endif
#if defined(LIT) && defined(LOCAL_LIGHTS)
in vec3 vAlbedo;
in vec3 vWorld;
in vec3 vNormal;
uniform int uLightCount;      // point and spot lights of this draw, at most 4
uniform vec4 uLightPos[4];    // position, range
uniform vec4 uLightColor[4];  // colour times intensity, cosine of the outer cone (-2: a point light)
uniform vec4 uLightDir[4];    // the way a spot light shines, cosine of the inner cone

// Light of the point and spot lights on a surface with normal n.
vec3 localLight(vec3 world, vec3 n) {
  vec3 sum = vec3(0.0);
  for (int i = 0; i < uLightCount; ++i) {
    vec3 d = uLightPos[i].xyz - world;
    float dist = length(d);
    vec3 l = d / max(dist, 1e-4);
    float fall = clamp(1.0 - dist * dist / max(uLightPos[i].w * uLightPos[i].w, 1e-4), 0.0, 1.0);
    fall *= fall;
    if (uLightColor[i].w > -1.5)
      fall *= smoothstep(uLightColor[i].w, uLightDir[i].w, dot(-l, uLightDir[i].xyz));
    sum += uLightColor[i].rgb * (fall * max(dot(n, l), 0.0));
  }
  return sum;
}
#endif
#if defined(LIT) && defined(SHADOWS)
in vec3 vSun;
in vec4 vShadow;
#ifdef TWO_SIDED
in vec3 vSunBack;
#endif
#endif
out vec4 fragColor;
uniform vec4 uColor;
uniform sampler2D uMainTex;
uniform float uCutoff;
uniform vec3 uFogColor;
uniform sampler2DShadow uShadowMap;
uniform float uShadowTexel;
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform vec3 uSkyBottom;

vec3 skyAt(float up) {
  return up >= 0.0 ? mix(uSkyHorizon, uSkyTop, up) : mix(uSkyHorizon, uSkyBottom, -up);
}

#if defined(LIT) && defined(SHADOWS)
// Each lookup compares the four nearest texels and blends them; soft edges average nine.
float sunVisibility() {
  vec3 p = vec3(vShadow.xy, vShadow.z - vShadow.w);
#ifdef SOFT_SHADOWS
  vec2 o = vec2(0.5 * uShadowTexel, -0.5 * uShadowTexel);
  float lit = 0.25 * (texture(uShadowMap, vec3(p.xy + o.xx, p.z)) + texture(uShadowMap, vec3(p.xy + o.xy, p.z)) +
                      texture(uShadowMap, vec3(p.xy + o.yx, p.z)) + texture(uShadowMap, vec3(p.xy + o.yy, p.z)));
#else
  float lit = texture(uShadowMap, p);
#endif
  // Beyond the map's far side nothing is in shadow.
  return vShadow.z >= 1.0 ? 1.0 : lit;
}
#endif

void main() {
#ifdef SHADOW_PASS
#ifdef CUTOUT
  if ((vColor.a * texture(uMainTex, vUv).a) < uCutoff) discard;
#endif
  fragColor = vec4(1.0);
#else
#ifdef SKY
  fragColor = vec4(skyAt(normalize(vEye).y), 1.0);
#else
  vec4 c = vColor;
#if defined(LIT) && defined(TWO_SIDED)
  if (!gl_FrontFacing) c.rgb = vBack;
#endif
#if defined(LIT) && defined(SHADOWS)
#ifdef TWO_SIDED
  c.rgb += (gl_FrontFacing ? vSun : vSunBack) * sunVisibility();
#else
  c.rgb += vSun * sunVisibility();
#endif
#endif
#if defined(LIT) && defined(LOCAL_LIGHTS)
  vec3 n = normalize(vNormal);
#ifdef TWO_SIDED
  if (!gl_FrontFacing) n = -n;
#endif
  c.rgb += vAlbedo * localLight(vWorld, n);
#endif
#ifdef TEXTURED
  c *= texture(uMainTex, vUv);
#endif
#ifdef CUTOUT
  if (c.a < uCutoff) discard;
#endif
#ifdef FOG
#ifdef FOG_VERTEX
  c.rgb = mix(uFogColor, c.rgb, vFog);
#else
  c.rgb = mix(uFogColor, c.rgb, fogVisibility(vEye));
#endif
#endif
  fragColor = c;
#endif
#endif
}
)";

// The sky behind everything: a grid over the screen at the far plane whose corners take the
// gradient's colour in their view direction (its `up` bent by a power of 0.7); pixels between
// blend linearly, which on this fine a grid is within a step of the exact colour.
const char* const kSkyVertex = R"(
uniform int uColumns;
uniform float uRowY[33];  // kSkyMaxRows + 1
uniform float uSkyCurve;
uniform mat4 uInverseViewProj;
uniform vec3 uCameraPos;
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform vec3 uSkyBottom;
out vec3 vColor;
void main() {
  const ivec2 corners[6] = ivec2[6](ivec2(0, 0), ivec2(1, 0), ivec2(1, 1), ivec2(0, 0), ivec2(1, 1), ivec2(0, 1));
  int cell = gl_VertexID / 6;
  ivec2 at = ivec2(cell % uColumns, cell / uColumns) + corners[gl_VertexID % 6];
  vec2 p = vec2(float(at.x) / float(uColumns) * 2.0 - 1.0, uRowY[at.y]);
  vec4 far = uInverseViewProj * vec4(p, 1.0, 1.0);
  float up = normalize(far.xyz / far.w - uCameraPos).y;
  vColor = mix(uSkyHorizon, up >= 0.0 ? uSkyTop : uSkyBottom, pow(abs(up), uSkyCurve));
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* const kImpostorCaptureVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uCapture;
uniform vec4 uColor;
out vec4 vColor;
out vec3 vNormal;
out vec2 vUv;
void main() {
  vColor = uColor * aColor;
  vNormal = aNormal;
  vUv = aUv;
  gl_Position = uCapture * vec4(aPos, 1.0);
}
)";

const char* const kImpostorCaptureFragment = R"(
in vec4 vColor;
in vec3 vNormal;
in vec2 vUv;
uniform sampler2D uMainTex;
layout(location = 0) out vec4 albedo;
layout(location = 1) out vec4 normal;
void main() {
  albedo = vec4((vColor * texture(uMainTex, vUv)).rgb, 1.0);
  float len = length(vNormal);
  normal = vec4((len > 1e-6 ? vNormal / len : vec3(0.0, 1.0, 0.0)) * 0.5 + 0.5, 1.0);
}
)";

// The quad turns about the copy's up axis towards the camera; all four corners pick the same
// picture, the one taken nearest to the camera's direction round that axis (picture k was taken
// from (cos, 0, sin) of k turns of 2 pi / uViews, its right side along (sin, 0, -cos)).
const char* const kImpostorVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 4) in mat4 aModel;
uniform mat4 uViewProj;
uniform vec3 uCameraPos;
uniform vec3 uCentre;    // of the mesh's bounds (local)
uniform vec2 uHalfSize;  // of the pictures (local): across, up
uniform int uViews;
uniform vec3 uFogParams; // density, start, end
out vec3 vUv;            // picture coordinates and layer
#ifdef FOG
out float vFog;          // how much of the surface shows through the fog
#endif
flat out mat3 vBasis;    // the copy's axes, for its pictured normals
void main() {
  mat3 basis = mat3(aModel);
  vec3 centre = (aModel * vec4(uCentre, 1.0)).xyz;
  vec3 local = inverse(basis) * (uCameraPos - centre);
  vec2 flat2 = local.xz;
  if (dot(flat2, flat2) < 1e-8) flat2 = vec2(1.0, 0.0);
  flat2 = normalize(flat2);
  const float kTurn = 6.28318531;
  float turns = atan(flat2.y, flat2.x) / kTurn * float(uViews);
  int view = int(floor(turns + 0.5));
  view = (view % uViews + uViews) % uViews;
  vec3 right = vec3(flat2.y, 0.0, -flat2.x);
  vec3 corner = uCentre + right * (aPos.x * uHalfSize.x) + vec3(0.0, aPos.y * uHalfSize.y, 0.0);
  vec4 world = aModel * vec4(corner, 1.0);
  vUv = vec3(aPos.xy * 0.5 + 0.5, float(view));
#ifdef FOG
  // Per corner: across a quad this small the fog's fall-off is as good as straight.
  vec3 eye = world.xyz - uCameraPos;
#if defined(FOG_EXP2)
  float f = exp(-(uFogParams.x * uFogParams.x) * dot(eye, eye));
#elif defined(FOG_EXP)
  float f = exp(-uFogParams.x * length(eye));
#else
  float f = (uFogParams.z - length(eye)) / max(uFogParams.z - uFogParams.y, 0.001);
#endif
  vFog = clamp(f, 0.0, 1.0);
#endif
  vBasis = basis;
  gl_Position = uViewProj * world;
}
)";

// Lit as the scene program lights a surface (ambient plus the sun on the normal, no shadows),
// then fogged the same way.
const char* const kImpostorFragment = R"(
in vec3 vUv;
#ifdef FOG
in float vFog;
#endif
flat in mat3 vBasis;
out vec4 fragColor;
uniform sampler2DArray uAlbedo;
uniform sampler2DArray uNormal;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform vec3 uFogColor;
void main() {
  vec4 albedo = texture(uAlbedo, vUv);
  if (albedo.a < 0.5) discard;
  vec3 n = normalize(vBasis * (texture(uNormal, vUv).xyz * 2.0 - 1.0));
  vec3 c = albedo.rgb * (uAmbient + uSunColor * max(dot(n, -uSunDir), 0.0));
#ifdef FOG
  c = mix(uFogColor, c, vFog);
#endif
  fragColor = vec4(c, 1.0);
}
)";

const char* const kColorFragment = R"(
in vec3 vColor;
out vec4 fragColor;
void main() { fragColor = vec4(vColor, 1.0); }
)";

const char* const kFullscreenVertex = R"(
out vec2 vNdc;
void main() {
  vec2 p = vec2(float((gl_VertexID & 1) << 2) - 1.0, float((gl_VertexID & 2) << 1) - 1.0);
  vNdc = p;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* const kPostFragment = R"(
in vec2 vNdc;
out vec4 fragColor;
uniform sampler2D uScene;
uniform sampler3D uLut;
uniform vec4 uRect;      // the camera's rectangle in the scene texture (uv: x, y, width, height)
uniform float uLutSize;
uniform float uNoise;    // grain amount
uniform float uVignette; // edge darkening
uniform float uSeed;
void main() {
  vec2 local = vNdc * 0.5 + 0.5;
  vec3 c = clamp(texture(uScene, uRect.xy + local * uRect.zw).rgb, 0.0, 1.0);
  vec3 lutCoord = c * ((uLutSize - 1.0) / uLutSize) + 0.5 / uLutSize;
  c = texture(uLut, lutCoord).rgb;
  if (uNoise > 0.0) {
    float n = fract(sin(dot(gl_FragCoord.xy + uSeed, vec2(12.9898, 78.233))) * 43758.5453);
    c *= 1.0 + (n - 0.5) * uNoise;
  }
  if (uVignette > 0.0) {
    float r = length(local - 0.5) * 1.41421;
    c *= 1.0 - uVignette * smoothstep(0.45, 1.0, r);
  }
  fragColor = vec4(c, 1.0);
}
)";

const char* const kUiVertex = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aKind;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out float vKind;
void main() {
  vUv = aUv;
  vColor = aColor;
  vKind = aKind;
  gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* const kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
in float vKind;
out vec4 fragColor;
uniform sampler2D uPicture;
uniform sampler2D uGlyphs;
void main() {
  if (vKind > 0.5)
    fragColor = vec4(vColor.rgb, vColor.a * texture(uGlyphs, vUv).r);
  else
    fragColor = vColor * texture(uPicture, vUv);
}
)";

}  // namespace engine::gl::shaders
