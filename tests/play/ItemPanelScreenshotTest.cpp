// The real game, drawn off-screen: after the item key the panel is up with a made icon on each
// weapon button (a tinted tile with the weapon's model on it), the locked ones darkened.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <string>

#include "engine/core/Json.h"
#include "engine/render/Png.h"

namespace {

namespace fs = std::filesystem;

class ItemPanelScreenshotTest : public ::testing::Test {
protected:
    ItemPanelScreenshotTest() {
        dir = fs::temp_directory_path() / ("play-panel-" + std::to_string(std::random_device{}()));
        fs::create_directories(dir);
    }
    ~ItemPanelScreenshotTest() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    fs::path dir;
};

TEST_F(ItemPanelScreenshotTest, TheItemKeyShowsThePanelWithAnIconOnEveryWeaponButton) {
    std::ofstream(dir / "input.json") << R"([{"t": 1.0, "key": "i", "down": true}, {"t": 1.1, "key": "i", "down": false}])";
    const fs::path shot = dir / "panel.png";
    const std::string cmd = std::string("\"") + GAME_BINARY + "\" --seconds 2 --input-script \"" +
                            (dir / "input.json").string() + "\" --screenshot \"" + shot.string() + "\" --data-dir \"" +
                            (dir / "data").string() + "\" > \"" + (dir / "out.txt").string() + "\" 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << "the game failed; its output is in " << (dir / "out.txt");
    eng::png::Image img;
    std::string err;
    ASSERT_TRUE(eng::png::Read(shot.string(), img, err)) << err;
    ASSERT_EQ(img.width, 1280);
    ASSERT_EQ(img.height, 720);
    auto colourAt = [&](int x, int yTop) {
        const uint8_t* p = &img.rgba[(static_cast<size_t>(yTop) * 1280 + static_cast<size_t>(x)) * 4];
        return uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
    };
    auto brightness = [&](int x, int yTop) {
        const uint32_t c = colourAt(x, yTop);
        return int(c >> 16) + int((c >> 8) & 0xFF) + int(c & 0xFF);
    };
    // The panel's dark back, left of the weapon row.
    EXPECT_LT(brightness(330, 420), 3 * 70) << "no panel";
    // Eight weapon buttons 84 px apart from x 386 on the row at y 235 from the top; the grab guns
    // and the rifle are the player's from the start, the others are locked.
    for (int i = 0; i < 8; ++i) {
        const int x = 386 + 84 * i;
        std::set<uint32_t> colours;
        for (int y = 235 - 34; y <= 235 + 34; y += 2)
            for (int dx = -34; dx <= 34; dx += 2) colours.insert(colourAt(x + dx, y));
        EXPECT_GE(colours.size(), 3u) << "the icon at x " << x << " shows a tile and a model";
    }
    EXPECT_GT(brightness(554 - 30, 235 - 30), brightness(638 - 30, 235 - 30)) << "a locked icon is darker";
}

}  // namespace
