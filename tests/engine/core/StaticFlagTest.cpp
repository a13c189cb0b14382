// The "static" object flag: read from scene files, checked there, kept by copies and dumps.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/World.h"
#include "tests/support/TestWorld.h"

using namespace eng;

namespace {

class StaticFlag : public ::testing::Test {
protected:
    testing_support::TestWorld tw;
};

// Covers the key set to true, set to false and left out; the last two both read as not static.
TEST_F(StaticFlag, SceneFileSetsItAndCopiesAndDumpsKeepIt) {
    tw.LoadSceneText(R"({"objects": [
        {"name": "Wall", "static": true, "children": [{"name": "Brick"}]},
        {"name": "Crate", "static": false},
        {"name": "Prop"}
    ]})");
    GameObject* wall = tw.FindInScene("Wall");
    EXPECT_TRUE(wall->IsStatic());
    EXPECT_FALSE(tw.FindInScene("Brick")->IsStatic()) << "the flag is per object, not inherited";
    EXPECT_FALSE(tw.FindInScene("Crate")->IsStatic());
    EXPECT_FALSE(tw.FindInScene("Prop")->IsStatic());

    GameObject* copy = tw.world().Instantiate(wall);
    EXPECT_TRUE(copy->IsStatic());
    // Clearing the copy's flag shows that it has its own. It matters for the count below too: a
    // copy dumped as another static "Wall" would raise it to 2.
    copy->SetStatic(false);
    EXPECT_FALSE(copy->IsStatic());
    EXPECT_TRUE(wall->IsStatic());

    Json dump = DumpScenes(tw.world());
    int flagged = 0;
    for (const Json& o : dump["objects"]) {
        // An object that is not static is written without the key at all, not as "static": false,
        // so even Crate, whose file spelled it out, must lack it.
        std::string name = o.value("name", std::string());
        if (name == "Wall") flagged += o.value("static", false) ? 1 : 0;
        else EXPECT_FALSE(o.contains("static")) << name;
    }
    EXPECT_EQ(flagged, 1);
}

// The string "yes" is refused, not read as true, and the message has to give the file, the object
// and the key.
TEST_F(StaticFlag, ANonBooleanFailsTheLoadNamingTheObject) {
    try {
        tw.LoadSceneText(R"({"objects": [{"name": "Floor", "static": "yes"}]})", "level.json");
        FAIL() << "expected a load error";
    } catch (const SceneError& e) {
        std::string what = e.what();
        EXPECT_NE(what.find("level.json"), std::string::npos) << what;
        EXPECT_NE(what.find("Floor"), std::string::npos) << what;
        EXPECT_NE(what.find("static"), std::string::npos) << what;
    }
}

}  // namespace
