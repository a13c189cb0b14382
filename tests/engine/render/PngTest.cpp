// Our PNG writer and reader: check values from the formats' definitions, a round trip through
// several stored blocks, and clear refusals of damaged files.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/render/Png.h"

using namespace eng;

namespace {

TEST(Png, ChecksumsMatchTheirStandardCheckValues) {
    const std::string s = "123456789";
    EXPECT_EQ(png::Crc32(reinterpret_cast<const uint8_t*>(s.data()), s.size()), 0xCBF43926u);
    const std::string w = "Wikipedia";
    EXPECT_EQ(png::Adler32(reinterpret_cast<const uint8_t*>(w.data()), w.size()), 0x11E60398u);
}

std::vector<uint8_t> Pattern(int w, int h) {
    std::vector<uint8_t> px(static_cast<size_t>(w * h * 4));
    for (size_t i = 0; i < px.size(); ++i) px[i] = static_cast<uint8_t>((i * 7 + i / 13) & 0xFF);
    return px;
}

TEST(Png, RoundTripFlipsBottomUpRowsToFileOrder) {
    for (auto [w, h] : {std::pair{1, 1}, std::pair{3, 2}, std::pair{300, 200}}) {  // 300x200 needs 4 stored blocks
        std::vector<uint8_t> px = Pattern(w, h);
        std::vector<uint8_t> file = png::Encode(w, h, px);
        png::Image img;
        std::string err;
        ASSERT_TRUE(png::Decode(file, img, err)) << err;
        EXPECT_EQ(img.width, w);
        EXPECT_EQ(img.height, h);
        size_t row = static_cast<size_t>(w) * 4;
        for (int y = 0; y < h; ++y)
            ASSERT_EQ(0, std::memcmp(&img.rgba[static_cast<size_t>(y) * row], &px[static_cast<size_t>(h - 1 - y) * row], row))
                << "row " << y << " of " << w << "x" << h;
    }
}

TEST(Png, DamagedFilesAreRefusedWithAReason) {
    std::vector<uint8_t> good = png::Encode(4, 4, Pattern(4, 4));
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* expect;
    };
    std::vector<uint8_t> badCrc = good;
    badCrc[40] ^= 0xFF;  // inside IDAT
    std::vector<uint8_t> cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() - 20));
    std::vector<uint8_t> notPng = {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0};
    for (const Case& c : {Case{"crc", badCrc, "CRC"}, Case{"cut", cut, "past the end"}, Case{"gif", notPng, "not a PNG"},
                          Case{"empty", {}, "not a PNG"}}) {
        png::Image img;
        std::string err;
        EXPECT_FALSE(png::Decode(c.bytes, img, err)) << c.name;
        EXPECT_NE(err.find(c.expect), std::string::npos) << c.name << ": " << err;
    }
}

}  // namespace
