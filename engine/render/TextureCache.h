#pragma once
// Sprites named by asset path, loaded once and shared by every image that names them: a ".png"
// path is decoded, any other path is an asset file holding a Sprite or a Texture2D. A missing or
// broken file is logged once, naming it, and gives null, so the image draws a plain rectangle.
#include <memory>
#include <string>

#include "engine/render/Texture.h"

namespace eng {

class TextureCache {
public:
    // Null for an empty path and for a file that could not be read.
    static const std::shared_ptr<Sprite>& GetSprite(const std::string& path);
    static void Clear();
};

}  // namespace eng
