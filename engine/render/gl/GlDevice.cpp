/*
 * Draws cameras, bloom and UI with OpenGL, building GPU copies of meshes and textures when a draw
 * first needs them. Init must succeed before drawing, and BeginFrame drops the copies of released
 * assets. RenderCamera runs the shadow pass, then sky, opaque meshes, outlines, decals,
 * transparent meshes, and lines with particles, and hands a float image to Bloom when bloom is on.
 * The copies sit in maps by asset key and are refilled when the asset's version changes. The
 * passes share the current program, texture unit and depth, cull and blend state, so their order
 * matters.
 */
#include "engine/render/gl/GlDevice.h"

#include <algorithm>
#include <cstddef>

#include <glm/gtc/type_ptr.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Decal.h"
#include "engine/render/Graphics.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PostProcess.h"
#include "engine/render/RenderMath.h"
#include "engine/render/Renderer.h"
#include "engine/render/gl/Shaders.h"

namespace eng::render {

namespace {
// One interleaved vertex as MeshFor uploads it. The attribute pointers there take their offsets
// from this struct, but the component counts and types are written out by hand, so a changed field
// needs both places edited.
struct MeshVertex {
    float pos[3];
    float normal[3];
    float uv[2];
    uint8_t bones[4];
    float weights[4];
};

// Returns a shader name the caller must delete, or 0 with the driver's log in `error`; the failed
// shader is already deleted then. A log longer than the buffer is cut short.
GLuint Compile(GLenum type, const char* src, std::string& error) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        error = log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// The unsigned cast makes the shift well defined for a negative mask, and `& 31` keeps the shift
// count in range. Mask 8 holds layer 3 (8 >> 3 = 1), and mask -1 holds every layer.
bool InMask(int mask, int layer) { return (static_cast<uint32_t>(mask) >> (layer & 31)) & 1u; }
}  // namespace

// Looks a uniform up once per program and remembers the answer. A name the program does not use is
// remembered as -1, which the glUniform calls ignore, so shared draw code may set uniforms that
// one of its programs lacks.
GLint GlDevice::Program::operator[](const char* n) {
    auto it = loc.find(n);
    if (it != loc.end()) return it->second;
    GLint l = glGetUniformLocation(id, n);
    loc.emplace(n, l);
    return l;
}

GlDevice::GlDevice() = default;

// Needs the GL context still current. GL ignores the name 0 when deleting buffers and vertex
// arrays, so this also cleans up after an Init that stopped halfway.
GlDevice::~GlDevice() {
    for (auto& [k, m] : _meshes) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    for (auto& [k, t] : _textures) glDeleteTextures(1, &t.id);
    for (auto& [k, t] : _targets) FreeTarget(t);
    FreeTarget(_hdr);
    FreeTarget(_bloomA);
    FreeTarget(_bloomB);
    if (_white.id) glDeleteTextures(1, &_white.id);
    if (_shadowTex) glDeleteTextures(1, &_shadowTex);
    if (_shadowFbo) glDeleteFramebuffers(1, &_shadowFbo);
    GLuint vaos[] = {_emptyVao, _streamVao, _uiVao};
    glDeleteVertexArrays(3, vaos);
    GLuint bufs[] = {_streamVbo, _uiVbo};
    glDeleteBuffers(2, bufs);
    for (Program* p : {&_mesh, &_shadow, &_sprite, &_sky, &_bright, &_blur, &_composite, &_ui})
        if (p->id) glDeleteProgram(p->id);
}

// Compiles and links one program into `p`. After a failed link `p.id` stays set, and the
// destructor deletes it.
bool GlDevice::Build(Program& p, const char* vs, const char* fs, std::string& error) {
    GLuint v = Compile(GL_VERTEX_SHADER, vs, error);
    if (!v) return false;
    GLuint f = Compile(GL_FRAGMENT_SHADER, fs, error);
    if (!f) {
        glDeleteShader(v);
        return false;
    }
    p.id = glCreateProgram();
    glAttachShader(p.id, v);
    glAttachShader(p.id, f);
    glLinkProgram(p.id);
    // Attached shaders are only marked for deletion here; GL keeps them until the program itself
    // is deleted.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p.id, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetProgramInfoLog(p.id, sizeof log, nullptr, log);
        error = log;
        return false;
    }
    return true;
}

std::string GlDevice::Describe() const {
    auto s = [](GLenum e) {
        // glGetString gives null when it fails, for which "?" is shown.
        const GLubyte* v = glGetString(e);
        return v ? std::string(reinterpret_cast<const char*>(v)) : std::string("?");
    };
    return s(GL_RENDERER) + ", OpenGL " + s(GL_VERSION);
}

// Builds the programs and the fixed GL objects, and stops at the first failure with the reason in
// `error`. What was made before that is left for the destructor.
bool GlDevice::Init(std::string& error) {
    using namespace shaders;
    // The mesh and shadow programs share one vertex shader, so skinning and placement match in
    // both passes and DrawMeshRenderer can feed either. The full-screen passes share one as well.
    struct {
        Program* p;
        const char *vs, *fs, *name;
    } list[] = {
        {&_mesh, kMeshVs, kMeshFs, "mesh"},          {&_shadow, kMeshVs, kShadowFs, "shadow"},
        {&_sprite, kSpriteVs, kSpriteFs, "sprite"},  {&_sky, kFullscreenVs, kSkyFs, "sky"},
        {&_bright, kFullscreenVs, kBrightFs, "bright"}, {&_blur, kFullscreenVs, kBlurFs, "blur"},
        {&_composite, kFullscreenVs, kCompositeFs, "composite"}, {&_ui, kUiVs, kUiFs, "ui"},
    };
    for (auto& e : list) {
        std::string err;
        if (!Build(*e.p, e.vs, e.fs, err)) {
            error = std::string("shader '") + e.name + "' failed: " + err;
            return false;
        }
    }
    // Has no attributes. The full-screen passes draw three vertices without a buffer, yet a core
    // profile still needs a vertex array bound.
    glGenVertexArrays(1, &_emptyVao);
    // A stream buffer for camera-facing quads (lines, particles, decals).
    glGenVertexArrays(1, &_streamVao);
    glGenBuffers(1, &_streamVbo);
    glBindVertexArray(_streamVao);
    // glVertexAttribPointer records the buffer bound at that moment in the vertex array, so the
    // buffer must be bound first. DrawSprites can then refill it without setting the attributes
    // again.
    glBindBuffer(GL_ARRAY_BUFFER, _streamVbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex), reinterpret_cast<void*>(offsetof(SpriteVertex, pos)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex), reinterpret_cast<void*>(offsetof(SpriteVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex), reinterpret_cast<void*>(offsetof(SpriteVertex, color)));
    glGenVertexArrays(1, &_uiVao);
    glGenBuffers(1, &_uiVbo);
    glBindVertexArray(_uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, _uiVbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, pos)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, color)));
    glBindVertexArray(0);

    // Shadow map with hardware comparison.
    glGenTextures(1, &_shadowTex);
    glBindTexture(GL_TEXTURE_2D, _shadowTex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, _shadowSize, _shadowSize, 0, GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // With comparison on, a lookup returns the result of testing a reference depth against the
    // stored one, and the linear filter can blend the results of neighbouring texels into a softer
    // edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &_shadowFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, _shadowFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, _shadowTex, 0);
    // This framebuffer has depth and no colour attachment, so colour drawing and reading are
    // switched off for it.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    bool shadowOk = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!shadowOk) {
        error = "the shadow map framebuffer is incomplete";
        return false;
    }
    // One white texel that TextureFor and DrawUi fall back to when there is no texture.
    uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &_white.id);
    glBindTexture(GL_TEXTURE_2D, _white.id);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // This texture has no mipmaps, and GL's default minifying filter reads them, which would leave
    // the texture incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // Reads one pending error flag, which may come from any earlier GL call on this context, not
    // just the line above.
    GLenum err = glGetError();
    if (err != GL_NO_ERROR) {
        error = "GL error " + std::to_string(err) + " while setting up";
        return false;
    }
    return true;
}

// Deletes the GPU copies whose keys were put on the released list. The list does not say what kind
// of asset a key belonged to, so each key is tried in all three maps. Run it with the context
// current and before drawing, since it destroys names a draw could still be using.
void GlDevice::BeginFrame() {
    auto& released = Mesh::ReleasedKeys();
    for (uint64_t k : released) {
        if (auto it = _meshes.find(k); it != _meshes.end()) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ibo);
            _meshes.erase(it);
        }
        if (auto it = _textures.find(k); it != _textures.end()) {
            glDeleteTextures(1, &it->second.id);
            _textures.erase(it);
        }
        if (auto it = _targets.find(k); it != _targets.end()) {
            FreeTarget(it->second);
            _targets.erase(it);
        }
    }
    // `released` refers to the shared list itself, so clearing it keeps the next frame from going
    // through the same keys again.
    released.clear();
}

// Makes or reuses a colour target, with depth if asked. A target of the same size and format is
// kept, so calling this each frame costs little; a change frees the old one and its contents.
// Making one ends with framebuffer 0 bound, so callers must bind the framebuffer they want
// afterwards.
bool GlDevice::MakeTarget(GlTarget& t, int w, int h, bool hdr, bool depth) {
    if (t.fbo && t.width == w && t.height == h && t.hdr == hdr) return true;
    FreeTarget(t);
    t.width = w;
    t.height = h;
    t.hdr = hdr;
    glGenFramebuffers(1, &t.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glGenTextures(1, &t.color);
    glBindTexture(GL_TEXTURE_2D, t.color);
    // The half-float format keeps colours brighter than 1, which RGBA8 would clamp before the
    // bright pass could see them.
    glTexImage2D(GL_TEXTURE_2D, 0, hdr ? GL_RGBA16F : GL_RGBA8, w, h, 0, GL_RGBA, hdr ? GL_FLOAT : GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
    if (depth) {
        glGenRenderbuffers(1, &t.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    }
    bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!ok) Log::Error("Render target {}x{} could not be made", w, h);
    return ok;
}

// Resetting to an empty GlTarget clears the names, so a second call on the same target does
// nothing and MakeTarget sees it as not yet made.
void GlDevice::FreeTarget(GlTarget& t) {
    if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
    if (t.color) glDeleteTextures(1, &t.color);
    if (t.depth) glDeleteRenderbuffers(1, &t.depth);
    t = GlTarget{};
}

// Finds or makes the GPU side of a render texture, keyed like other assets. A width or height
// below 1 is raised to 1, because a framebuffer attachment cannot have zero size. Changing the
// render texture's size rebuilds the target here.
GlTarget& GlDevice::TargetFor(RenderTexture& rt) {
    GlTarget& t = _targets[rt.GpuKey()];
    MakeTarget(t, std::max(rt.width, 1), std::max(rt.height, 1), false, rt.depth > 0);
    return t;
}

// Reads RGBA8 rows from bottom to top into `rgba`, resized to fit: 2 by 3 pixels give 24 bytes.
// Framebuffer 0 means the window, read from its back buffer, so read before the buffers are
// swapped. Framebuffer 0 is left bound for reading.
void GlDevice::ReadPixels(GLuint fbo, int w, int h, std::vector<uint8_t>& rgba) {
    rgba.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
    if (fbo == 0) glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
}

GLuint GlDevice::WhiteTexture() { return _white.id; }

// Makes a one-channel texture from w * h bytes. It is not entered in `_textures`, so neither
// BeginFrame nor the destructor deletes it: the caller owns the name.
GLuint GlDevice::CreateAlphaTexture(int w, int h, const uint8_t* data) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    // Rows are packed tightly. With GL's default alignment of 4, a row 5 bytes wide would be read
    // as 8 and the image would shear.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, w, h, 0, GL_RED, GL_UNSIGNED_BYTE, data);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return id;
}

// Gives the GL name to sample for an asset, uploading it first when it is new or its version has
// moved on. Null, an unknown kind or an image without pixels gives the white texel. An upload
// binds the texture on the active unit, so select the unit before calling.
GLuint GlDevice::TextureFor(Texture* t) {
    if (!t) return _white.id;
    // A render texture has no upload: its live colour attachment is sampled directly.
    if (auto* rt = dynamic_cast<RenderTexture*>(t)) return TargetFor(*rt).color;
    auto* t2 = dynamic_cast<Texture2D*>(t);
    if (!t2) return _white.id;
    // Pixels() may create the image on first use, so it comes before the size is read.
    const auto& px = t2->Pixels();
    if (px.empty() || t2->width <= 0 || t2->height <= 0) return _white.id;
    GpuTexture& g = _textures[t->GpuKey()];
    // Pixel, filter and wrap changes all reach GL through the upload below, which runs when the
    // version differs. After SetPixel, Apply() is what raises it.
    if (g.id && g.version == t->Version()) return g.id;
    if (!g.id) glGenTextures(1, &g.id);
    glBindTexture(GL_TEXTURE_2D, g.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t2->width, t2->height, 0, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    // The bilinear minifying filter reads mipmaps, so they are rebuilt after the base image is
    // replaced.
    glGenerateMipmap(GL_TEXTURE_2D);
    bool point = t->filterMode == FilterMode::Point;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, point ? GL_NEAREST : GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, point ? GL_NEAREST : GL_LINEAR);
    GLint wrap = t->wrapMode == WrapMode::Clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    g.version = t->Version();
    return g.id;
}

// Gives the vertex array for a mesh, rebuilding its buffers when the mesh's version differs from
// the uploaded one. The names are reused on a rebuild and only the contents are replaced. It
// leaves no vertex array bound, so callers bind `g.vao` themselves before drawing.
GlDevice::GpuMesh& GlDevice::MeshFor(Mesh& m) {
    GpuMesh& g = _meshes[m.GpuKey()];
    if (g.vao && g.version == m.Version()) return g;
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
    }
    std::vector<MeshVertex> verts(m.vertices.size());
    bool skinned = m.IsSkinned();
    for (size_t i = 0; i < verts.size(); ++i) {
        MeshVertex& v = verts[i];
        Vector3 p = m.vertices[i];
        // Short or empty normal and uv arrays are allowed: vertices past their end get an up
        // normal and uv (0, 0).
        Vector3 n = i < m.normals.size() ? m.normals[i] : Vec3Up;
        Vector2 t = i < m.uv.size() ? m.uv[i] : Vector2(0, 0);
        // Unskinned vertices get bone 0 with full weight, so the attributes hold defined values
        // for meshes without bones.
        v = MeshVertex{{p.x, p.y, p.z}, {n.x, n.y, n.z}, {t.x, t.y}, {0, 0, 0, 0}, {1, 0, 0, 0}};
        if (skinned)
            for (int j = 0; j < 4; ++j) {
                // Bone numbers above 63 are held to 63, so an index of 200 is stored as 63. A
                // skinned mesh must have a `boneWeights` entry for each vertex, as this is read
                // without a size check.
                v.bones[j] = std::min<uint8_t>(m.boneWeights[i].index[static_cast<size_t>(j)], 63);
                v.weights[j] = m.boneWeights[i].weight[static_cast<size_t>(j)];
            }
    }
    // The element buffer binding is part of the vertex array's state, so the array must be bound
    // before the index buffer is.
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(MeshVertex)), verts.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.triangles.size() * sizeof(uint32_t)), m.triangles.data(),
                 GL_STATIC_DRAW);
    auto at = [](size_t off) { return reinterpret_cast<void*>(off); };
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), at(offsetof(MeshVertex, pos)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), at(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), at(offsetof(MeshVertex, uv)));
    glEnableVertexAttribArray(3);
    glVertexAttribIPointer(3, 4, GL_UNSIGNED_BYTE, sizeof(MeshVertex), at(offsetof(MeshVertex, bones)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), at(offsetof(MeshVertex, weights)));
    // Unbinding keeps a later index buffer bind from changing this mesh's vertex array.
    glBindVertexArray(0);
    g.count = static_cast<GLsizei>(m.triangles.size());
    g.version = m.Version();
    return g;
}

// Draws a mesh or skinned renderer with `p`, which must already be the current program. The shadow
// pass and a positive `outline` draw the shape once and leave the material uniforms alone;
// otherwise the renderer's materials are bound through BindMeshMaterial, which writes to `_mesh`.
// Other renderer kinds leave `mesh` null and draw nothing.
void GlDevice::DrawMeshRenderer(Renderer& r, Program& p, bool shadowPass, float outline) {
    Mesh* mesh = nullptr;
    Matrix4 model(1.0f);
    bool skinned = false;
    if (r.Kind() == RendererKind::Mesh) {
        auto& mr = static_cast<MeshRenderer&>(r);
        mesh = mr.GetMesh().get();
        model = r.transform().LocalToWorld();
    } else if (r.Kind() == RendererKind::Skinned) {
        auto& sr = static_cast<SkinnedMeshRenderer&>(r);
        mesh = sr.SharedMesh().get();
        if (!mesh) return;
        const auto& skin = sr.SkinMatrices();
        // For a skinned mesh the bones carry the whole placement, so `model` stays the identity. A
        // mesh without weights moves rigidly with the first skin matrix. Either way `skin` must
        // hold at least one matrix.
        if (mesh->IsSkinned()) {
            skinned = true;
            glUniformMatrix4fv(p["uBones"], static_cast<GLsizei>(skin.size()), GL_FALSE, glm::value_ptr(skin[0]));
        } else {
            model = skin[0];
        }
    }
    if (!mesh || mesh->triangles.empty()) return;
    GpuMesh& g = MeshFor(*mesh);
    glUniform1i(p["uSkinned"], skinned ? 1 : 0);
    glUniformMatrix4fv(p["uModel"], 1, GL_FALSE, glm::value_ptr(model));
    // The inverse transpose keeps normals at right angles to the surface under uneven scale: a
    // scale of (2, 1, 1) becomes (0.5, 1, 1) for normals. The model matrix must be invertible.
    glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(model)));
    glUniformMatrix3fv(p["uNormalMatrix"], 1, GL_FALSE, glm::value_ptr(nm));
    glUniform1f(p["uOutline"], outline);
    // Without a first material nothing is drawn in the colour pass, not even the further slots.
    if (!shadowPass && outline <= 0) {
        Material* mat = r.SharedMaterial().get();
        if (!mat) return;
        BindMeshMaterial(*mat, r.receiveShadows);
    }
    glBindVertexArray(g.vao);
    glDrawElements(GL_TRIANGLES, g.count, GL_UNSIGNED_INT, nullptr);
    if (shadowPass || outline > 0) return;
    // Our meshes have one sub-mesh: every further material draws the whole mesh again on top
    // (an overlay such as a highlight in the second slot).
    const auto& mats = r.SharedMaterials();
    for (size_t i = 1; i < mats.size(); ++i) {
        if (!mats[i]) continue;
        BindMeshMaterial(*mats[i], r.receiveShadows);
        glDrawElements(GL_TRIANGLES, g.count, GL_UNSIGNED_INT, nullptr);
    }
}

// Draws a mesh that has no renderer, as queued in Graphics::FrameCalls. `_mesh` must be the
// current program with its per-camera uniforms set. The mesh is drawn unskinned even if it has
// bone weights, and it takes shadows.
void GlDevice::DrawImmediate(const Mesh& meshIn, const Matrix4& model, Material& mat) {
    // MeshFor takes a non-const mesh, hence the cast.
    Mesh& mesh = const_cast<Mesh&>(meshIn);
    if (mesh.triangles.empty()) return;
    GpuMesh& g = MeshFor(mesh);
    Program& p = _mesh;
    glUniform1i(p["uSkinned"], 0);
    glUniformMatrix4fv(p["uModel"], 1, GL_FALSE, glm::value_ptr(model));
    glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(model)));
    glUniformMatrix3fv(p["uNormalMatrix"], 1, GL_FALSE, glm::value_ptr(nm));
    glUniform1f(p["uOutline"], 0);
    BindMeshMaterial(mat, true);
    glBindVertexArray(g.vao);
    glDrawElements(GL_TRIANGLES, g.count, GL_UNSIGNED_INT, nullptr);
}

// Sets the per-material uniforms and textures of `_mesh`, which must be the current program. Its
// callers have set the samplers to unit 0 for the base map, 1 for noise and 2 for the shadow map.
void GlDevice::BindMeshMaterial(Material& mat, bool receiveShadows) {
    Program& p = _mesh;
    Color c = mat.GetColor("_BaseColor");
    glUniform4f(p["uBaseColor"], c.r, c.g, c.b, c.a);
    glActiveTexture(GL_TEXTURE0);
    // Unit 0 is selected first because TextureFor may bind the texture itself while uploading it.
    glBindTexture(GL_TEXTURE_2D, TextureFor(mat.GetTexture("_BaseMap").get()));
    glUniform4fv(p["uBaseST"], 1, glm::value_ptr(mat.TextureST("_BaseMap")));
    float dissolve = mat.GetFloat("_Dissolve");
    glUniform1f(p["uDissolve"], dissolve);
    // The noise texture is bound just for a dissolving material, with the default noise when the
    // material names none.
    if (dissolve > 0) {
        auto noise = mat.GetTexture("_Noise");
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, TextureFor(noise ? noise.get() : Texture2D::DefaultNoise().get()));
        glUniform4fv(p["uNoiseST"], 1, glm::value_ptr(mat.TextureST("_Noise")));
        // Back to unit 0, which later texture binds in the other passes count on.
        glActiveTexture(GL_TEXTURE0);
    }
    glUniform1f(p["uForm"], Clamp01(mat.GetFloat("_Form")));
    glUniform1i(p["uMode"], mat.shader == ShaderKind::Lit ? 0 : 1);
    // Shadows need both a shadow map drawn for this camera and a renderer that receives them.
    glUniform1i(p["uShadowOn"], _shadowReady && receiveShadows ? 1 : 0);
}

// Draws the casters' depth as seen from the light and leaves the matrix in `_lightViewProj` for
// the mesh pass. The covered area is centred ahead of the camera: with a distance of 50 the focus
// lies 20 ahead and the radius is 30, so along the view it reaches from 10 behind the camera to 50
// ahead.
void GlDevice::ShadowPass(Camera& cam, Light* light) {
    float dist = std::max(light->shadowDistance, 1.0f);
    Vector3 focus = cam.transform().Position() + cam.transform().Forward() * (dist * 0.4f);
    float radius = dist * 0.6f;
    // Snap the focus to whole shadow texels so edges do not crawl as the camera moves.
    float texel = 2.0f * radius / static_cast<float>(_shadowSize);
    Quaternion lr = light->transform().Rotation();
    // Snapping is done in the light's own axes, where x and y run along the map. With a texel of
    // 0.05, x = 7.37 becomes 7.35. Depth along the light is left as it is, since it does not move
    // texels.
    Vector3 inLight = Inverse(lr) * focus;
    inLight.x = std::floor(inLight.x / texel) * texel;
    inLight.y = std::floor(inLight.y / texel) * texel;
    focus = lr * inLight;
    _lightViewProj = DirectionalShadowMatrix(lr, focus, radius);

    glBindFramebuffer(GL_FRAMEBUFFER, _shadowFbo);
    glViewport(0, 0, _shadowSize, _shadowSize);
    // glClear obeys the depth mask, so writing must be on for the clear to take effect.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    // Pushes the stored depth a little away from the light, so a lit surface does not shadow
    // itself in stripes.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 3.0f);
    glUseProgram(_shadow.id);
    glUniformMatrix4fv(_shadow["uViewProj"], 1, GL_FALSE, glm::value_ptr(_lightViewProj));
    for (Renderer* r : Renderer::All()) {
        if (!r->castShadows || (r->Kind() != RendererKind::Mesh && r->Kind() != RendererKind::Skinned)) continue;
        if (!InMask(cam.cullingMask, r->gameObject().Layer())) continue;
        Material* m = r->SharedMaterial().get();
        // Transparent materials and those with `_Form` above 0.5 cast no shadow. A renderer
        // without a material still casts one, though the colour pass skips it.
        if (m && (m->transparent || m->GetFloat("_Form") > 0.5f)) continue;
        DrawMeshRenderer(*r, _shadow, true, 0);
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    // BindMeshMaterial reads this; RenderCamera resets it so that one camera's map is not used for
    // the next.
    _shadowReady = true;
}

// Fills the background with a full-screen triangle, whose pixels the inverse view-projection turns
// back into view directions. Depth is neither tested nor written, so later geometry covers the
// sky. Depth testing and culling stay off on return, and RenderCamera turns them on again.
void GlDevice::DrawSky(Camera& cam, const Matrix4& viewProj) {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glUseProgram(_sky.id);
    glUniformMatrix4fv(_sky["uInvViewProj"], 1, GL_FALSE, glm::value_ptr(glm::inverse(viewProj)));
    glUniform3fv(_sky["uCameraPos"], 1, glm::value_ptr(cam.transform().Position()));
    Color z = cam.backgroundColor;
    glUniform3f(_sky["uZenith"], z.r, z.g, z.b);
    // The horizon moves the background colour most of the way to white: a red of 0.2 gives 0.2 +
    // 0.8 * 0.6 = 0.68, and the ground's red is then 0.68 * 0.7 = 0.476.
    glUniform3f(_sky["uHorizon"], z.r + (1 - z.r) * 0.6f, z.g + (1 - z.g) * 0.6f, z.b + (1 - z.b) * 0.55f);
    // Below the horizon: a darker haze, so the world's edge fades instead of showing a band.
    glUniform3f(_sky["uGround"], (z.r + (1 - z.r) * 0.6f) * 0.7f, (z.g + (1 - z.g) * 0.6f) * 0.72f, (z.b + (1 - z.b) * 0.55f) * 0.7f);
    glBindVertexArray(_emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthMask(GL_TRUE);
}

void GlDevice::DrawSprites(const SpriteVertex* v, size_t n, Material& mat, const Matrix4& viewProj, bool twoSided,
                           bool colorInVertices) {
    if (n == 0) return;
    (void)twoSided;
    // Selects its own program, so code that goes on to draw meshes must select `_mesh` again.
    glUseProgram(_sprite.id);
    glUniformMatrix4fv(_sprite["uViewProj"], 1, GL_FALSE, glm::value_ptr(viewProj));
    // When the colour is already in the vertices, the base colour must be white or the material's
    // colour would be applied twice.
    Color c = colorInVertices ? Color{1, 1, 1, 1} : mat.GetColor("_BaseColor");
    glUniform4f(_sprite["uBaseColor"], c.r, c.g, c.b, c.a);
    // `_MainTex` wins over `_BaseMap`, and the tiling is read under the name that was chosen. With
    // neither set, the white texel gives plain colour.
    auto mainTex = mat.GetTexture("_MainTex");
    const char* mainName = "_MainTex";
    if (!mainTex) {
        mainTex = mat.GetTexture("_BaseMap");
        mainName = "_BaseMap";
    }
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, TextureFor(mainTex.get()));
    glUniform1i(_sprite["uMainTex"], 0);
    glUniform4fv(_sprite["uMainST"], 1, glm::value_ptr(mat.TextureST(mainName)));
    auto noise = mat.GetTexture("_Noise");
    glUniform1i(_sprite["uUseNoise"], noise ? 1 : 0);
    if (noise) {
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, TextureFor(noise.get()));
        glUniform1i(_sprite["uNoise"], 1);
        glUniform4fv(_sprite["uNoiseST"], 1, glm::value_ptr(mat.TextureST("_Noise")));
        glActiveTexture(GL_TEXTURE0);
    }
    glUniform1f(_sprite["uDissolve"], mat.GetFloat("_Dissolve"));
    glBindVertexArray(_streamVao);
    glBindBuffer(GL_ARRAY_BUFFER, _streamVbo);
    // Replacing the whole store on each call lets the driver keep the old data for draws still in
    // flight instead of waiting for them.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(n * sizeof(SpriteVertex)), v, GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(n));
}

namespace {
Vector4 ToV(const Color& c) { return {c.r, c.g, c.b, c.a}; }
// Splits a quad into triangles a-b-c and a-c-d, six vertices in all. The corners must be given in
// order around the edge, or the two halves overlap.
void PushQuad(std::vector<SpriteVertex>& out, const SpriteVertex& a, const SpriteVertex& b, const SpriteVertex& c,
              const SpriteVertex& d) {
    out.push_back(a);
    out.push_back(b);
    out.push_back(c);
    out.push_back(a);
    out.push_back(c);
    out.push_back(d);
}
}  // namespace

// Fills `_sprites` with one camera-facing quad per segment. Fewer than two points or no length
// leaves it empty, and DrawSprites then does nothing.
void GlDevice::BuildLine(LineRenderer& l, const Vector3& camPos) {
    _sprites.clear();
    int n = l.PositionCount();
    if (n < 2) return;
    // A loop adds the segment from the last point to the first: four points give four segments
    // instead of three, and `% n` wraps the last one round.
    int segs = l.loop ? n : n - 1;
    float total = 0;
    for (int i = 0; i < segs; ++i) total += Distance(l.WorldPoint(i), l.WorldPoint((i + 1) % n));
    // Total length is divided by below, so a line whose points coincide stops here.
    if (total <= 0) return;
    float along = 0;
    for (int i = 0; i < segs; ++i) {
        Vector3 a = l.WorldPoint(i), b = l.WorldPoint((i + 1) % n);
        float len = Distance(a, b);
        // Width, colour and u follow the distance covered, not the point number. Segments 1 and 3
        // long cover 0 to 0.25 and 0.25 to 1.
        float t0 = along / total, t1 = (along + len) / total;
        along += len;
        Vector3 dir = Normalized(b - a);
        // At right angles to both the segment and the line of sight, so the ribbon turns its flat
        // side to the camera. A segment pointing straight at the camera has no such direction and
        // uses up instead.
        Vector3 side = Normalized(Cross(dir, camPos - (a + b) * 0.5f));
        if (SqrMagnitude(side) < 1e-8f) side = Vec3Up;
        // Half the width, as the quad extends to both sides. Going from 0.2 to 0.6 wide, the width
        // at 0.25 is 0.3, so the offset is 0.15 before the multiplier.
        float w0 = (l.startWidth + (l.endWidth - l.startWidth) * t0) * 0.5f * l.widthMultiplier;
        float w1 = (l.startWidth + (l.endWidth - l.startWidth) * t1) * 0.5f * l.widthMultiplier;
        auto col = [&](float t) {
            return Vector4(ToV(l.startColor)) + (ToV(l.endColor) - ToV(l.startColor)) * t;
        };
        PushQuad(_sprites, {a - side * w0, {t0, 0}, col(t0)}, {b - side * w1, {t1, 0}, col(t1)},
                 {b + side * w1, {t1, 1}, col(t1)}, {a + side * w0, {t0, 1}, col(t0)});
    }
}

// Refills `_sprites` with one square per particle, turned to match the camera.
void GlDevice::BuildParticles(ParticleSystem& ps, const Matrix4& camRotation) {
    _sprites.clear();
    // The first two columns of a rotation matrix are its right and up axes.
    Vector3 right = Vector3(camRotation[0]), up = Vector3(camRotation[1]);
    // Particles not in world space follow the system's position but not its rotation or scale.
    Vector3 base = ps.worldSpace ? Vec3Zero : ps.transform().Position();
    const Particle* p = ps.Particles();
    Vector4 c0 = ToV(ps.startColor), c1 = ToV(ps.endColor);
    for (int i = 0; i < ps.ParticleCount(); ++i) {
        // Fraction of life spent, which blends the start colour into the end colour: age 1 of
        // lifetime 4 gives a quarter. The lifetime must not be zero.
        float f = p[i].age / p[i].lifetime;
        Vector4 c = c0 + (c1 - c0) * f;
        Vector3 ctr = base + p[i].position;
        float h = p[i].size * 0.5f;
        Vector3 r = right * h, u = up * h;
        PushQuad(_sprites, {ctr - r - u, {0, 0}, c}, {ctr - r + u, {0, 1}, c}, {ctr + r + u, {1, 1}, c},
                 {ctr + r - u, {1, 0}, c});
    }
}

// Appends one quad and, unlike the line and particle builders, does not clear `_sprites`, so that
// RenderCamera can gather several decals into one draw.
void GlDevice::BuildDecal(Decal& d, const Vector4& color) {
    const Transform& t = d.transform();
    Vector3 r = t.Right() * (d.size.x * 0.5f), u = t.Up() * (d.size.y * 0.5f);
    // Moves the quad back against the decal's forward axis by the projection distance; a negative
    // distance counts as zero.
    Vector3 c = t.Position() - t.Forward() * std::max(d.projectionDistance, 0.0f);
    PushQuad(_sprites, {c - r - u, {0, 0}, color}, {c - r + u, {0, 1}, color}, {c + r + u, {1, 1}, color},
             {c + r - u, {1, 0}, color});
}

namespace {
// Decals that differ only in colour draw in one call: the colour rides in the vertices.
bool SameDecalLook(const Material& a, const Material& b) {
    if (&a == &b) return true;
    return a.GetTexture("_MainTex") == b.GetTexture("_MainTex") && a.GetTexture("_BaseMap") == b.GetTexture("_BaseMap") &&
           a.GetTexture("_Noise") == b.GetTexture("_Noise") && a.TextureST("_MainTex") == b.TextureST("_MainTex") &&
           a.TextureST("_BaseMap") == b.TextureST("_BaseMap") && a.GetFloat("_Dissolve") == b.GetFloat("_Dissolve");
}
}  // namespace

// Draws the scene for one camera into `fbo`. A size of zero or less draws nothing. It leaves
// blending off, depth writing on and no vertex array bound.
void GlDevice::RenderCamera(Camera& cam, GLuint fbo, int w, int h) {
    if (w <= 0 || h <= 0) return;
    Light* light = Light::Main();
    if (light) {
        float k = light->intensity;
        _lightDir = Normalized(light->transform().Forward());
        _lightColor = Vector3(light->color.r, light->color.g, light->color.b) * k;
        _ambient = Vector3(light->ambientColor.r, light->ambientColor.g, light->ambientColor.b);
        _shadowStrength = light->shadowStrength;
    } else {
        // With no main light, full ambient and no light colour show surfaces evenly lit. The
        // direction still has to be a valid unit vector for the shader.
        _lightDir = Normalized(Vector3(0.3f, -1.0f, 0.4f));
        _lightColor = Vector3(0.0f);
        _ambient = Vector3(1.0f);
        _shadowStrength = 0;
    }
    _shadowReady = false;
    if (light && light->shadows) ShadowPass(cam, light);

    PostProcessSettings* pp = PostProcessVolume::Active();
    // Bloom runs for cameras without a target texture. They first draw into the float target, and
    // Bloom writes the finished image to `fbo`.
    bool bloom = pp && pp->bloomEnabled && !cam.targetTexture;
    GLuint drawFbo = fbo;
    if (bloom && MakeTarget(_hdr, w, h, true, true)) drawFbo = _hdr.fbo;
    else bloom = false;

    glBindFramebuffer(GL_FRAMEBUFFER, drawFbo);
    glViewport(0, 0, w, h);
    // Clears obey the colour and depth masks, so both are opened first.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    Matrix4 view = cam.WorldToCameraMatrix();
    Matrix4 viewProj = cam.ProjectionMatrix() * view;
    Color bg = cam.backgroundColor;
    switch (cam.clearFlags) {
        case CameraClearFlags::Skybox:
            // Colour needs no clear here, since the sky covers the whole view.
            glClear(GL_DEPTH_BUFFER_BIT);
            DrawSky(cam, viewProj);
            break;
        case CameraClearFlags::SolidColor:
            glClearColor(bg.r, bg.g, bg.b, bg.a);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::Depth: glClear(GL_DEPTH_BUFFER_BIT); break;
        case CameraClearFlags::Nothing: break;
    }

    _cameraPos = cam.transform().Position();
    // The shadow and sky passes changed the depth and cull state, so it is set afresh here.
    glEnable(GL_DEPTH_TEST);
    // Less-or-equal, so a further material drawn over the same mesh passes at equal depth. A
    // strict test would hide the overlay.
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);  // our meshes wind clockwise seen from the front
    glCullFace(GL_BACK);
    glUseProgram(_mesh.id);
    // These hold for the whole camera. GL keeps uniforms per program, so they survive the switch
    // to the sprite program and back.
    glUniformMatrix4fv(_mesh["uViewProj"], 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniformMatrix4fv(_mesh["uLightViewProj"], 1, GL_FALSE, glm::value_ptr(_lightViewProj));
    glUniform3fv(_mesh["uLightDir"], 1, glm::value_ptr(_lightDir));
    glUniform3fv(_mesh["uLightColor"], 1, glm::value_ptr(_lightColor));
    glUniform3fv(_mesh["uAmbient"], 1, glm::value_ptr(_ambient));
    glUniform3fv(_mesh["uCameraPos"], 1, glm::value_ptr(_cameraPos));
    glUniform1f(_mesh["uShadowStrength"], _shadowStrength);
    glUniform1i(_mesh["uBaseMap"], 0);
    glUniform1i(_mesh["uNoise"], 1);
    glUniform1i(_mesh["uShadowMap"], 2);
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, _shadowTex);
    // Leaves unit 0 active, so later binds do not replace the shadow map on unit 2.
    glActiveTexture(GL_TEXTURE0);

    // Opaque meshes; transparent ones are kept for after, far to near.
    _sorted.clear();
    Vector3 fwd = cam.transform().Forward();
    for (Renderer* r : Renderer::All()) {
        RendererKind k = r->Kind();
        if (k != RendererKind::Mesh && k != RendererKind::Skinned) continue;
        if (!InMask(cam.cullingMask, r->gameObject().Layer())) continue;
        Material* m = r->SharedMaterial().get();
        if (!m) continue;
        // A `_Form` above 0 moves a renderer to the blended pass, while the shadow pass drops it
        // above 0.5: at 0.3 it is blended and still casts a shadow.
        if (m->transparent || m->GetFloat("_Form") > 0) {
            // The sort key is depth along the view, not distance: an object 3 ahead and 4 to the
            // side gets 3, not 5.
            _sorted.emplace_back(Dot(r->transform().Position() - _cameraPos, fwd), r);
            continue;
        }
        DrawMeshRenderer(*r, _mesh, false, 0);
    }
    for (const Graphics::MeshCall& c : Graphics::FrameCalls())
        if (InMask(cam.cullingMask, c.layer) && !c.material->transparent) DrawImmediate(*c.mesh, c.matrix, *c.material);

    // Outlines: the back faces of a slightly fattened copy, in one colour.
    if (!Outline::All().empty()) {
        // With front faces culled, just the part of the larger copy that sticks out past the mesh
        // shows as a rim.
        glCullFace(GL_FRONT);
        // A positive outline width makes DrawMeshRenderer skip the material, so this mode and
        // colour stay in force. The next BindMeshMaterial sets the mode back.
        glUniform1i(_mesh["uMode"], 2);
        for (Outline* o : Outline::All()) {
            glUniform4f(_mesh["uBaseColor"], o->outlineColor.r, o->outlineColor.g, o->outlineColor.b, o->outlineColor.a);
            for (Renderer* r : o->Targets())
                if (r->IsActiveAndEnabled() && (r->Kind() == RendererKind::Mesh || r->Kind() == RendererKind::Skinned))
                    DrawMeshRenderer(*r, _mesh, false, o->outlineWidth);
        }
        glCullFace(GL_BACK);
    }

    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Decals sit on the opaque surfaces; the depth bias keeps a mark a hair's breadth off its
    // wall from flickering at any distance.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Negative values pull the decals towards the viewer, the opposite of the offset in the shadow
    // pass.
    glPolygonOffset(-2.0f, -8.0f);
    _sprites.clear();
    // `batch` is the material of the quads gathered so far. They are drawn when the look changes,
    // and renderer order is kept: looks A, A, B, A make three draws.
    Material* batch = nullptr;
    for (Renderer* r : Renderer::All()) {
        if (r->Kind() != RendererKind::Decal || !InMask(cam.cullingMask, r->gameObject().Layer())) continue;
        Material* m = r->SharedMaterial().get();
        if (!m || !static_cast<Decal&>(*r).TargetVisible()) continue;
        if (batch && !SameDecalLook(*batch, *m)) {
            DrawSprites(_sprites.data(), _sprites.size(), *batch, viewProj, true, true);
            _sprites.clear();
        }
        batch = m;
        BuildDecal(static_cast<Decal&>(*r), ToV(m->GetColor("_BaseColor")));
    }
    // The last group has no change of look after it, so it is drawn here.
    if (batch) DrawSprites(_sprites.data(), _sprites.size(), *batch, viewProj, true, true);
    glDisable(GL_POLYGON_OFFSET_FILL);

    // Far to near, as blending needs what lies behind to be there already: depth 12 is drawn
    // before 5. Depth writing is still off, so these meshes do not hide one another or the
    // particles.
    std::sort(_sorted.begin(), _sorted.end(), [](auto& a, auto& b) { return a.first > b.first; });
    if (!_sorted.empty()) {
        glEnable(GL_CULL_FACE);
        // The decals may have left the sprite program current.
        glUseProgram(_mesh.id);
        for (auto& [d, r] : _sorted) DrawMeshRenderer(*r, _mesh, false, 0);
        glDisable(GL_CULL_FACE);
    }
    bool anyClear = false;
    for (const Graphics::MeshCall& c : Graphics::FrameCalls()) anyClear = anyClear || c.material->transparent;
    if (anyClear) {
        glEnable(GL_CULL_FACE);
        glUseProgram(_mesh.id);
        // Transparent queued meshes come after the sorted renderers, in the order they were
        // queued.
        for (const Graphics::MeshCall& c : Graphics::FrameCalls())
            if (InMask(cam.cullingMask, c.layer) && c.material->transparent) DrawImmediate(*c.mesh, c.matrix, *c.material);
        glDisable(GL_CULL_FACE);
    }

    Matrix4 camRot = glm::mat4_cast(cam.transform().Rotation());
    for (Renderer* r : Renderer::All()) {
        RendererKind k = r->Kind();
        if ((k != RendererKind::Line && k != RendererKind::Particles) || !r->SharedMaterial()) continue;
        if (!InMask(cam.cullingMask, r->gameObject().Layer())) continue;
        // Each builder starts by clearing `_sprites`, so a line or particle system gets a draw of
        // its own.
        if (k == RendererKind::Line) BuildLine(static_cast<LineRenderer&>(*r), _cameraPos);
        else BuildParticles(static_cast<ParticleSystem&>(*r), camRot);
        DrawSprites(_sprites.data(), _sprites.size(), *r->SharedMaterial(), viewProj, true);
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);

    // Comes last, since it reads the finished scene from `_hdr`.
    if (bloom) Bloom(_hdr, fbo, w, h);
}

// Takes the bright parts of `scene`, blurs them at half size and adds them in the composite
// written to `outFbo`. Post-process settings must be active, as RenderCamera has checked.
void GlDevice::Bloom(GlTarget& scene, GLuint outFbo, int w, int h) {
    PostProcessSettings* pp = PostProcessVolume::Active();
    // Half size makes the blur cheaper and wider; the lower limit of 1 keeps a one-pixel-high view
    // valid.
    int bw = std::max(w / 2, 1), bh = std::max(h / 2, 1);
    MakeTarget(_bloomA, bw, bh, true, false);
    MakeTarget(_bloomB, bw, bh, true, false);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glBindVertexArray(_emptyVao);
    glActiveTexture(GL_TEXTURE0);

    glBindFramebuffer(GL_FRAMEBUFFER, _bloomA.fbo);
    glViewport(0, 0, bw, bh);
    glUseProgram(_bright.id);
    glUniform1i(_bright["uSource"], 0);
    glUniform1f(_bright["uThreshold"], pp->bloomThreshold);
    glUniform1f(_bright["uKnee"], Clamp01(pp->bloomSoftThreshold));
    glBindTexture(GL_TEXTURE_2D, scene.color);
    glDrawArrays(GL_TRIANGLES, 0, 3);

    glUseProgram(_blur.id);
    glUniform1i(_blur["uSource"], 0);
    // A texture cannot be sampled while it is drawn into, so the image goes A to B for the
    // horizontal blur and B to A for the vertical one. After each round the result is back in A,
    // which the composite reads.
    for (int pass = 0; pass < 2; ++pass) {
        glBindFramebuffer(GL_FRAMEBUFFER, _bloomB.fbo);
        // The step is one texel in texture coordinates: 1/960 for a target 960 wide.
        glUniform2f(_blur["uStep"], 1.0f / static_cast<float>(bw), 0);
        glBindTexture(GL_TEXTURE_2D, _bloomA.color);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glBindFramebuffer(GL_FRAMEBUFFER, _bloomA.fbo);
        glUniform2f(_blur["uStep"], 0, 1.0f / static_cast<float>(bh));
        glBindTexture(GL_TEXTURE_2D, _bloomB.color);
        glDrawArrays(GL_TRIANGLES, 0, 3);
    }

    glBindFramebuffer(GL_FRAMEBUFFER, outFbo);
    glViewport(0, 0, w, h);
    glUseProgram(_composite.id);
    glUniform1i(_composite["uScene"], 0);
    glUniform1i(_composite["uBloom"], 1);
    glUniform1f(_composite["uIntensity"], pp->bloomIntensity);
    glBindTexture(GL_TEXTURE_2D, scene.color);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, _bloomA.color);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    // Other code expects unit 0 to be active.
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(0);
}

// Sets up the state for a run of DrawUi calls, ended by EndUi. DrawUi relies on the program,
// vertex array, array buffer and texture unit bound here, so nothing in between may change them; a
// mesh upload, for one, would.
void GlDevice::BeginUi(GLuint fbo, int w, int h) {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glViewport(0, 0, w, h);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Colour blends as usual, but alpha uses a factor of one so that coverage adds up in the
    // target: 0.5 over 0.5 gives 0.75, where the plain function would give 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(_ui.id);
    glUniform2f(_ui["uScreen"], static_cast<float>(w), static_cast<float>(h));
    glUniform1i(_ui["uTex"], 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(_uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, _uiVbo);
}

void GlDevice::DrawUi(const UiVertex* v, size_t n, GLuint texture, bool alphaOnly) {
    if (n == 0) return;
    glUniform1i(_ui["uAlphaOnly"], alphaOnly ? 1 : 0);
    // Texture 0 means none, so the white texel lets the vertex colour show alone.
    glBindTexture(GL_TEXTURE_2D, texture ? texture : _white.id);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(n * sizeof(UiVertex)), v, GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(n));
}

void GlDevice::EndUi() {
    glDisable(GL_BLEND);
    // Puts back the plain blend function that the separate one in BeginUi replaced.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(0);
}

}  // namespace eng::render
