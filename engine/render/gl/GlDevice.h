#pragma once
// GPU side of the renderer: programs, uploaded meshes and textures, render targets, and the
// passes that draw one camera (shadow, sky, opaque, decals, outlines, transparent, particles and
// lines, bloom). Only made once a GL context is current; headless runs never create it.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/gl/Gl.h"

namespace eng {
class Camera;
class Renderer;
class Material;
class Mesh;
class Texture;
class RenderTexture;
class LineRenderer;
class ParticleSystem;
class Decal;
class Light;
}  // namespace eng

namespace eng::render {

struct GlTarget {
    GLuint fbo = 0, color = 0, depth = 0;
    int width = 0, height = 0;
    bool hdr = false;
};

struct SpriteVertex {
    Vector3 pos;
    Vector2 uv;
    Vector4 color;
};

struct UiVertex {
    Vector2 pos;
    Vector2 uv;
    Vector4 color;
};

class GlDevice {
public:
    GlDevice();
    ~GlDevice();
    bool Init(std::string& error);
    std::string Describe() const;

    // Frees GPU copies of meshes and textures destroyed since the last call.
    void BeginFrame();
    // Draws one camera into a framebuffer of the given size (0: the default framebuffer).
    void RenderCamera(Camera& cam, GLuint fbo, int width, int height);
    GlTarget& TargetFor(RenderTexture& rt);
    void ReadPixels(GLuint fbo, int width, int height, std::vector<uint8_t>& rgba);
    bool MakeTarget(GlTarget& t, int w, int h, bool hdr, bool depth);
    void FreeTarget(GlTarget& t);

    // UI batches: quads in pixels (origin bottom-left), one texture per call.
    void BeginUi(GLuint fbo, int width, int height);
    void DrawUi(const UiVertex* verts, size_t count, GLuint texture, bool alphaOnly);
    void EndUi();
    GLuint TextureFor(Texture* t);
    GLuint WhiteTexture();
    GLuint CreateAlphaTexture(int w, int h, const uint8_t* data);

private:
    struct Program {
        GLuint id = 0;
        std::unordered_map<std::string, GLint> loc;
        GLint operator[](const char* n);
    };
    struct GpuMesh {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei count = 0;
        uint32_t version = 0;
    };
    struct GpuTexture {
        GLuint id = 0;
        uint32_t version = 0;
    };

    bool Build(Program& p, const char* vs, const char* fs, std::string& error);
    GpuMesh& MeshFor(Mesh& m);
    void ShadowPass(Camera& cam, Light* light);
    void DrawSky(Camera& cam, const Matrix4& viewProj);
    void BindMeshMaterial(Material& mat, bool receiveShadows);
    void DrawImmediate(const Mesh& mesh, const Matrix4& model, Material& mat);
    void DrawMeshRenderer(Renderer& r, Program& p, bool shadowPass, float outline);
    void DrawSprites(const SpriteVertex* v, size_t n, Material& mat, const Matrix4& viewProj, bool twoSided,
                     bool colorInVertices = false);
    void BuildLine(LineRenderer& l, const Vector3& camPos);
    void BuildParticles(ParticleSystem& ps, const Matrix4& camRotation);
    void BuildDecal(Decal& d, const Vector4& color);
    void Bloom(GlTarget& scene, GLuint outFbo, int width, int height);

    Program _mesh, _shadow, _sprite, _sky, _bright, _blur, _composite, _ui;
    GLuint _emptyVao = 0, _streamVao = 0, _streamVbo = 0, _uiVao = 0, _uiVbo = 0;
    GLuint _shadowFbo = 0, _shadowTex = 0;
    int _shadowSize = 2048;
    Matrix4 _lightViewProj{1.0f};
    bool _shadowReady = false;
    Vector3 _lightDir{0, -1, 0};
    Vector3 _lightColor{1, 1, 1};
    Vector3 _ambient{0.4f, 0.4f, 0.4f};
    float _shadowStrength = 0;
    GlTarget _hdr, _bloomA, _bloomB;
    std::unordered_map<uint64_t, GpuMesh> _meshes;
    std::unordered_map<uint64_t, GpuTexture> _textures;
    std::unordered_map<uint64_t, GlTarget> _targets;
    GpuTexture _white;
    std::vector<SpriteVertex> _sprites;
    std::vector<std::pair<float, Renderer*>> _sorted;
    Vector3 _cameraPos{0, 0, 0};
};

}  // namespace eng::render
