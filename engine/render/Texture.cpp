/*
 * Holds image data on the CPU and counts its changes in _version. Texture2D fills its pixels
 * lazily: Pixels, GetPixel and SetPixel go through EnsurePixels, which decodes the PNG or runs the
 * generator when needed. RenderTexture instead copies its pixels back through the installed
 * RenderModule, and Sprite turns a pixel rectangle into texture coordinates.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/render/Mesh.h"
#include "engine/render/Png.h"
#include "engine/render/RenderModule.h"

namespace eng {

namespace {
// Clamps first, then rounds to nearest: 0.5 gives 127.5 and so 128, and 1.7 gives 255.
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(Clamp01(v) * 255.0f)); }

// Unsigned overflow wraps by definition, so the same x, y and seed mix to the same bits on every
// platform. The low 24 bits fit a float exactly, and the result runs from 0 to 1 with both ends
// possible.
float Hash(uint32_t x, uint32_t y, uint32_t seed) {
    uint32_t h = x * 374761393u + y * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return static_cast<float>(h & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}
}  // namespace

Texture::Texture() : _gpuKey(NextGpuKey()) {}
// Only queues the key on a list that Mesh holds; no GL call is made here, so a texture can be
// destroyed without a GL context.
Texture::~Texture() { Mesh::ReleasedKeys().push_back(_gpuKey); }

void Texture::Describe(Schema<Texture>& s) {
    s.Field("width", &Texture::width, "pixels");
    s.Field("height", &Texture::height, "pixels");
    s.Field("filterMode", &Texture::filterMode, "point or bilinear");
    s.Field("wrapMode", &Texture::wrapMode, "repeat or clamp");
}

Texture2D::Texture2D(int w, int h) {
    width = w;
    height = h;
    _pixels.assign(static_cast<size_t>(std::max(w, 0)) * static_cast<size_t>(std::max(h, 0)) * 4, 255);
}

void Texture2D::Describe(Schema<Texture2D>& s) {
    s.Field("file", &Texture2D::file, "PNG file under assets/ with the pixels; empty: generated");
    s.Field("generator", &Texture2D::generator, "white, checker, noise or gradient (bottom colorB to top colorA)");
    s.Field("colorA", &Texture2D::colorA, "first colour");
    s.Field("colorB", &Texture2D::colorB, "second colour");
    s.Field("cells", &Texture2D::cells, "checker squares or noise cells per side");
    s.Field("seed", &Texture2D::seed, "noise seed");
}

void Texture2D::EnsurePixels() {
    if (!file.empty() && !_fileRead) {
        // Set before the attempt, so a file that fails is tried and logged once, not on every
        // access.
        _fileRead = true;
        std::string error;
        if (auto t = FromFile(file, error)) {
            SetPixels(std::move(t->_pixels), t->width, t->height);
            return;
        }
        Log::Error("Texture {} could not be read, drawn plain: {}", file, error);
        SetPixels(std::vector<uint8_t>(4 * 4 * 4, 255), 4, 4);
        return;
    }
    size_t want = static_cast<size_t>(std::max(width, 0)) * static_cast<size_t>(std::max(height, 0)) * 4;
    // Only the size is compared, so changing the generator settings once pixels exist does not
    // rebuild them.
    if (_pixels.size() == want && want > 0) return;
    if (width <= 0 || height <= 0) width = height = 64;
    auto g = Generate(generator, width, colorA, colorB, cells, seed);
    _pixels = g->_pixels;
    // Generate limits the side to 4096, so the real size is copied back; if a width of 5000 were
    // kept, the size test above would fail and rebuild on every call.
    width = g->width;
    height = g->height;
    ++_version;
}

const std::vector<uint8_t>& Texture2D::Pixels() {
    EnsurePixels();
    return _pixels;
}

void Texture2D::SetPixels(std::vector<uint8_t> rgba, int w, int h) {
    width = w;
    height = h;
    _pixels = std::move(rgba);
    // Short data is padded with transparent black and long data is cut, so _pixels fits w x h for
    // the indexing in SetPixel and GetPixel.
    _pixels.resize(static_cast<size_t>(std::max(w, 0)) * static_cast<size_t>(std::max(h, 0)) * 4, 0);
    ++_version;
}

void Texture2D::SetPixel(int x, int y, const Color& c) {
    // Comes before the range test because it may set width and height. _version is left alone by
    // this method's own write, so a batch of writes needs just one Apply().
    EnsurePixels();
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    uint8_t* p = &_pixels[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
    p[0] = ToByte(c.r);
    p[1] = ToByte(c.g);
    p[2] = ToByte(c.b);
    p[3] = ToByte(c.a);
}

Color Texture2D::GetPixel(int x, int y) {
    EnsurePixels();
    // Positions outside the image read the nearest edge pixel, while SetPixel ignores them.
    x = Clamp(x, 0, width - 1);
    y = Clamp(y, 0, height - 1);
    const uint8_t* p = &_pixels[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

std::shared_ptr<Texture2D> Texture2D::Generate(TextureGenerator g, int size, const Color& a, const Color& b,
                                               int cells, uint32_t seed) {
    size = std::clamp(size, 1, 4096);
    cells = std::max(cells, 1);
    // The constructor already fills size x size pixels, so the EnsurePixels inside SetPixel
    // returns at once and does not call Generate again.
    auto t = std::make_shared<Texture2D>(size, size);
    auto mix = [](const Color& x, const Color& y, float f) {
        return Color{x.r + (y.r - x.r) * f, x.g + (y.g - x.g) * f, x.b + (y.b - x.b) * f, x.a + (y.a - x.a) * f};
    };
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            Color c = a;
            // Samples at pixel centres, so u and v stay strictly between 0 and 1: size 4 gives
            // 0.125, 0.375, 0.625 and 0.875.
            float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(size);
            float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(size);
            switch (g) {
                case TextureGenerator::White: c = a; break;
                case TextureGenerator::Checker: {
                    int cx = static_cast<int>(u * static_cast<float>(cells)), cy = static_cast<int>(v * static_cast<float>(cells));
                    c = ((cx + cy) & 1) ? b : a;
                    break;
                }
                case TextureGenerator::Noise: {
                    // Value noise that tiles: the lattice wraps at `cells`.
                    float fx = u * static_cast<float>(cells), fy = v * static_cast<float>(cells);
                    int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
                    float tx = fx - static_cast<float>(ix), ty = fy - static_cast<float>(iy);
                    // Smoothstep: 0.25 becomes 0.15625. The slope is zero at both ends, so no
                    // creases show along the lattice lines.
                    tx = tx * tx * (3 - 2 * tx);
                    ty = ty * ty * (3 - 2 * ty);
                    auto h = [&](int px, int py) {
                        return Hash(static_cast<uint32_t>(px % cells), static_cast<uint32_t>(py % cells), seed);
                    };
                    float n0 = h(ix, iy) + (h(ix + 1, iy) - h(ix, iy)) * tx;
                    float n1 = h(ix, iy + 1) + (h(ix + 1, iy + 1) - h(ix, iy + 1)) * tx;
                    c = mix(b, a, n0 + (n1 - n0) * ty);
                    break;
                }
                case TextureGenerator::Gradient: c = mix(b, a, v); break;
            }
            t->SetPixel(x, y, c);
        }
    t->generator = g;
    t->colorA = a;
    t->colorB = b;
    t->cells = cells;
    t->seed = seed;
    return t;
}

std::shared_ptr<Texture2D> Texture2D::FromFile(const std::string& assetPath, std::string& error) {
    png::Image img;
    if (!png::Read(Paths::AssetPath(assetPath), img, error)) return nullptr;
    auto t = std::make_shared<Texture2D>();
    size_t row = static_cast<size_t>(img.width) * 4, h = static_cast<size_t>(img.height);
    std::vector<uint8_t> up(img.rgba.size());
    for (size_t y = 0; y < h; ++y) std::copy_n(&img.rgba[(h - 1 - y) * row], row, &up[y * row]);
    t->SetPixels(std::move(up), img.width, img.height);
    t->file = assetPath;
    // Without this the first Pixels() would see `file` set and decode the PNG again.
    t->_fileRead = true;
    return t;
}

std::shared_ptr<Texture2D> Texture2D::WhiteTexture() {
    // The holder is allocated once and never deleted, so ~Texture does not run for this texture
    // during static destruction.
    static auto* t = new std::shared_ptr<Texture2D>(Generate(TextureGenerator::White, 4, {1, 1, 1, 1}, {1, 1, 1, 1}, 1, 1));
    return *t;
}

std::shared_ptr<Texture2D> Texture2D::DefaultNoise() {
    static auto* t = new std::shared_ptr<Texture2D>(Generate(TextureGenerator::Noise, 128, {1, 1, 1, 1}, {0, 0, 0, 1}, 16, 7));
    return *t;
}

RenderTexture::RenderTexture(int w, int h, int depthBits) {
    width = w;
    height = h;
    depth = depthBits;
}

void RenderTexture::Describe(Schema<RenderTexture>& s) { s.Field("depth", &RenderTexture::depth, "depth bits: 0, 16 or 24"); }

void RenderTexture::ReadPixels(std::vector<uint8_t>& out) const {
    size_t n = static_cast<size_t>(std::max(width, 0)) * static_cast<size_t>(std::max(height, 0)) * 4;
    // Zero-filled when the size changes; with no GL attached nothing is read over those zeros.
    if (_cpu.size() != n) _cpu.assign(n, 0);
    if (RenderModule* m = RenderModule::Instance(); m && m->HasGl()) m->ReadRenderTexture(*this, _cpu);
    out = _cpu;
}

std::shared_ptr<Texture2D> RenderTexture::ToTexture2D() const {
    auto t = std::make_shared<Texture2D>(width, height);
    std::vector<uint8_t> px;
    ReadPixels(px);
    t->SetPixels(std::move(px), width, height);
    return t;
}

void Sprite::Describe(Schema<Sprite>& s) {
    s.Field("texture", &Sprite::texture, "the texture asset");
    s.Field("rect", &Sprite::rect, "x, y, width, height in pixels (zero size: whole texture)");
    s.Field("pivot", &Sprite::pivot, "0..1 inside the rect");
    s.Field("border", &Sprite::border, "left, bottom, right, top in pixels kept unstretched by sliced images");
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> tex, const Vector4& rect, const Vector2& pivot) {
    auto s = std::make_shared<Sprite>();
    s->texture = std::move(tex);
    s->rect = rect;
    s->pivot = pivot;
    return s;
}

Vector4 Sprite::PixelRect() const {
    // The rect counts only if both sides are positive: 8, 8, 32, 0 means the whole texture, with
    // the offset dropped.
    if (rect.z > 0 && rect.w > 0) return rect;
    if (!texture) return {0, 0, 0, 0};
    return {0, 0, static_cast<float>(texture->width), static_cast<float>(texture->height)};
}

Vector4 Sprite::UvRect() const {
    Vector4 r = PixelRect();
    if (!texture || texture->width <= 0 || texture->height <= 0) return {0, 0, 1, 1};
    float w = static_cast<float>(texture->width), h = static_cast<float>(texture->height);
    // On a 256 x 128 texture, rect 64, 32, 64, 64 gives 0.25, 0.25, 0.5, 0.75.
    return {r.x / w, r.y / h, (r.x + r.z) / w, (r.y + r.w) / h};
}

}  // namespace eng
