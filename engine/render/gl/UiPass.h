#pragma once
// Draws the UI canvases over the 3D image: images (colour, sprite, fill amount, nine-slice
// borders) and texts in DejaVu Sans, in the order each canvas gives.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/render/gl/GlDevice.h"

namespace eng::ui {
class Canvas;
class Graphic;
class Image;
class Text;
}  // namespace eng::ui

namespace eng::render {

// A baked font: glyph boxes of printable Latin-1 in one alpha texture.
struct FontAtlas {
    struct Glyph {
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // texture pixels
        float xoff = 0, yoff = 0, advance = 0;  // pixels at the baked size
    };
    int width = 0, height = 0;
    float pixelSize = 0;
    float ascent = 0, descent = 0, lineGap = 0;
    std::vector<uint8_t> alpha;
    Glyph glyphs[224];  // code points 32..255
    bool Bake(const std::string& ttfPath, float pixelSize, std::string& error);
    const Glyph* Find(uint32_t codepoint) const;
    float Measure(const std::string& utf8, float size) const;
};

class UiPass {
public:
    explicit UiPass(GlDevice& device);
    ~UiPass();
    void Draw(GLuint fbo, int width, int height);

private:
    void Flush(GLuint texture, bool alphaOnly);
    void Quad(const Vector2 p[4], const Vector2 uv[4], const Vector4& color);
    void DrawImage(ui::Image& img, const Vector4& color);
    void DrawSliced(ui::Image& img, const Sprite& sprite, const Vector4& color);
    void DrawText(ui::Text& t, const Vector4& color, float scale);

    GlDevice& _device;
    std::vector<ui::Graphic*> _graphics;
    std::vector<ui::Canvas*> _canvases;
    GLuint _batchTex = 0;
    bool _batchAlpha = false;
    FontAtlas _font;
    GLuint _fontTex = 0;
    bool _fontTried = false;
    std::vector<UiVertex> _verts;
};

}  // namespace eng::render
