/*
 * Turns an asset path into a shared sprite and keeps the result in one process-wide map. GetSprite
 * looks the path up first and calls Load on a miss; a null result is stored like a sprite, so a
 * broken file is not tried again until Clear empties the map.
 */
#include "engine/render/TextureCache.h"

#include <unordered_map>

#include "engine/core/Log.h"

namespace eng {

namespace {
// Allocated once and not deleted, so the sprites are not destroyed during static teardown at exit.
std::unordered_map<std::string, std::shared_ptr<Sprite>>& Cache() {
    static auto* c = new std::unordered_map<std::string, std::shared_ptr<Sprite>>();
    return *c;
}

// Folds A to Z in `s` but not in `tail`, so `tail` must be lower case: "Icon.PNG" ends with
// ".png".
bool EndsWith(const std::string& s, std::string_view tail) {
    if (s.size() < tail.size()) return false;
    for (size_t i = 0; i < tail.size(); ++i) {
        char c = s[s.size() - tail.size() + i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != tail[i]) return false;
    }
    return true;
}

std::shared_ptr<Sprite> Load(const std::string& path) {
    if (EndsWith(path, ".png")) {
        std::string error;
        auto tex = Texture2D::FromFile(path, error);
        if (!tex) {
            Log::Error("Sprite {} could not be loaded, drawn plain: {}", path, error);
            return nullptr;
        }
        tex->wrapMode = WrapMode::Clamp;  // sprites never tile; repeat would bleed the far edge in
        return Sprite::Create(std::move(tex), {0, 0, 0, 0}, {0.5f, 0.5f});
    }
    try {
        auto asset = Assets::Load<Asset>(path);
        if (auto s = std::dynamic_pointer_cast<Sprite>(asset)) return s;
        if (auto t = std::dynamic_pointer_cast<Texture2D>(asset)) return Sprite::Create(t, {0, 0, 0, 0}, {0.5f, 0.5f});
        Log::Error("Sprite {} could not be loaded, drawn plain: it holds a {}, not a sprite or texture", path,
                   asset ? std::string(asset->Type().name) : std::string("nothing"));
    } catch (const std::exception& e) {
        Log::Error("Sprite {} could not be loaded, drawn plain: {}", path, e.what());
    }
    return nullptr;
}
}  // namespace

// The reference points into the map: adding other paths leaves it valid, Clear does not, so copy
// the pointer to keep a sprite.
const std::shared_ptr<Sprite>& TextureCache::GetSprite(const std::string& path) {
    static const std::shared_ptr<Sprite> none;
    if (path.empty()) return none;
    auto& cache = Cache();
    auto it = cache.find(path);
    if (it == cache.end()) it = cache.emplace(path, Load(path)).first;
    return it->second;
}

void TextureCache::Clear() { Cache().clear(); }

}  // namespace eng
