#pragma once
// GLSL sources of the GL backend (version line and defines are added by gl::Program::build).
//
// The scene program is built per look from defines: LIT (sun and ambient), TEXTURED, CUTOUT
// (alpha test), WIND (vertices sway), SKY (gradient by view direction), SHADOW_PASS (depth only),
// SHADOWS (reads the sun's shadow map).
// Vertex inputs: 0 position, 1 normal, 2 uv, 3 colour, 4-7 the instance's model matrix.
namespace engine::gl::shaders {

extern const char* const kSceneVertex;
extern const char* const kSceneFragment;
// A full-screen triangle from gl_VertexID (no inputs), with vNdc in [-1, 1].
extern const char* const kFullscreenVertex;
extern const char* const kSkyFragment;
// Screen effects: a colour lookup table plus night-vision grain and vignette.
extern const char* const kPostFragment;
// UI: inputs 0 position (pixels), 1 uv, 2 colour, 3 kind (0 picture, 1 glyph coverage).
extern const char* const kUiVertex;
extern const char* const kUiFragment;

}  // namespace engine::gl::shaders
