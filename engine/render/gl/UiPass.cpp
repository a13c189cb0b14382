/*
 * Turns laid-out UI graphics into textured triangles and hands them to the GL device in batches.
 * Draw walks the root canvases and sends each visible graphic to DrawText, DrawImage or a plain
 * white quad, which append to the shared vertex list _verts. Flush must run before a graphic's
 * vertices are added: it draws the pending ones under their own texture, then makes the new
 * texture current. Neighbours with the same texture and alpha mode therefore share a draw call
 * while the painting order stays intact. Text comes from one bitmap baked at a fixed size and
 * scaled to the size asked for.
 */
#include "engine/render/gl/UiPass.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Asset.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#endif
#include <imgui/imstb_truetype.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace eng::render {

namespace {
constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

// Success is told by the return value alone: a font that overflows the atlas fails after width,
// height and pixelSize have been set.
bool FontAtlas::Bake(const std::string& path, float size, std::string& error) {
    std::string ttf;
    if (!Paths::ReadFile(path, ttf)) {
        error = "cannot read the font " + path;
        return false;
    }
    // stb_truetype keeps pointers into these bytes instead of copying them, so ttf must stay alive
    // until the metrics have been read.
    auto* data = reinterpret_cast<const unsigned char*>(ttf.data());
    stbtt_fontinfo info;
    if (!stbtt_InitFont(&info, data, stbtt_GetFontOffsetForIndex(data, 0))) {
        error = "not a TrueType font: " + path;
        return false;
    }
    width = 1024;
    height = 512;
    pixelSize = size;
    alpha.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    stbtt_bakedchar baked[224];
    int rows = stbtt_BakeFontBitmap(data, 0, size, alpha.data(), width, height, 32, 224, baked);
    // A positive result means that all characters fitted; a negative one counts those that did,
    // and 0 means none.
    if (rows <= 0) {
        error = "the font does not fit its atlas";
        return false;
    }
    // This scale makes ascent minus descent equal to size. Descent is normally negative, being
    // below the baseline, which is why the line height subtracts it.
    float scale = stbtt_ScaleForPixelHeight(&info, size);
    int a, d, g;
    stbtt_GetFontVMetrics(&info, &a, &d, &g);
    ascent = static_cast<float>(a) * scale;
    descent = static_cast<float>(d) * scale;
    lineGap = static_cast<float>(g) * scale;
    for (int i = 0; i < 224; ++i) {
        const stbtt_bakedchar& b = baked[i];
        glyphs[i] = {static_cast<float>(b.x0), static_cast<float>(b.y0), static_cast<float>(b.x1),
                     static_cast<float>(b.y1), b.xoff, b.yoff, b.xadvance};
    }
    return true;
}

// The result is never null: 'A' (65) gives entry 33, while a code point outside 32..255, such as
// 0x20AC, gives the entry of '?', 31.
const FontAtlas::Glyph* FontAtlas::Find(uint32_t cp) const {
    if (cp < 32 || cp > 255) cp = '?';
    return &glyphs[cp - 32];
}

UiPass::UiPass(GlDevice& device) : _device(device) {}
UiPass::~UiPass() {
    // Needs the GL context to be still current. The name stays 0 if no font was baked.
    if (_fontTex) glDeleteTextures(1, &_fontTex);
}

// Gives the width of the widest line, not the sum. The font must have been baked, since pixelSize
// is a divisor; DrawText checks that first.
float FontAtlas::Measure(const std::string& s, float size) const {
    float k = size / pixelSize, w = 0, best = 0;
    for (unsigned char c : s) {
        if (c == '\n') {
            best = std::max(best, w);
            w = 0;
            continue;
        }
        if ((c & 0xC0) == 0x80) continue;
        w += Find(c)->advance * k;
    }
    // The last line has no newline after it to record its width, so it is compared here.
    return std::max(best, w);
}

namespace {
// Decodes one UTF-8 code point; bad bytes read as '?'.
uint32_t NextCodepoint(const std::string& s, size_t& i) {
    // Needs i < s.size(). At least one byte is consumed per call, so a caller's loop ends even on
    // broken text.
    unsigned char c = static_cast<unsigned char>(s[i++]);
    if (c < 0x80) return c;
    // The lead byte's high bits give the number of continuation bytes: 110 means 1, 1110 means 2,
    // 11110 means 3. A stray continuation byte matches none.
    int extra = (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    if (extra < 0) return '?';
    // Keeps the payload bits of the lead byte. For C3 A9, C3 & 1F is 3, and (3 << 6) | 29 hex
    // gives 233.
    uint32_t cp = c & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        // The offending byte is not consumed, so it is decoded afresh by the next call. A sequence
        // cut short by a newline thus cannot swallow it.
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return '?';
        cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    }
    return cp;
}

Vector4 ToV(const Color& c) { return {c.r, c.g, c.b, c.a}; }
}  // namespace

void UiPass::Quad(const Vector2 p[4], const Vector2 uv[4], const Vector4& c) {
    // p: bottom-left, top-left, top-right, bottom-right.
    const int order[6] = {0, 1, 2, 0, 2, 3};
    // Two triangles share the diagonal from bottom-left to top-right, so a quad costs six
    // vertices.
    for (int i : order) _verts.push_back({p[i], uv[i], c});
}

void UiPass::Flush(GLuint texture, bool alphaOnly) {
    // The pending vertices belong to the old state, so they are drawn before it is replaced. With
    // none pending, only the state changes.
    if (!_verts.empty() && (texture != _batchTex || alphaOnly != _batchAlpha)) {
        _device.DrawUi(_verts.data(), _verts.size(), _batchTex, _batchAlpha);
        _verts.clear();
    }
    _batchTex = texture;
    _batchAlpha = alphaOnly;
}

void UiPass::DrawImage(ui::Image& img, const Vector4& color) {
    ui::RectTransform* rt = img.rectTransform();
    if (!rt) return;
    // RuntimeSprite() wins over the cache lookup of img.sprite.
    const std::shared_ptr<Sprite>& sprite = img.RuntimeSprite() ? img.RuntimeSprite() : TextureCache::GetSprite(img.sprite);
    // Without a texture the white one stands in, so the colour alone shows.
    Flush(sprite && sprite->texture ? _device.TextureFor(sprite->texture.get()) : _device.WhiteTexture(), false);
    if (sprite && sprite->texture && img.type == ui::ImageType::Sliced) {
        DrawSliced(img, *sprite, color);
        return;
    }
    // Unit coordinates over the rectangle map into the sprite's part of its texture.
    Vector4 suv = sprite && sprite->texture ? sprite->UvRect() : Vector4(0, 0, 1, 1);
    // suv holds the low corner in x, y and the high one in z, w. With x = 0.25 and z = 0.5, u.x =
    // 0.5 gives 0.375.
    auto tex = [&](const Vector2& u) { return Vector2(suv.x + (suv.z - suv.x) * u.x, suv.y + (suv.w - suv.y) * u.y); };
    ui::Rect r = rt->rect();
    auto at = [&](float u, float v) { return rt->LocalToScreen({r.x + r.width * u, r.y + r.height * v}); };
    float fill = img.fillAmount();
    if (img.type != ui::ImageType::Filled || fill >= 1.0f) {
        Vector2 p[4] = {at(0, 0), at(0, 1), at(1, 1), at(1, 0)};
        Vector2 uv[4] = {tex({0, 0}), tex({0, 1}), tex({1, 1}), tex({1, 0})};
        Quad(p, uv, color);
        return;
    }
    if (fill <= 0) return;
    if (img.fillMethod == ui::FillMethod::Horizontal || img.fillMethod == ui::FillMethod::Vertical) {
        bool h = img.fillMethod == ui::FillMethod::Horizontal;
        // Origin 0 keeps the low end of the axis, others the high end: a fill of 0.3 covers 0 to
        // 0.3 or 0.7 to 1.
        float a = img.fillOrigin == 0 ? 0.0f : 1.0f - fill, b = img.fillOrigin == 0 ? fill : 1.0f;
        Vector2 uv[4] = {h ? Vector2(a, 0) : Vector2(0, a), h ? Vector2(a, 1) : Vector2(0, b),
                         h ? Vector2(b, 1) : Vector2(1, b), h ? Vector2(b, 0) : Vector2(1, a)};
        Vector2 p[4];
        // uv first holds unit positions. The same position places the corner and picks the texel,
        // so a partial fill crops the picture instead of squeezing it.
        for (int i = 0; i < 4; ++i) {
            p[i] = at(uv[i].x, uv[i].y);
            uv[i] = tex(uv[i]);
        }
        Quad(p, uv, color);
        return;
    }
    // Radial fills: a fan from the centre (360), an edge's middle (180) or a corner (90), swept
    // from the origin side, its rim on the rectangle's edge.
    Vector2 centre{0.5f, 0.5f};
    // Angles are in degrees, counter-clockwise from the rectangle's right, in unit coordinates.
    float sweep = 360.0f, start = 0, dir = img.fillClockwise ? -1.0f : 1.0f;
    // Keeps the table index within 0..3.
    int o = img.fillOrigin & 3;
    if (img.fillMethod == ui::FillMethod::Radial360) {
        const float starts[4] = {270, 0, 90, 180};  // origin bottom, right, top, left
        start = starts[o];
    } else {
        // The swept range runs counter-clockwise from `lo`; clockwise fills start at its end.
        bool half = img.fillMethod == ui::FillMethod::Radial180;
        sweep = half ? 180.0f : 90.0f;
        const Vector2 halfCentres[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};  // bottom, left, top, right
        const float halfLo[4] = {0, -90, 180, 90};
        const Vector2 corners[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};  // bottom-left, top-left, top-right, bottom-right
        const float cornerLo[4] = {0, -90, 180, 90};
        centre = half ? halfCentres[o] : corners[o];
        float lo = half ? halfLo[o] : cornerLo[o];
        // With a half fill from the bottom at 0.5, counter-clockwise runs from 0 to 90 and covers
        // the right half; clockwise runs from 180 to 90 and covers the left.
        start = img.fillClockwise ? lo + sweep : lo;
    }
    // Follows a ray from the centre to the nearest side of the unit square it heads for. From
    // (0.5, 0.5), 0 degrees reaches (1, 0.5) and 45 degrees reaches (1, 1), whatever the
    // rectangle's proportions. The 1e-6 tolerance matters when the centre lies on a side: at 90
    // degrees from (0, 0), a cosine rounded just below zero would otherwise give t = 0 and
    // collapse the rim onto the centre.
    auto rim = [&](float deg) {
        float a = deg * math::Deg2Rad;
        Vector2 d{std::cos(a), std::sin(a)};
        float t = 1e9f;
        if (d.x > 1e-6f) t = std::min(t, (1 - centre.x) / d.x);
        if (d.x < -1e-6f) t = std::min(t, -centre.x / d.x);
        if (d.y > 1e-6f) t = std::min(t, (1 - centre.y) / d.y);
        if (d.y < -1e-6f) t = std::min(t, -centre.y / d.y);
        return centre + d * t;
    };
    constexpr int kSteps = 48;
    float total = sweep * fill;
    Vector2 cUv = centre, cP = at(centre.x, centre.y);
    for (int i = 0; i < kSteps; ++i) {
        // Neighbouring steps compute their common angle from the same numbers, so the fan has no
        // gaps. Half of a 360 sweep gives 3.75 degrees per step.
        float a0 = start + dir * total * static_cast<float>(i) / kSteps;
        float a1 = start + dir * total * static_cast<float>(i + 1) / kSteps;
        Vector2 u0 = rim(a0), u1 = rim(a1);
        _verts.push_back({cP, tex(cUv), color});
        _verts.push_back({at(u0.x, u0.y), tex(u0), color});
        _verts.push_back({at(u1.x, u1.y), tex(u1), color});
    }
}

// Draws a three by three grid: corners keep their border size, edges stretch along one axis and
// the middle along both. DrawImage has already checked the rect transform and made the sprite's
// texture current.
void UiPass::DrawSliced(ui::Image& img, const Sprite& sprite, const Vector4& color) {
    ui::RectTransform* rt = img.rectTransform();
    ui::Rect r = rt->rect();
    Vector4 px = sprite.PixelRect(), suv = sprite.UvRect();
    Vector4 b = img.sliceBorder;
    // The image's own border applies as soon as one side is positive; otherwise the sprite's does.
    // The order is left, bottom, right, top.
    if (b.x <= 0 && b.y <= 0 && b.z <= 0 && b.w <= 0) b = sprite.border;
    // Borders never reach past the sprite's middle, nor past the rectangle (then they shrink).
    b.x = Clamp(b.x, 0.0f, px.z);
    // The right border gets only what the left one leaves: with 32 pixels and 20 asked on both
    // sides, it becomes 12.
    b.z = Clamp(b.z, 0.0f, px.z - b.x);
    b.y = Clamp(b.y, 0.0f, px.w);
    b.w = Clamp(b.w, 0.0f, px.w - b.y);
    float k = std::max(img.borderScale, 0.0f);
    float l = b.x * k, rr = b.z * k, bot = b.y * k, top = b.w * k;
    float w = std::abs(r.width), h = std::abs(r.height);
    // Both borders shrink by one factor, keeping their ratio: 20 and 40 in a width of 30 become 10
    // and 20.
    if (l + rr > w && l + rr > 0) {
        float f = w / (l + rr);
        l *= f;
        rr *= f;
    }
    if (bot + top > h && bot + top > 0) {
        float f = h / (bot + top);
        bot *= f;
        top *= f;
    }
    float du = px.z > 0 ? (suv.z - suv.x) / px.z : 0, dv = px.w > 0 ? (suv.w - suv.y) / px.w : 0;
    const float xs[4] = {r.x, r.x + l, r.x + r.width - rr, r.x + r.width};
    const float ys[4] = {r.y, r.y + bot, r.y + r.height - top, r.y + r.height};
    // Texture cuts use the unscaled borders, so borderScale and shrinking change the size on
    // screen but not which texels are shown.
    const float us[4] = {suv.x, suv.x + b.x * du, suv.z - b.z * du, suv.z};
    const float vs[4] = {suv.y, suv.y + b.y * dv, suv.w - b.w * dv, suv.w};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            // A zero border leaves an empty row or column, which needs no quad.
            if (xs[i + 1] - xs[i] == 0 || ys[j + 1] - ys[j] == 0) continue;
            Vector2 p[4] = {rt->LocalToScreen({xs[i], ys[j]}), rt->LocalToScreen({xs[i], ys[j + 1]}),
                            rt->LocalToScreen({xs[i + 1], ys[j + 1]}), rt->LocalToScreen({xs[i + 1], ys[j]})};
            Vector2 uv[4] = {{us[i], vs[j]}, {us[i], vs[j + 1]}, {us[i + 1], vs[j + 1]}, {us[i + 1], vs[j]}};
            Quad(p, uv, color);
        }
}

void UiPass::DrawText(ui::Text& t, const Vector4& color, float scale) {
    ui::RectTransform* rt = t.rectTransform();
    if (!rt || t.text.empty() || _font.pixelSize <= 0) return;
    Flush(_fontTex, true);
    float size = static_cast<float>(std::max(t.fontSize, 1));
    float k = size / _font.pixelSize;
    float lineH = (_font.ascent - _font.descent + _font.lineGap) * k;
    ui::Rect r = rt->rect();
    int lines = 1 + static_cast<int>(std::count(t.text.begin(), t.text.end(), '\n'));
    int a = static_cast<int>(t.alignment);
    int col = a % 3, row = a / 3;  // 0 left/upper, 1 centre/middle, 2 right/lower
    float blockH = lineH * static_cast<float>(lines);
    // Y grows upwards and top is the block's upper edge. Centred, a block of 40 in a height of 100
    // starts at r.y + 70 and ends at r.y + 30.
    float top = row == 0 ? r.y + r.height : row == 1 ? r.y + (r.height + blockH) * 0.5f : r.y + blockH;
    (void)scale;  // the layout already scales: local units are canvas units
    size_t i = 0;
    float baseline = top - _font.ascent * k;
    // The <= lets an empty text after a final newline count as a line, matching the count above; i
    // then passes size() and the loop ends.
    while (i <= t.text.size()) {
        size_t end = t.text.find('\n', i);
        if (end == std::string::npos) end = t.text.size();
        std::string_view line(t.text.data() + i, end - i);
        float w = _font.Measure(std::string(line), size);
        float x = col == 0 ? r.x : col == 1 ? r.x + (r.width - w) * 0.5f : r.x + r.width - w;
        size_t j = i;
        while (j < end) {
            uint32_t cp = NextCodepoint(t.text, j);
            const FontAtlas::Glyph* g = _font.Find(cp);
            // The baked yoff points down from the baseline, hence the subtraction; gy1 is the
            // glyph's top edge.
            float gx0 = x + g->xoff * k, gy1 = baseline - g->yoff * k;
            float gx1 = gx0 + (g->x1 - g->x0) * k, gy0 = gy1 - (g->y1 - g->y0) * k;
            float u0 = g->x0 / static_cast<float>(_font.width), u1 = g->x1 / static_cast<float>(_font.width);
            float v0 = g->y0 / static_cast<float>(_font.height), v1 = g->y1 / static_cast<float>(_font.height);
            Vector2 p[4] = {rt->LocalToScreen({gx0, gy0}), rt->LocalToScreen({gx0, gy1}), rt->LocalToScreen({gx1, gy1}),
                            rt->LocalToScreen({gx1, gy0})};
            // Atlas rows run downwards while y runs up, so the lower corners take v1.
            Vector2 uv[4] = {{u0, v1}, {u0, v0}, {u1, v0}, {u1, v1}};
            // A space draws nothing but still moves the pen.
            if (cp != ' ') Quad(p, uv, color);
            x += g->advance * k;
        }
        baseline -= lineH;
        i = end + 1;
    }
}

void UiPass::Draw(GLuint fbo, int width, int height) {
    ui::Canvas::RootCanvases(_canvases);
    if (_canvases.empty()) return;
    if (!_fontTried) {
        // Set before baking, so a failure is logged once and not retried on later draws.
        _fontTried = true;
        std::string err;
        if (_font.Bake(kFontPath, 48.0f, err)) _fontTex = _device.CreateAlphaTexture(_font.width, _font.height, _font.alpha.data());
        else Log::Error("UI texts will not show: {}", err);
    }
    // Rectangles and scale factors are read below, so the layout has to be settled first.
    ui::Canvas::LayoutAll();
    _device.BeginUi(fbo, width, height);
    _verts.clear();
    _batchTex = _device.WhiteTexture();
    _batchAlpha = false;
    for (ui::Canvas* c : _canvases) {
        c->CollectGraphics(_graphics);
        for (ui::Graphic* g : _graphics) {
            Vector4 color = ToV(g->DrawColor());
            if (color.w <= 0.001f) continue;
            if (auto* text = dynamic_cast<ui::Text*>(g)) {
                // Without a font texture texts are skipped, while images still draw.
                if (_fontTex) DrawText(*text, color, c->scaleFactor());
            } else if (auto* img = dynamic_cast<ui::Image*>(g)) {
                DrawImage(*img, color);
            } else if (ui::RectTransform* rt = g->rectTransform()) {
                Flush(_device.WhiteTexture(), false);
                ui::Rect r = rt->rect();
                Vector2 p[4] = {rt->LocalToScreen({r.x, r.y}), rt->LocalToScreen({r.x, r.y + r.height}),
                                rt->LocalToScreen({r.x + r.width, r.y + r.height}), rt->LocalToScreen({r.x + r.width, r.y})};
                Vector2 uv[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
                Quad(p, uv, color);
            }
        }
    }
    // Flush draws only when the state changes, so the last batch is still waiting here.
    if (!_verts.empty()) _device.DrawUi(_verts.data(), _verts.size(), _batchTex, _batchAlpha);
    _verts.clear();
    _device.EndUi();
}

}  // namespace eng::render
