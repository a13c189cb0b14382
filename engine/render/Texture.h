#pragma once
// Textures: RGBA8 images made in code, read from a PNG file or made by a generator named in an
// asset file, render targets with read-back, and sprites. Pixel rows run bottom to top, as GL
// and screen points do.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Math.h"
#include "engine/core/Serde.h"

namespace eng {

enum class FilterMode : uint8_t { Point, Bilinear };
enum class WrapMode : uint8_t { Repeat, Clamp };
template <>
struct EnumNames<FilterMode> {
    static constexpr const char* const list[] = {"point", "bilinear"};
    static constexpr const char* const* names = list;
    static constexpr int count = 2;
};
template <>
struct EnumNames<WrapMode> {
    static constexpr const char* const list[] = {"repeat", "clamp"};
    static constexpr const char* const* names = list;
    static constexpr int count = 2;
};

class Texture : public Asset {
public:
    Texture();
    ~Texture() override;
    static constexpr std::string_view TypeName = "Texture";
    int width = 0;
    int height = 0;
    FilterMode filterMode = FilterMode::Bilinear;
    WrapMode wrapMode = WrapMode::Repeat;
    uint64_t GpuKey() const { return _gpuKey; }
    uint32_t Version() const { return _version; }
    static void Describe(Schema<Texture>& s);

protected:
    uint32_t _version = 1;

private:
    uint64_t _gpuKey;
};

enum class TextureGenerator : uint8_t { White, Checker, Noise, Gradient };
template <>
struct EnumNames<TextureGenerator> {
    static constexpr const char* const list[] = {"white", "checker", "noise", "gradient"};
    static constexpr const char* const* names = list;
    static constexpr int count = 4;
};

class Texture2D : public Texture {
    ENG_ASSET(Texture2D, Texture)
    Texture2D() = default;
    Texture2D(int w, int h);

    // A PNG under assets/ holding the pixels; when set the generator is not used. A file that
    // cannot be read is logged, naming it, and the texture stays plain white.
    std::string file;
    // Settings for a generated texture.
    TextureGenerator generator = TextureGenerator::White;
    Color colorA{1, 1, 1, 1};
    Color colorB{0, 0, 0, 1};
    int cells = 8;      // checker squares per side, noise lattice cells per side
    uint32_t seed = 1;  // noise
    static void Describe(Schema<Texture2D>& s);

    // RGBA8, width * height * 4 bytes; generated on first use when the file named a generator.
    const std::vector<uint8_t>& Pixels();
    void SetPixels(std::vector<uint8_t> rgba, int w, int h);
    void SetPixel(int x, int y, const Color& c);
    Color GetPixel(int x, int y);
    void Apply() { ++_version; }  // after SetPixel calls

    static std::shared_ptr<Texture2D> WhiteTexture();
    static std::shared_ptr<Texture2D> DefaultNoise();
    static std::shared_ptr<Texture2D> Generate(TextureGenerator g, int size, const Color& a, const Color& b,
                                               int cells, uint32_t seed);
    // Decodes a PNG under assets/ (rows flipped to bottom up); null with the reason on failure.
    static std::shared_ptr<Texture2D> FromFile(const std::string& assetPath, std::string& error);

private:
    void EnsurePixels();
    std::vector<uint8_t> _pixels;
    bool _fileRead = false;
};

// An off-screen target. With no GL context the read-back gives transparent black, so headless
// code runs the same path.
class RenderTexture : public Texture {
    ENG_ASSET(RenderTexture, Texture)
    RenderTexture() = default;
    RenderTexture(int w, int h, int depthBits = 24);
    int depth = 24;
    static void Describe(Schema<RenderTexture>& s);

    // Copies the target's pixels (RGBA8, rows bottom to top) into `out`, resized to fit.
    void ReadPixels(std::vector<uint8_t>& out) const;
    // The same into a new texture.
    std::shared_ptr<Texture2D> ToTexture2D() const;

    void MarkRendered() { ++_version; }

private:
    mutable std::vector<uint8_t> _cpu;
};

// A rectangle of a texture with a pivot, for UI images and icons.
class Sprite : public Asset {
    ENG_ASSET(Sprite, Asset)
    std::shared_ptr<Texture2D> texture;
    Vector4 rect{0, 0, 0, 0};  // x, y, width, height in pixels; zero size: the whole texture
    Vector2 pivot{0.5f, 0.5f};
    Vector4 border{0, 0, 0, 0};  // left, bottom, right, top in pixels: the corners a sliced image keeps
    static void Describe(Schema<Sprite>& s);
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> tex, const Vector4& rect, const Vector2& pivot);
    Vector4 PixelRect() const;  // rect, or the whole texture
    Vector4 UvRect() const;     // u0, v0, u1, v1
};

}  // namespace eng
