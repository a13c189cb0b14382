// Textures and sprites from files: a texture asset naming a PNG gets its pixels bottom row first,
// the sprite cache shares one sprite per path, and a missing or damaged file is logged by name
// and never stops the game (a plain white texture, a null sprite drawn as a plain rectangle).
#include <gtest/gtest.h>

#include "engine/core/Asset.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/render/Png.h"
#include "engine/render/RenderModule.h"
#include "engine/render/TextureCache.h"
#include "tests/support/TestWorld.h"

using namespace eng;

namespace {

// Runs before main, so the render types are registered by the time the fixture constructs tw.
static bool registered = (testing_support::AddRegistrar(&RegisterRenderComponents), true);

class TextureFile : public ::testing::Test {
protected:
    // Capturing starts after tw has been constructed, so LinesNaming counts lines logged from here
    // on. The log is global, so TearDown turns capturing off again for the tests that follow.
    void SetUp() override { Log::Capture(true); }
    void TearDown() override { Log::Capture(false); }
    // A 1 x 2 PNG: red on top, blue below.
    std::string TwoRows(const std::string& name) {
        // The first four bytes are the bottom row, opaque blue, and the next four the top row,
        // opaque red. Two different colours make a swapped row order visible.
        std::vector<uint8_t> bottomUp = {0, 0, 255, 255, 255, 0, 0, 255};
        std::string path = tw.DataDir() + "/" + name;
        EXPECT_TRUE(png::Write(path, 1, 2, bottomUp));
        return path;
    }
    // Returns the full path so that one file's path can be written straight into the JSON of
    // another.
    std::string WriteText(const std::string& name, const std::string& text) {
        std::string path = tw.DataDir() + "/" + name;
        EXPECT_TRUE(Paths::WriteFileAtomic(path, text));
        return path;
    }
    int LinesNaming(const std::string& what) {
        int n = 0;
        for (const std::string& l : Log::Captured())
            if (l.find(what) != std::string::npos) ++n;
        return n;
    }
    testing_support::TestWorld tw;
};

TEST_F(TextureFile, AssetNamingAPngReadsItBottomRowFirst) {
    std::string png = TwoRows("rows.png");
    auto tex = Assets::Load<Texture2D>(WriteText("rows.json", R"({"type": "Texture2D", "file": ")" + png + R"("})"));
    ASSERT_TRUE(tex);
    // Pixels() comes before the size checks, so they hold whether the PNG is decoded on loading or
    // on first use.
    tex->Pixels();
    EXPECT_EQ(tex->width, 1);
    EXPECT_EQ(tex->height, 2);
    EXPECT_GT(tex->GetPixel(0, 0).b, 0.99f) << "row 0 is the bottom";
    EXPECT_GT(tex->GetPixel(0, 1).r, 0.99f);
}

TEST_F(TextureFile, BrokenFilesAreLoggedByNameAndDrawPlain) {
    std::string garbage = WriteText("garbage.png", "this is not an image");
    auto tex = Assets::Load<Texture2D>(WriteText("bad.json", R"({"type": "Texture2D", "file": ")" + garbage + R"("})"));
    // A damaged image doesn't make the asset null. The texture still exists and has usable white
    // pixels, so its users need no special case.
    ASSERT_TRUE(tex);
    tex->Pixels();
    EXPECT_EQ(tex->width, 4) << "a plain white stand-in";
    EXPECT_GT(tex->GetPixel(1, 1).r, 0.99f);
    EXPECT_EQ(LinesNaming("garbage.png"), 1);

    // Three different failures: no file at all, a file that isn't an image, and JSON that ends
    // after its opening brace. Each path is asked for twice because a failure must be remembered
    // like a success, or every request would log another line.
    for (const std::string& path : {tw.DataDir() + "/missing.png", garbage, WriteText("text.json", "{")}) {
        EXPECT_EQ(TextureCache::GetSprite(path), nullptr) << path;
        EXPECT_EQ(TextureCache::GetSprite(path), nullptr) << "asked again, not logged again";
    }
    EXPECT_EQ(LinesNaming("missing.png"), 1);
    EXPECT_EQ(LinesNaming("garbage.png"), 2) << "the texture asset's line and the sprite's";
    EXPECT_EQ(LinesNaming("text.json"), 1);
    // An empty path means that no sprite was asked for, so it gives null without counting as an
    // error.
    EXPECT_EQ(TextureCache::GetSprite(""), nullptr) << "no sprite named: nothing logged";
}

TEST_F(TextureFile, OneSpritePerPathWithItsBorder) {
    std::string png = TwoRows("shared.png");
    const auto& a = TextureCache::GetSprite(png);
    ASSERT_TRUE(a);
    // The same pointer, not just equal contents, shows that the second request came from the
    // cache. The sprite made straight from a PNG covers the whole 1 x 2 texture.
    EXPECT_EQ(a.get(), TextureCache::GetSprite(png).get()) << "loaded once";
    EXPECT_EQ(a->PixelRect(), Vector4(0, 0, 1, 2));
    // The inner WriteText runs first and returns the texture asset's path for the sprite's JSON,
    // so loading goes from sprite to texture to PNG. Four different border numbers would expose
    // any swapped sides.
    std::string spriteFile = WriteText("framed.json", R"({"type": "Sprite", "texture": {"asset": ")" +
                                                          WriteText("t.json", R"({"type": "Texture2D", "file": ")" + png + R"("})") +
                                                          R"("}, "border": [1, 2, 3, 4]})");
    const auto& s = TextureCache::GetSprite(spriteFile);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->border, Vector4(1, 2, 3, 4));
}

}  // namespace
