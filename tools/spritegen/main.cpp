// Writes the touch controls' and the status bar's sprites as PNG files, white on transparent so the images' colours
// tint them, drawn from distance functions with one pixel of anti-aliasing:
//   spritegen <assets folder>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <stb_image_write.h>

namespace {
namespace fs = std::filesystem;

// Coverage of a shape whose signed distance (pixels, negative inside) is d.
float Cover(float d) { return std::clamp(0.5f - d, 0.0f, 1.0f); }
float Circle(float x, float y, float r) { return std::hypot(x, y) - r; }
float Ring(float x, float y, float r, float halfWidth) { return std::abs(std::hypot(x, y) - r) - halfWidth; }
float Segment(float x, float y, float ax, float ay, float bx, float by, float halfWidth) {
    float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
    float t = std::clamp((px * dx + py * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    return std::hypot(px - dx * t, py - dy * t) - halfWidth;
}

// Alpha per pixel from a function of the offset from the centre (y up), in [0, 1].
bool Write(const fs::path& path, int size, const std::function<float(float, float)>& alpha) {
    std::vector<uint8_t> px(static_cast<size_t>(size * size * 4));
    float c = static_cast<float>(size) * 0.5f;
    for (int row = 0; row < size; ++row)
        for (int col = 0; col < size; ++col) {
            float x = static_cast<float>(col) + 0.5f - c, y = c - (static_cast<float>(row) + 0.5f);
            uint8_t* p = &px[static_cast<size_t>((row * size + col) * 4)];
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<uint8_t>(std::lround(std::clamp(alpha(x, y), 0.0f, 1.0f) * 255.0f));
        }
    fs::create_directories(path.parent_path());
    if (!stbi_write_png(path.string().c_str(), size, size, 4, px.data(), size * 4)) {
        std::fprintf(stderr, "spritegen: cannot write %s\n", path.string().c_str());
        return false;
    }
    return true;
}

// A round button: a translucent face, a solid rim and the icon on top; pressed, the face fills in.
float Button(float x, float y, float face, float icon) {
    float rim = Cover(Ring(x, y, 59, 3));
    float disc = Cover(Circle(x, y, 60)) * face;
    return std::max({disc * (1 - icon), rim, icon});
}

float JumpIcon(float x, float y) {
    // An upward chevron over a short bar.
    float d = std::min({Segment(x, y, -22, -2, 0, 20, 6), Segment(x, y, 0, 20, 22, -2, 6), Segment(x, y, 0, 14, 0, -24, 6)});
    return Cover(d);
}

float FireIcon(float x, float y) {
    // Cross-hairs: a ring, four ticks and a dot.
    float d = std::min({Ring(x, y, 20, 3.5f), Segment(x, y, 0, 12, 0, 32, 3.5f), Segment(x, y, 0, -12, 0, -32, 3.5f),
                        Segment(x, y, 12, 0, 32, 0, 3.5f), Segment(x, y, -12, 0, -32, 0, 3.5f), Circle(x, y, 5)});
    return Cover(d);
}
// The syringe status icons (64 px): a badge with the effect's sign cut out of it.
float Badge(float x, float y, float sign) { return Cover(Circle(x, y, 30)) * (1 - sign) * 0.9f + Cover(Ring(x, y, 29, 2)) * sign; }
float HealthSign(float x, float y) { return Cover(std::min(Segment(x, y, 0, -16, 0, 16, 5), Segment(x, y, -16, 0, 16, 0, 5))); }
float DamageSign(float x, float y) {
    // A blade point up over a cross guard.
    return Cover(std::min({Segment(x, y, 0, -6, 0, 18, 4), Segment(x, y, -11, -8, 11, -8, 3.5f), Segment(x, y, 0, -8, 0, -18, 3)}));
}
float JumpSign(float x, float y) { return Cover(std::min(Segment(x, y, -13, -2, 0, 12, 4), Segment(x, y, 0, 12, 13, -2, 4))); }
float SizeSign(float x, float y) {
    // Two arrows pointing apart along the diagonal.
    return Cover(std::min({Segment(x, y, -14, -14, 14, 14, 3.5f), Segment(x, y, 14, 14, 4, 14, 3.5f), Segment(x, y, 14, 14, 14, 4, 3.5f),
                           Segment(x, y, -14, -14, -4, -14, 3.5f), Segment(x, y, -14, -14, -14, -4, 3.5f)}));
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: spritegen <assets folder>\n");
        return 2;
    }
    const fs::path ui = fs::path(argv[1]) / "ui";
    bool ok = true;
    // Stick: a ring with a faint floor, and its knob.
    ok &= Write(ui / "stick_ring.png", 128, [](float x, float y) {
        return std::max(Cover(Ring(x, y, 59, 3)), Cover(Circle(x, y, 60)) * 0.18f);
    });
    ok &= Write(ui / "stick_knob.png", 64, [](float x, float y) {
        return std::max(Cover(Circle(x, y, 29)) * 0.75f, Cover(Ring(x, y, 28, 2.5f)));
    });
    // Camera pad's knob: a hollow ring, so the view behind stays readable while dragging.
    ok &= Write(ui / "pad_knob.png", 96, [](float x, float y) {
        return std::max(Cover(Ring(x, y, 42, 3)), Cover(Circle(x, y, 43)) * 0.2f);
    });
    ok &= Write(ui / "button_jump.png", 128, [](float x, float y) { return Button(x, y, 0.3f, JumpIcon(x, y)); });
    ok &= Write(ui / "button_jump_pressed.png", 128, [](float x, float y) { return Button(x, y, 0.7f, JumpIcon(x, y)); });
    ok &= Write(ui / "button_fire.png", 128, [](float x, float y) { return Button(x, y, 0.3f, FireIcon(x, y)); });
    ok &= Write(ui / "button_fire_pressed.png", 128, [](float x, float y) { return Button(x, y, 0.7f, FireIcon(x, y)); });
    ok &= Write(ui / "status_health.png", 64, [](float x, float y) { return Badge(x, y, HealthSign(x, y)); });
    ok &= Write(ui / "status_damage.png", 64, [](float x, float y) { return Badge(x, y, DamageSign(x, y)); });
    ok &= Write(ui / "status_jump.png", 64, [](float x, float y) { return Badge(x, y, JumpSign(x, y)); });
    ok &= Write(ui / "status_size.png", 64, [](float x, float y) { return Badge(x, y, SizeSign(x, y)); });
    if (!ok) return 1;
    std::printf("spritegen: sprites written under %s\n", ui.string().c_str());
    return 0;
}
