// PNG files through the image library: a round trip keeps every pixel and flips GL's bottom-up
// rows into file order, files saved in other pixel formats read as RGBA, and damaged or
// oversized files are refused with a reason instead of crashing.
#include <gtest/gtest.h>

#include <cstring>

#include <stb_image_write.h>

#include "engine/render/Png.h"

using namespace eng;

namespace {

// Gives every byte a value that depends on its position, for example 26 * 7 + 26 / 13 = 184 at
// index 26. The i / 13 term keeps rows different: at width 64 a row is 256 bytes, and i * 7 alone
// would repeat exactly from row to row, hiding a wrong row order.
std::vector<uint8_t> Pattern(int w, int h) {
    std::vector<uint8_t> px(static_cast<size_t>(w * h * 4));
    for (size_t i = 0; i < px.size(); ++i) px[i] = static_cast<uint8_t>((i * 7 + i / 13) & 0xFF);
    return px;
}

// Write callback for the image library. ctx is the vector passed to the writer, and each call adds
// its n bytes at the end, so output arriving in several pieces stays in order.
void Append(void* ctx, void* data, int n) {
    auto* v = static_cast<std::vector<uint8_t>*>(ctx);
    v->insert(v->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + n);
}

TEST(Png, RoundTripFlipsBottomUpRowsToFileOrder) {
    for (auto [w, h] : {std::pair{1, 1}, std::pair{3, 2}, std::pair{300, 200}}) {
        std::vector<uint8_t> px = Pattern(w, h);
        std::vector<uint8_t> file = png::Encode(w, h, px);
        png::Image img;
        std::string err;
        ASSERT_TRUE(png::Decode(file, img, err)) << err;
        EXPECT_EQ(img.width, w);
        EXPECT_EQ(img.height, h);
        size_t row = static_cast<size_t>(w) * 4;
        // Decode leaves the rows in file order, top first, so decoded row y must equal source row
        // h - 1 - y. For the 3 x 2 image, decoded row 0 is source row 1, which starts at byte 12.
        for (int y = 0; y < h; ++y)
            ASSERT_EQ(0, std::memcmp(&img.rgba[static_cast<size_t>(y) * row], &px[static_cast<size_t>(h - 1 - y) * row], row))
                << "row " << y << " of " << w << "x" << h;
    }
}

TEST(Png, ScreenshotsAreCompressed) {
    std::vector<uint8_t> flat(320 * 180 * 4, 200);
    // The flat image is 230400 bytes, so the file must stay below 11520.
    EXPECT_LT(png::Encode(320, 180, flat).size(), flat.size() / 20);
    EXPECT_TRUE(png::Encode(0, 10, flat).empty()) << "no image, no file";
}

TEST(Png, GreyAndRgbFilesReadAsOpaqueRgba) {
    const uint8_t grey[4] = {0, 85, 170, 255};
    const uint8_t rgb[6] = {255, 0, 0, 0, 0, 255};
    struct Case {
        int w, comp;
        const uint8_t* px;
        std::vector<uint8_t> expect;
    };
    // Grey is copied into all three colour channels, so 85 becomes 85, 85, 85, and the added alpha
    // is 255. The images are one row high, which keeps row order out of this test.
    for (const Case& c : {Case{4, 1, grey, {0, 0, 0, 255, 85, 85, 85, 255, 170, 170, 170, 255, 255, 255, 255, 255}},
                          Case{2, 3, rgb, {255, 0, 0, 255, 0, 0, 255, 255}}}) {
        std::vector<uint8_t> file;
        // Written with the library directly because these inputs have one and three channels. The
        // last argument is the row stride in bytes: 4 * 1 for grey and 2 * 3 for RGB.
        ASSERT_TRUE(stbi_write_png_to_func(&Append, &file, c.w, 1, c.comp, c.px, c.w * c.comp));
        png::Image img;
        std::string err;
        ASSERT_TRUE(png::Decode(file, img, err)) << err;
        EXPECT_EQ(img.rgba, c.expect) << c.comp << " channels";
    }
}

TEST(Png, DamagedFilesAreRefusedWithAReason) {
    std::vector<uint8_t> good = png::Encode(64, 64, Pattern(64, 64));
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* expect;
    };
    // The signature and IHDR take 33 bytes and the IDAT length and type another 8, so cutting at
    // 60 leaves a valid header and just 19 bytes of compressed data.
    std::vector<uint8_t> cut(good.begin(), good.begin() + 60);
    std::vector<uint8_t> scrambled = good;
    // Starts at the first byte of compressed data and stops before the 12-byte IEND chunk. The
    // header still reads correctly, so the refusal has to come from the data.
    for (size_t i = 41; i < scrambled.size() - 12; ++i) scrambled[i] = static_cast<uint8_t>(i * 31);
    std::vector<uint8_t> huge = good;
    // The width is big-endian in bytes 16 to 19. The IHDR checksum isn't recomputed, yet the
    // reason reported must still be the size.
    huge[18] = 0x4E;  // IHDR width 20000: past our limit, inside the library's
    huge[19] = 0x20;
    std::vector<uint8_t> notPng = {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0};
    for (const Case& c : {Case{"cut", cut, "damaged"}, Case{"scrambled", scrambled, "damaged"},
                          Case{"huge", huge, "size"}, Case{"gif", notPng, "not a PNG"}, Case{"empty", {}, "not a PNG"}}) {
        png::Image img;
        std::string err;
        EXPECT_FALSE(png::Decode(c.bytes, img, err)) << c.name;
        EXPECT_NE(err.find(c.expect), std::string::npos) << c.name << ": " << err;
    }
}

TEST(Png, ReadNamesTheFile) {
    png::Image img;
    std::string err;
    EXPECT_FALSE(png::Read("/nonexistent/shot.png", img, err));
    EXPECT_NE(err.find("/nonexistent/shot.png"), std::string::npos) << err;
}

}  // namespace
