#pragma once
// PNG files through stb_image / stb_image_write: any PNG a paint program saves is read (palette,
// grey, 16-bit, interlaced) as RGBA8; screenshots are written compressed. Failures say why.
#include <cstdint>
#include <string>
#include <vector>

namespace eng::png {

// Rows bottom to top, as GL reads them; the file is written top row first. Empty on failure.
std::vector<uint8_t> Encode(int width, int height, const std::vector<uint8_t>& rgbaBottomUp);
bool Write(const std::string& path, int width, int height, const std::vector<uint8_t>& rgbaBottomUp);

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // rows top to bottom, as in the file
};
inline constexpr int kMaxSide = 8192;  // larger images are refused before decoding (256 MiB of RGBA)
bool Decode(const std::vector<uint8_t>& file, Image& out, std::string& error);
bool Read(const std::string& path, Image& out, std::string& error);

}  // namespace eng::png
