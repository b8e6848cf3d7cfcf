#pragma once
// GLSL sources of the GL backend (version line and defines are added by gl::Program::build).
//
// The scene program is built per look from defines: LIT (sun and ambient per vertex), LOCAL_LIGHTS
// (with LIT: up to four point or spot lights, per pixel), TEXTURED, CUTOUT (alpha test), WIND (vertices
// sway), SKY (gradient by view direction), SHADOW_PASS (depth only), SHADOWS (reads the sun's shadow map),
// FOG (distance fog, per pixel; per vertex with FOG_VERTEX), TWO_SIDED (back faces lit as seen from behind).
// Vertex inputs: 0 position, 1 normal, 2 uv, 3 colour, 4-7 the instance's model matrix.
namespace engine::gl::shaders {

extern const char* const kSceneCommon;  // prepended to both stages
extern const char* const kSceneVertex;
extern const char* const kSceneFragment;
// A full-screen triangle from gl_VertexID (no inputs), with vNdc in [-1, 1].
extern const char* const kFullscreenVertex;
// The sky gradient: a grid over the screen drawn from gl_VertexID (columns x rows x 6 vertices),
// its row edges given as screen heights (uRowY, at most kSkyMaxRows + 1). The colour eases from
// the horizon with the up component raised to kSkyCurve.
extern const char* const kSkyVertex;
inline constexpr int kSkyMaxRows = 32;
inline constexpr float kSkyCurve = 0.7f;
// Impostor pictures: inputs as the scene program's; uCapture takes the mesh's local space to the
// picture. Writes the unlit colour (output 0) and the local normal as colour (output 1).
extern const char* const kImpostorCaptureVertex;
extern const char* const kImpostorCaptureFragment;
// Impostor quads: input 0 the quad's corner in [-1, 1] (x, y), 4-7 the copy's model matrix;
// FOG, FOG_EXP and FOG_EXP2 as in the scene program.
extern const char* const kImpostorVertex;
extern const char* const kImpostorFragment;
// Writes the interpolated vColor (vec3).
extern const char* const kColorFragment;
// Screen effects: a colour lookup table plus night-vision grain and vignette.
extern const char* const kPostFragment;
// UI: inputs 0 position (pixels), 1 uv, 2 colour, 3 kind (0 picture, 1 glyph coverage).
extern const char* const kUiVertex;
extern const char* const kUiFragment;

}  // namespace engine::gl::shaders
