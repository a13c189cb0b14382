/*
 * Starts a scene that holds only a PC_Boot component and checks that GameScene replaces it, using
 * two small scene files and a resolver that maps each scene name to its file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "game/core/PC_Boot.h"
#include "tests/support/TestWorld.h"

namespace {

TEST(PC_Boot, LoadsTheGameSceneInPlaceOfTheBootAfterATenthOfASecond) {
    testing_support::TestWorld tw;
    auto dir = std::filesystem::path(tw.DataDir());
    std::ofstream(dir / "Boot.json") << R"({"name":"Boot","objects":[{"name":"Boot","components":[{"type":"PC_Boot"}]}]})";
    std::ofstream(dir / "GameScene.json") << R"({"name":"GameScene","objects":[{"name":"Marker"}]})";
    tw.world().SetSceneResolver([dir](const std::string& name) { return (dir / (name + ".json")).string(); });
    tw.world().LoadSceneNow("Boot");

    // Four steps reach 0.08 s, short of a tenth; two more reach 0.12 s, past it.
    tw.StepSeconds(0.08f, 0.02f);
    EXPECT_EQ(tw.FindInScene("Marker"), nullptr);
    tw.StepSeconds(0.04f, 0.02f);
    EXPECT_NE(tw.FindInScene("Marker"), nullptr);
    EXPECT_EQ(tw.FindInScene("Boot"), nullptr);
}

}  // namespace
