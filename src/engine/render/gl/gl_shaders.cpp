#include "engine/render/gl/gl_shaders.h"

namespace engine::gl::shaders {

const char* const kSceneVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in mat4 aModel;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform float uTime;
uniform vec2 uWind;  // strength (metres at 1 m of height), speed
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec4 vLight;
void main() {
  vec4 world = aModel * vec4(aPos, 1.0);
#ifdef WIND
  float sway = clamp(aPos.y, 0.0, 1.5) * uWind.x;
  float phase = uTime * uWind.y + world.x * 0.7 + world.z * 0.45;
  world.x += sin(phase) * sway;
  world.z += cos(phase * 0.83) * sway * 0.5;
#endif
  vWorld = world.xyz;
  vNormal = mat3(aModel) * aNormal;
  vUv = aUv;
  vColor = aColor;
#ifdef SHADOWS
  vLight = uLightViewProj * world;
#endif
  gl_Position = uViewProj * world;
}
)";

const char* const kSceneFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec4 vLight;
out vec4 fragColor;
uniform vec4 uColor;
uniform sampler2D uMainTex;
uniform float uCutoff;
uniform vec3 uSunDir;    // the way the light travels
uniform vec3 uSunColor;  // colour times intensity; black without a sun
uniform vec3 uAmbient;
uniform vec3 uCameraPos;
uniform int uFogMode;    // 0 off, 1 linear, 2 exponential, 3 exponential squared
uniform vec3 uFogColor;
uniform vec3 uFogParams; // density, start, end
uniform sampler2DShadow uShadowMap;
uniform int uShadows;    // 0 none, 1 hard, 2 soft
uniform float uShadowTexel;
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform vec3 uSkyBottom;

vec3 skyAt(float up) {
  return up >= 0.0 ? mix(uSkyHorizon, uSkyTop, up) : mix(uSkyHorizon, uSkyBottom, -up);
}

float fogVisibility(float d) {
  float f = 1.0;
  if (uFogMode == 1) f = (uFogParams.z - d) / max(uFogParams.z - uFogParams.y, 0.001);
  else if (uFogMode == 2) f = exp(-uFogParams.x * d);
  else if (uFogMode == 3) f = exp(-(uFogParams.x * d) * (uFogParams.x * d));
  return clamp(f, 0.0, 1.0);
}

float sunVisibility(float ndl) {
#ifndef SHADOWS
  return 1.0;
#else
  vec3 p = vLight.xyz / vLight.w * 0.5 + 0.5;
  if (p.z >= 1.0) return 1.0;
  float bias = mix(0.004, 0.001, ndl);
  if (uShadows == 1) return texture(uShadowMap, vec3(p.xy, p.z - bias));
  float lit = 0.0;
  for (int y = -1; y <= 1; ++y)
    for (int x = -1; x <= 1; ++x)
      lit += texture(uShadowMap, vec3(p.xy + vec2(x, y) * uShadowTexel, p.z - bias));
  return lit / 9.0;
#endif
}

void main() {
#ifdef SHADOW_PASS
#ifdef CUTOUT
  if ((uColor.a * vColor.a * texture(uMainTex, vUv).a) < uCutoff) discard;
#endif
  fragColor = vec4(1.0);
#else
#ifdef SKY
  fragColor = vec4(skyAt(normalize(vWorld - uCameraPos).y), 1.0);
#else
  vec4 albedo = uColor * vColor;
#ifdef TEXTURED
  albedo *= texture(uMainTex, vUv);
#endif
#ifdef CUTOUT
  if (albedo.a < uCutoff) discard;
#endif
  vec3 rgb = albedo.rgb;
#ifdef LIT
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  float ndl = max(dot(n, -uSunDir), 0.0);
  rgb *= uAmbient + uSunColor * ndl * sunVisibility(ndl);
#endif
  if (uFogMode != 0) rgb = mix(uFogColor, rgb, fogVisibility(distance(vWorld, uCameraPos)));
  fragColor = vec4(rgb, albedo.a);
#endif
#endif
}
)";

const char* const kFullscreenVertex = R"(
out vec2 vNdc;
void main() {
  vec2 p = vec2(float((gl_VertexID & 1) << 2) - 1.0, float((gl_VertexID & 2) << 1) - 1.0);
  vNdc = p;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* const kSkyFragment = R"(
in vec2 vNdc;
out vec4 fragColor;
uniform mat4 uInverseViewProj;
uniform vec3 uCameraPos;
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform vec3 uSkyBottom;
void main() {
  vec4 far = uInverseViewProj * vec4(vNdc, 1.0, 1.0);
  vec3 dir = normalize(far.xyz / far.w - uCameraPos);
  float up = dir.y;
  vec3 c = up >= 0.0 ? mix(uSkyHorizon, uSkyTop, pow(up, 0.7)) : mix(uSkyHorizon, uSkyBottom, pow(-up, 0.7));
  fragColor = vec4(c, 1.0);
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
