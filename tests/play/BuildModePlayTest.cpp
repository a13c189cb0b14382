// Build mode in the game scene, played as a person would: pick the bot in the build panel, turn
// the grid on, press F to build where the aim point snaps, see the bot counter count it, press E
// with the aim on it to delete it; a crate built while the world is frozen hangs until the
// unfreeze.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Png.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "game/arsenal/AbstractWeapon.h"
#include "game/building/BuildingAimTarget.h"
#include "game/building/BuildingBotsLimit.h"
#include "game/building/BuildingController.h"
#include "game/building/BuildingCreator.h"
#include "game/building/BuildingPivot.h"
#include "game/core/GlobalFreezer.h"
#include "game/player/WeaponController.h"
#include "tests/play/PlaySession.h"

using eng::Vector3;
using eng::input::Key;

namespace {

struct Build {
    Build() {
        s.Frames(10);
        creator = BuildingController::CreatorS();
        pivot = BuildingController::Instance->BuildingPivot.Get();
        limit = BuildingController::BotsLimitS();
        aim = &s.world().world().FindObjectOfType<BuildingAimTarget>()->transform();
        count = s.world().FindInScene("BotsCount")->GetComponent<eng::ui::Text>();
    }
    ~Build() { GlobalFreezer::IsFreezed = false; }
    void Click(const char* button) { s.world().FindInScene(button)->GetComponent<eng::ui::Button>()->Press(); }
    int Shown() const { return std::atoi(count->text.c_str()); }

    play::PlaySession s{play::WithoutEastYard};
    BuildingCreator* creator = nullptr;
    BuildingPivot* pivot = nullptr;
    BuildingBotsLimit* limit = nullptr;
    eng::Transform* aim = nullptr;
    eng::ui::Text* count = nullptr;
};

Vector3 Snapped(Vector3 p) { return {std::nearbyint(p.x), std::nearbyint(p.y), std::nearbyint(p.z)}; }

TEST(PlayBuildMode, ABotBuiltOnTheGridIsCountedAndEDeletesIt) {
    Build b;
    const int bots = b.limit->CurrentBotsCount;
    EXPECT_EQ(b.count->text, std::to_string(bots) + " / 9");
    b.Click("BotButton");
    ASSERT_TRUE(b.creator->Preview());
    auto* slot = b.s.world().FindInScene("Player")->GetComponent<WeaponController>();
    ASSERT_TRUE(slot->Weapon);
    EXPECT_EQ(slot->Weapon->InventoryName, "ToolGun");  // building hands over the tool gun
    b.s.Frames(2);
    EXPECT_EQ(b.limit->CurrentBotsCount, bots + 1);  // the ghost bot counts while it exists
    b.Click("GridButton");
    EXPECT_TRUE(b.pivot->GridEnabled());
    b.s.Frames(40);
    const Vector3 target = Snapped(b.aim->Position());
    EXPECT_LT(eng::Distance(b.pivot->transform().Position(), target), 0.01f);
    int built = 0;
    BuildingCreator::OnBuild.Add(&built, [&](eng::Transform*) { ++built; });
    b.s.Tap(Key::F);
    BuildingCreator::OnBuild.Remove(&built);
    ASSERT_EQ(built, 1);
    eng::GameObject* bot = b.creator->LastBuilt();
    ASSERT_TRUE(bot);
    EXPECT_LT(eng::Distance(Vector3{bot->transform().Position().x, 0, bot->transform().Position().z},
                            Vector3{target.x, 0, target.z}),
              0.3f);
    b.s.Frames(5);
    EXPECT_EQ(b.limit->CurrentBotsCount, bots + 2);
    EXPECT_EQ(b.Shown(), bots + 2);
    // Look up a little until the aim point sits on the new bot.
    bool onBot = false;
    for (int i = 0; i < 10 && !onBot; ++i) {
        b.s.DragCamera({0, 3}, 4);
        b.s.Frames(5);
        onBot = b.aim->Position().y > 0.2f;
    }
    ASSERT_TRUE(onBot) << "the view never came onto the bot";
    b.s.Tap(Key::E);
    b.s.Frames(2);
    EXPECT_FALSE(b.creator->LastBuilt()) << "E left the bot under the aim point";
    EXPECT_EQ(b.limit->CurrentBotsCount, bots + 1);
    b.creator->CancelBuild();
    b.s.Frames(2);
    EXPECT_EQ(b.limit->CurrentBotsCount, bots);
    EXPECT_EQ(b.Shown(), bots);
}

TEST(PlayBuildMode, ACrateBuiltDuringAFreezeHangsUntilTheUnfreeze) {
    Build b;
    b.Click("CrateButton");
    b.s.Frames(30);
    GlobalFreezer::Instance->FreezeShortcut();
    b.s.Frames(5);
    ASSERT_TRUE(GlobalFreezer::IsFreezed);
    b.s.Tap(Key::F);
    eng::GameObject* crate = b.creator->LastBuilt();
    ASSERT_TRUE(crate);
    auto* body = crate->GetComponent<eng::Rigidbody>();
    const Vector3 at = body->Position();
    b.s.Seconds(1);
    EXPECT_TRUE(body->IsKinematic());
    EXPECT_LT(eng::Distance(body->Position(), at), 1e-4f);
    GlobalFreezer::Instance->Unfreeze();
    b.s.Frames(2);
    EXPECT_FALSE(body->IsKinematic());
    b.s.Seconds(1);
    EXPECT_GT(eng::Distance(body->Position(), at), 0.05f) << "the crate stayed where it hung";
}

// Build mode left and entered again through the panel, item after item: each pick shows that
// item's ghost on the cursor, and F builds a real, solid one there; the bot's ghost counts once
// however often it is picked.
TEST(PlayBuildMode, EachPickAfterOthersShowsItsGhostOnTheCursorAndBuildsAWholeOne) {
    Build b;
    const int bots = b.limit->CurrentBotsCount;
    const char* picks[][2] = {{"CrateButton", "Crate"}, {"PlankButton", "Plank"}, {"CrateButton", "Crate"},
                              {"BotButton", nullptr},   {"BotButton", nullptr},   {"CrateButton", "Crate"}};
    for (const auto& [button, name] : picks) {
        SCOPED_TRACE(button);
        b.Click("CancelButton");
        b.s.Frames(2);
        ASSERT_FALSE(b.creator->Preview());
        b.Click(button);
        b.s.Frames(40);
        const BuildableObject* ghost = b.creator->Preview();
        ASSERT_TRUE(ghost);
        EXPECT_TRUE(ghost->gameObject().ActiveInHierarchy());
        EXPECT_LT(eng::Distance(b.pivot->transform().Position(), b.aim->Position()), 0.05f) << "the cursor is on the aim";
        if (!name) {
            EXPECT_EQ(b.limit->CurrentBotsCount, bots + 1) << "one ghost bot, not one per pick";
            continue;
        }
        EXPECT_EQ(ghost->gameObject().Name(), name);
        EXPECT_LT(eng::Distance(ghost->transform().Position(), b.pivot->transform().Position()), 0.01f);
        b.s.Tap(Key::F);
        eng::GameObject* built = b.creator->LastBuilt();
        ASSERT_TRUE(built);
        EXPECT_EQ(built->Name(), name);
        // Built on the ground under the aim: it settles resting on it, half its height up.
        auto* body = built->GetComponent<eng::Rigidbody>();
        b.s.Seconds(1.5f);
        EXPECT_FALSE(body->IsKinematic());
        EXPECT_NEAR(body->Position().y, built->transform().LocalScale().y / 2, 0.03f) << "a solid body on the ground";
        eng::World::Get().Destroy(built);
    }
    b.Click("CancelButton");
    b.s.Frames(2);
    EXPECT_EQ(b.limit->CurrentBotsCount, bots);
}

// The real game, drawn: accept the first-play popup, pick the bot in the build panel, turn the grid
// on; the picture shows the translucent ghost straight ahead of the player, above its head.
TEST(PlayBuildMode, TheScreenshotShowsTheGhostOnTheGrid) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("play-build-shot-" + std::to_string(std::random_device{}()));
    fs::create_directories(dir / "data");
    std::ofstream(dir / "input.json") << R"([
        {"t": 3.6, "mouse": [640, 235]}, {"t": 3.7, "mouseButton": "left", "down": true},
        {"t": 3.8, "mouseButton": "left", "down": false},
        {"t": 4.2, "mouse": [205, 580]}, {"t": 4.3, "mouseButton": "left", "down": true},
        {"t": 4.4, "mouseButton": "left", "down": false},
        {"t": 4.8, "mouse": [1220, 450]}, {"t": 4.9, "mouseButton": "left", "down": true},
        {"t": 5.0, "mouseButton": "left", "down": false}])";
    const fs::path shot = dir / "ghost.png";
    const std::string cmd = std::string("\"") + GAME_BINARY + "\" --headless --seconds 6 --input-script \"" +
                            (dir / "input.json").string() + "\" --data-dir \"" + (dir / "data").string() +
                            "\" --screenshot \"" + shot.string() + "\" > \"" + (dir / "out.txt").string() + "\" 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << "the game failed; its output is in " << (dir / "out.txt");
    eng::png::Image img;
    std::string err;
    ASSERT_TRUE(eng::png::Read(shot.string(), img, err)) << err;
    ASSERT_EQ(img.width, 1280);
    // Above the player's head, below the horizon: the ground is green; the ghost is cyan.
    auto cyan = [&](int x0, int x1, int y0, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const uint8_t* p = &img.rgba[(static_cast<size_t>(y) * img.width + static_cast<size_t>(x)) * 4];
                n += p[2] > p[0] + 30 && p[1] > p[0] + 30;
            }
        return n;
    };
    EXPECT_GT(cyan(615, 665, 300, 345), 200) << "no ghost ahead of the player; see " << shot;
    // The grid button's mark is lit: green over the button's grey.
    const uint8_t* g = &img.rgba[(static_cast<size_t>(720 - 450) * img.width + 1180) * 4];
    EXPECT_GT(g[1], g[0] + 20) << "the grid mark is not lit";
    std::error_code ec;
    if (!HasFailure()) fs::remove_all(dir, ec);
}

}  // namespace
