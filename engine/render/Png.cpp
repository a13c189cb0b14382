#include "engine/render/Png.h"

#include <array>
#include <cstring>
#include <fstream>

#include "engine/core/Paths.h"

namespace eng::png {

namespace {
const std::array<uint32_t, 256>& CrcTable() {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    return table;
}

void Put32(std::vector<uint8_t>& v, uint32_t x) {
    v.push_back(static_cast<uint8_t>(x >> 24));
    v.push_back(static_cast<uint8_t>(x >> 16));
    v.push_back(static_cast<uint8_t>(x >> 8));
    v.push_back(static_cast<uint8_t>(x));
}
uint32_t Get32(const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

void Chunk(std::vector<uint8_t>& out, const char type[4], const std::vector<uint8_t>& data) {
    Put32(out, static_cast<uint32_t>(data.size()));
    size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    Put32(out, Crc32(out.data() + start, out.size() - start));
}

constexpr uint8_t kSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};
}  // namespace

uint32_t Crc32(const uint8_t* data, size_t n, uint32_t crc) {
    const auto& t = CrcTable();
    crc = ~crc;
    for (size_t i = 0; i < n; ++i) crc = t[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

uint32_t Adler32(const uint8_t* data, size_t n, uint32_t adler) {
    uint32_t a = adler & 0xFFFF, b = adler >> 16;
    for (size_t i = 0; i < n; ++i) {
        a = (a + data[i]) % 65521u;
        b = (b + a) % 65521u;
    }
    return (b << 16) | a;
}

std::vector<uint8_t> Encode(int width, int height, const std::vector<uint8_t>& rgba) {
    size_t w = static_cast<size_t>(width > 0 ? width : 0), h = static_cast<size_t>(height > 0 ? height : 0);
    // Raw scanlines: filter byte 0, then the row, top row first.
    std::vector<uint8_t> raw;
    raw.reserve((w * 4 + 1) * h);
    for (size_t y = 0; y < h; ++y) {
        raw.push_back(0);
        size_t src = (h - 1 - y) * w * 4;
        for (size_t i = 0; i < w * 4; ++i) raw.push_back(src + i < rgba.size() ? rgba[src + i] : 0);
    }
    std::vector<uint8_t> z = {0x78, 0x01};
    size_t pos = 0;
    do {
        size_t len = std::min<size_t>(65535, raw.size() - pos);
        bool last = pos + len >= raw.size();
        z.push_back(last ? 1 : 0);
        z.push_back(static_cast<uint8_t>(len));
        z.push_back(static_cast<uint8_t>(len >> 8));
        z.push_back(static_cast<uint8_t>(~len));
        z.push_back(static_cast<uint8_t>(~len >> 8));
        z.insert(z.end(), raw.begin() + static_cast<std::ptrdiff_t>(pos), raw.begin() + static_cast<std::ptrdiff_t>(pos + len));
        pos += len;
    } while (pos < raw.size());
    Put32(z, Adler32(raw.data(), raw.size()));

    std::vector<uint8_t> out(kSignature, kSignature + 8);
    std::vector<uint8_t> ihdr;
    Put32(ihdr, static_cast<uint32_t>(w));
    Put32(ihdr, static_cast<uint32_t>(h));
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, no filter, no interlace
    Chunk(out, "IHDR", ihdr);
    Chunk(out, "IDAT", z);
    Chunk(out, "IEND", {});
    return out;
}

bool Write(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
    std::vector<uint8_t> bytes = Encode(width, height, rgba);
    return Paths::WriteFileAtomic(path, std::string(bytes.begin(), bytes.end()));
}

bool Decode(const std::vector<uint8_t>& f, Image& out, std::string& error) {
    if (f.size() < 8 || std::memcmp(f.data(), kSignature, 8) != 0) {
        error = "not a PNG file";
        return false;
    }
    size_t p = 8;
    std::vector<uint8_t> z;
    bool haveHeader = false, ended = false;
    while (p + 12 <= f.size() && !ended) {
        uint32_t len = Get32(&f[p]);
        if (len > f.size() - p - 12) {
            error = "a chunk runs past the end of the file";
            return false;
        }
        const uint8_t* type = &f[p + 4];
        const uint8_t* data = &f[p + 8];
        if (Crc32(type, len + 4) != Get32(data + len)) {
            error = "a chunk's CRC does not match";
            return false;
        }
        if (!std::memcmp(type, "IHDR", 4)) {
            if (len != 13 || data[8] != 8 || data[9] != 6 || data[12] != 0) {
                error = "only 8-bit RGBA images without interlacing are read";
                return false;
            }
            out.width = static_cast<int>(Get32(data));
            out.height = static_cast<int>(Get32(data + 4));
            haveHeader = true;
        } else if (!std::memcmp(type, "IDAT", 4)) {
            z.insert(z.end(), data, data + len);
        } else if (!std::memcmp(type, "IEND", 4)) {
            ended = true;
        }
        p += 12 + len;
    }
    if (!haveHeader || !ended) {
        error = "the file is cut short";
        return false;
    }
    if (out.width <= 0 || out.height <= 0 || out.width > 16384 || out.height > 16384) {
        error = "bad image size";
        return false;
    }
    if (z.size() < 6 || (z[0] & 0x0F) != 8) {
        error = "the image data is not a deflate stream";
        return false;
    }
    std::vector<uint8_t> raw;
    size_t q = 2;
    bool last = false;
    while (!last) {
        if (q + 5 > z.size()) {
            error = "the image data is cut short";
            return false;
        }
        uint8_t hdr = z[q];
        last = hdr & 1;
        if ((hdr >> 1) & 3) {
            error = "compressed deflate blocks are not supported (only stored blocks)";
            return false;
        }
        uint16_t len = static_cast<uint16_t>(z[q + 1] | (z[q + 2] << 8));
        uint16_t nlen = static_cast<uint16_t>(z[q + 3] | (z[q + 4] << 8));
        if (static_cast<uint16_t>(~len) != nlen || q + 5 + len > z.size()) {
            error = "a stored block is damaged";
            return false;
        }
        raw.insert(raw.end(), z.begin() + static_cast<std::ptrdiff_t>(q + 5), z.begin() + static_cast<std::ptrdiff_t>(q + 5 + len));
        q += 5 + len;
    }
    if (q + 4 > z.size() || Get32(&z[q]) != Adler32(raw.data(), raw.size())) {
        error = "the image data's Adler-32 check does not match";
        return false;
    }
    size_t w = static_cast<size_t>(out.width), h = static_cast<size_t>(out.height);
    if (raw.size() != (w * 4 + 1) * h) {
        error = "the image data has the wrong length";
        return false;
    }
    out.rgba.resize(w * h * 4);
    for (size_t y = 0; y < h; ++y) {
        const uint8_t* row = &raw[y * (w * 4 + 1)];
        if (row[0] != 0) {
            error = "only unfiltered rows are read";
            return false;
        }
        std::memcpy(&out.rgba[y * w * 4], row + 1, w * 4);
    }
    return true;
}

bool Read(const std::string& path, Image& out, std::string& error) {
    std::string s;
    if (!Paths::ReadFile(path, s)) {
        error = "cannot read " + path;
        return false;
    }
    std::vector<uint8_t> bytes(s.begin(), s.end());
    return Decode(bytes, out, error);
}

}  // namespace eng::png
