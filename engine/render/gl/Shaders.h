#pragma once
// GLSL 3.30 sources of every program the renderer uses.
namespace eng::render::shaders {
extern const char* const kMeshVs;
extern const char* const kMeshFs;
extern const char* const kShadowFs;
extern const char* const kSpriteVs;
extern const char* const kSpriteFs;
extern const char* const kFullscreenVs;
extern const char* const kSkyFs;
extern const char* const kBrightFs;
extern const char* const kBlurFs;
extern const char* const kCompositeFs;
extern const char* const kUiVs;
extern const char* const kUiFs;
}  // namespace eng::render::shaders
