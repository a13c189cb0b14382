#pragma once
// PNG files without a compression library: RGBA8 images in stored (uncompressed) deflate blocks,
// with the CRC-32 and Adler-32 checks the format asks for. The reader takes exactly what the
// writer makes (our screenshots) and says clearly when a file is anything else.
#include <cstdint>
#include <string>
#include <vector>

namespace eng::png {

uint32_t Crc32(const uint8_t* data, size_t n, uint32_t crc = 0);
uint32_t Adler32(const uint8_t* data, size_t n, uint32_t adler = 1);

// Rows bottom to top, as GL reads them; the file is written top row first.
std::vector<uint8_t> Encode(int width, int height, const std::vector<uint8_t>& rgbaBottomUp);
bool Write(const std::string& path, int width, int height, const std::vector<uint8_t>& rgbaBottomUp);

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // rows top to bottom, as in the file
};
bool Decode(const std::vector<uint8_t>& file, Image& out, std::string& error);
bool Read(const std::string& path, Image& out, std::string& error);

}  // namespace eng::png
