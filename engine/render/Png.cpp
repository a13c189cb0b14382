/*
 * Turns RGBA8 pixels into PNG bytes and back, in memory or through files. Write stores what Encode
 * returns, and Read hands a file's bytes to Decode. The two directions use different row orders:
 * Encode takes the bottom row first, while Decode returns the top row first, so pixels sent
 * through both come back upside down.
 */
#include "engine/render/Png.h"

#include <climits>
#include <cstring>

#include <stb_image.h>
#include <stb_image_write.h>

#include "engine/core/Paths.h"

namespace eng::png {

namespace {
constexpr uint8_t kSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};

// Receives the encoder's output, possibly in several pieces, so it appends to the vector passed as
// context.
void AppendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    const auto* p = static_cast<const uint8_t*>(data);
    out->insert(out->end(), p, p + size);
}
}  // namespace

std::vector<uint8_t> Encode(int width, int height, const std::vector<uint8_t>& rgba) {
    std::vector<uint8_t> out;
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return out;
    size_t row = static_cast<size_t>(width) * 4, h = static_cast<size_t>(height);
    // GL rows run bottom up; the file's top row comes first. Short input is padded with zeros.
    std::vector<uint8_t> top(row * h, 0);
    for (size_t y = 0; y < h; ++y) {
        size_t src = (h - 1 - y) * row;
        // Source rows run from last to first, so short input lacks the picture's top rows. Later
        // passes read lower offsets and may still find data, hence continue and not break.
        if (src >= rgba.size()) continue;
        std::memcpy(&top[y * row], &rgba[src], std::min(row, rgba.size() - src));
    }
    // The stride fits an int: at most 8192 * 4 = 32768 bytes. Clearing on failure keeps partial
    // output from passing as a file.
    if (!stbi_write_png_to_func(&AppendBytes, &out, width, height, 4, top.data(), static_cast<int>(row))) out.clear();
    return out;
}

bool Write(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
    std::vector<uint8_t> bytes = Encode(width, height, rgba);
    if (bytes.empty()) return false;
    return Paths::WriteFileAtomic(path, std::string(bytes.begin(), bytes.end()));
}

bool Decode(const std::vector<uint8_t>& f, Image& out, std::string& error) {
    // stb reads other formats too; a sprite named .png that is something else is an error here.
    if (f.size() < 8 || std::memcmp(f.data(), kSignature, 8) != 0) {
        error = "not a PNG file";
        return false;
    }
    if (f.size() > static_cast<size_t>(INT_MAX)) {
        error = "the file is too large";
        return false;
    }
    const auto* data = reinterpret_cast<const stbi_uc*>(f.data());
    int len = static_cast<int>(f.size()), w = 0, h = 0, channels = 0;
    // Reads only the header, so the size limits apply before any pixel memory is allocated.
    if (!stbi_info_from_memory(data, len, &w, &h, &channels)) {
        error = std::string("damaged PNG: ") + stbi_failure_reason();
        return false;
    }
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) {
        error = "bad image size " + std::to_string(w) + "x" + std::to_string(h);
        return false;
    }
    // The final 4 forces RGBA output; channels still reports the file's own count.
    stbi_uc* px = stbi_load_from_memory(data, len, &w, &h, &channels, 4);
    if (!px) {
        error = std::string("damaged PNG: ") + stbi_failure_reason();
        return false;
    }
    out.width = w;
    out.height = h;
    out.rgba.assign(px, px + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    stbi_image_free(px);
    return true;
}

bool Read(const std::string& path, Image& out, std::string& error) {
    std::string s;
    if (!Paths::ReadFile(path, s)) {
        error = "cannot read " + path;
        return false;
    }
    std::vector<uint8_t> bytes(s.begin(), s.end());
    if (!Decode(bytes, out, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

}  // namespace eng::png
