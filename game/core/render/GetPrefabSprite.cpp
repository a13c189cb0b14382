/*
 * Paints a template's icon pixel by pixel and remembers it. GetSpriteFromPrefab looks in a cache
 * shared by the whole process and calls Render on a miss; Render fills the tile, collects one box
 * per mesh renderer, fits them all into the picture and paints them in renderer order, later ones
 * over earlier ones.
 */
#include "game/core/render/GetPrefabSprite.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

namespace {

// An entry matches by address, but its icon counts only while the reference still leads to that
// same object.
struct CachedIcon {
    eng::GameObject* key = nullptr;
    eng::Ref<eng::GameObject> alive;  // a freed template's address may come back for another
    std::shared_ptr<eng::Sprite> sprite;
};

std::vector<CachedIcon>& Cache() {
    static std::vector<CachedIcon> cache;
    return cache;
}

eng::Color TileColor(const std::string& name) {
    const size_t h = std::hash<std::string>{}(name);
    // Takes one byte of the hash per channel and maps it to 0.25 to 0.60, so tiles are neither
    // black nor glaring: byte 0 gives 0.25, byte 255 gives 0.60.
    auto channel = [h](int shift) { return 0.25f + 0.35f * static_cast<float>((h >> shift) & 0xFF) / 255.0f; };
    return {channel(0), channel(8), channel(16), 1.0f};
}

// Capped at 1 because factors above 1 are used for lit areas; the result is opaque whatever alpha
// came in.
eng::Color Shade(eng::Color c, float k) {
    return {std::min(c.r * k, 1.0f), std::min(c.g * k, 1.0f), std::min(c.b * k, 1.0f), 1.0f};
}

struct Box {
    float x0, y0, x1, y1;  // side view: forward (z) across, up (y) up
    eng::Color color;
};

std::shared_ptr<eng::Sprite> Render(eng::GameObject& prefab) {
    const int n = GetPrefabSprite::kSize;
    auto tex = std::make_shared<eng::Texture2D>(n, n);
    const eng::Color tile = TileColor(prefab.Name());
    const eng::Color rim = Shade(tile, 0.6f);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) tex->SetPixel(x, y, (x < 4 || y < 4 || x >= n - 4 || y >= n - 4) ? rim : tile);

    std::vector<eng::MeshRenderer*> renderers;
    prefab.GetComponentsInChildren(renderers, true);
    const eng::Vector3 origin = prefab.transform().Position();
    std::vector<Box> boxes;
    for (eng::MeshRenderer* r : renderers) {
        const eng::Bounds b = r->WorldBounds();
        const eng::Vector3 lo = b.Min() - origin, hi = b.Max() - origin;
        const auto& mats = r->SharedMaterials();
        const eng::Color c = mats.empty() || !mats[0] ? r->color : mats[0]->color();
        boxes.push_back({lo.z, lo.y, hi.z, hi.y, c});
    }
    // A template without mesh renderers keeps the bare tile.
    if (!boxes.empty()) {
        float x0 = boxes[0].x0, y0 = boxes[0].y0, x1 = boxes[0].x1, y1 = boxes[0].y1;
        for (const Box& b : boxes) {
            x0 = std::min(x0, b.x0), y0 = std::min(y0, b.y0);
            x1 = std::max(x1, b.x1), y1 = std::max(y1, b.y1);
        }
        // The small floor avoids a division by zero when all the boxes together have no extent.
        const float span = std::max({x1 - x0, y1 - y0, 1e-4f});
        // The longer side fills three quarters of the icon, 96 of 128 pixels. Boxes spanning 2 by
        // 1 units get scale 48, so they cover 16 to 112 across and 40 to 88 up.
        const float scale = (n * 0.75f) / span;
        const float cx = (x0 + x1) * 0.5f, cy = (y0 + y1) * 0.5f;
        auto px = [&](float v, float c) { return static_cast<int>(std::lround(n * 0.5f + (v - c) * scale)); };
        for (const Box& b : boxes) {
            // At least 3 pixels, so a thin barrel still shows.
            int ax = px(b.x0, cx), bx = std::max(px(b.x1, cx), ax + 3);
            int ay = px(b.y0, cy), by = std::max(px(b.y1, cy), ay + 3);
            ax = std::clamp(ax, 0, n - 1), bx = std::clamp(bx, 0, n), ay = std::clamp(ay, 0, n - 1), by = std::clamp(by, 0, n);
            const eng::Color edge = Shade(b.color, 0.5f);
            for (int y = ay; y < by; ++y)
                for (int x = ax; x < bx; ++x) {
                    const bool border = x == ax || y == ay || x == bx - 1 || y == by - 1;
                    // Lit from above: the top half a little brighter.
                    tex->SetPixel(x, y, border ? edge : Shade(b.color, y > (ay + by) / 2 ? 1.15f : 0.9f));
                }
        }
    }
    tex->Apply();
    return eng::Sprite::Create(tex, eng::Vector4(0, 0, static_cast<float>(n), static_cast<float>(n)), {0.5f, 0.5f});
}

}  // namespace

std::shared_ptr<eng::Sprite> GetPrefabSprite::GetSpriteFromPrefab(eng::GameObject* prefab) {
    if (!prefab) return nullptr;
    auto& cache = Cache();
    for (CachedIcon& c : cache)
        if (c.key == prefab) {
            if (c.alive.Get() == prefab) return c.sprite;
            // The address now belongs to a new template, so the entry is taken over and redrawn
            // instead of showing the old icon.
            c.alive = prefab;
            c.sprite = Render(*prefab);
            return c.sprite;
        }
    cache.push_back({prefab, eng::Ref<eng::GameObject>(prefab), Render(*prefab)});
    return cache.back().sprite;
}

// Sprites already handed out live on through their shared pointers; only the cache lets go.
void GetPrefabSprite::ClearCache() { Cache().clear(); }
