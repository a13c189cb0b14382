/*
 * Checks when scene loads take effect and what a failed one leaves behind, using small files
 * written under the test world's data directory. A resolver set by the fixture turns a scene name
 * into one of those files. LoadScene is only a request: the change is seen after the next
 * tw.Step(), and errors go to the log, whereas LoadSceneNow and LoadTemplate throw SceneError to
 * the caller. The template tests also redirect the process-wide assets directory and put it back
 * as their last step.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/SceneLoader.h"
#include "tests/support/TestWorld.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {
// Broken is well-formed JSON whose fault is an unknown component type, so its load fails with
// object X already described in the file. That makes it a test for leftovers, which a syntax error
// would not be.
struct SceneLoads : ::testing::Test {
    testing_support::TestWorld tw;
    fs::path dir;
    void SetUp() override {
        dir = fs::path(tw.DataDir()) / "scenes";
        fs::create_directories(dir);
        Write("One", R"({"objects":[{"name":"FromOne"}]})");
        Write("Two", R"({"objects":[{"name":"FromTwo"}]})");
        Write("Broken", R"({"objects":[{"name":"X","components":[{"type":"Missing"}]}]})");
        // The resolver keeps a pointer to the fixture and reads dir at each call. The world that
        // holds it is a member of the same fixture, so the pointer stays valid as long as the
        // world does.
        tw.world().SetSceneResolver([this](const std::string& n) { return (dir / (n + ".json")).string(); });
    }
    void Write(const std::string& name, const std::string& text) { std::ofstream(dir / (name + ".json")) << text; }
};
}  // namespace

// Walks through One, then One and Two, then Two alone, then One alone, with a step after each
// request.
TEST_F(SceneLoads, SingleReplacesAdditiveAddsUnloadRemoves) {
    tw.world().LoadScene("One");
    EXPECT_EQ(tw.FindInScene("FromOne"), nullptr);  // at the end of the frame
    tw.Step();
    EXPECT_NE(tw.FindInScene("FromOne"), nullptr);
    // The second argument makes the load additive; without it, the last load below also removes
    // Two.
    tw.world().LoadScene("Two", true);
    tw.Step();
    EXPECT_NE(tw.FindInScene("FromOne"), nullptr);
    EXPECT_NE(tw.FindInScene("FromTwo"), nullptr);
    tw.world().UnloadScene("One");
    tw.Step();
    EXPECT_EQ(tw.FindInScene("FromOne"), nullptr);
    EXPECT_NE(tw.FindInScene("FromTwo"), nullptr);
    tw.world().LoadScene("One");
    tw.Step();
    EXPECT_EQ(tw.FindInScene("FromTwo"), nullptr);
    EXPECT_EQ(tw.world().ActiveScene()->Name(), "One");
}

TEST_F(SceneLoads, ABrokenSceneFileIsReportedAndLeavesNoHalfScene) {
    tw.world().LoadScene("Broken");
    tw.Step();
    EXPECT_TRUE(Log::Contains("Broken"));
    EXPECT_TRUE(Log::Contains("Missing"));
    EXPECT_EQ(tw.FindInScene("X"), nullptr);
    // The name resolves to a path, but there is no such file; the direct call throws instead of
    // logging.
    EXPECT_THROW(tw.world().LoadSceneNow("NoSuchScene"), SceneError);
}

// A scene made by code takes objects straight away, with no step in between.
TEST_F(SceneLoads, RunTimeSceneTakesNewObjects) {
    Scene* s = tw.world().CreateScene("Runtime");
    GameObject* g = tw.world().CreateObject("made", s);
    EXPECT_EQ(g->GetScene(), s);
    EXPECT_TRUE(g->ActiveInHierarchy());
    EXPECT_EQ(tw.FindInScene("made"), g);
}

TEST_F(SceneLoads, TemplatesLoadOnceAndInstantiateIntoTheActiveScene) {
    fs::path tdir = fs::path(tw.DataDir()) / "assets" / "templates";
    fs::create_directories(tdir);
    std::ofstream(tdir / "Thing.json") << R"({"name":"Thing","children":[{"name":"Part"}]})";
    std::string oldAssets = Paths::AssetsDir();
    Paths::SetAssetsDir((fs::path(tw.DataDir()) / "assets").string());
    GameObject* t1 = tw.world().LoadTemplate("templates/Thing.json");
    GameObject* t2 = tw.world().LoadTemplate("templates/Thing.json");
    // The same pointer twice means the second call did not build the template again.
    EXPECT_EQ(t1, t2);
    EXPECT_FALSE(t1->ActiveInHierarchy());  // templates never live
    EXPECT_EQ(tw.FindInScene("Thing"), nullptr);
    GameObject* copy = tw.world().Instantiate(t1, Vector3(0, 1, 0), QuatIdentity());
    EXPECT_TRUE(copy->ActiveInHierarchy());
    // Children are copied with the root: Part is there although only Thing was passed in.
    EXPECT_EQ(copy->transform().ChildCount(), 1);
    EXPECT_THROW(tw.world().LoadTemplate("templates/None.json"), SceneError);
    Paths::SetAssetsDir(oldAssets);
}

TEST_F(SceneLoads, AMissingOrBrokenSceneKeepsTheCurrentOnePlaying) {
    tw.world().LoadScene("One");
    tw.Step();
    // Holds on to the very object from before the failed loads. Looking it up by name each time
    // would also accept a scene that was removed and loaded afresh.
    Ref<GameObject> one(tw.FindInScene("FromOne"));
    ASSERT_TRUE(one);
    for (const char* bad : {"Broken", "NoSuchScene"}) {
        // Drops messages captured so far, so the check below can be met only by this round's load.
        Log::ClearCaptured();
        tw.world().LoadScene(bad);
        tw.Step();
        EXPECT_TRUE(Log::Contains(bad)) << bad;
        EXPECT_TRUE(one) << bad;
        EXPECT_TRUE(one->ActiveInHierarchy()) << bad;
        EXPECT_EQ(tw.world().ActiveScene()->Name(), "One") << bad;
    }
    EXPECT_THROW(tw.world().LoadSceneNow("Broken"), SceneError);
    EXPECT_TRUE(one);
    // The failed loads must not leave an empty scene in the list either.
    EXPECT_EQ(tw.world().Scenes().size(), 1u);
}

TEST_F(SceneLoads, TemplatesInstancingTemplatesStopAtTheNestingLimit) {
    fs::path tdir = fs::path(tw.DataDir()) / "assets" / "templates";
    fs::create_directories(tdir);
    // A chain of templates, each only an instance of the next: no object nesting, only files.
    const int n = SceneLoader::kMaxNesting + 5;
    // Writes T0 to T(n-1), each pointing at the next, and then T(n) as a plain object that ends
    // the chain. Loading T0 therefore has to open five files more than kMaxNesting counts, and one
    // more for the end.
    for (int i = 0; i < n; ++i)
        std::ofstream(tdir / ("T" + std::to_string(i) + ".json"))
            << R"({"instance": "templates/T)" << (i + 1) << R"(.json", "name": "T)" << i << R"("})";
    std::ofstream(tdir / ("T" + std::to_string(n) + ".json")) << R"({"name": "End"})";
    std::string oldAssets = Paths::AssetsDir();
    Paths::SetAssetsDir((fs::path(tw.DataDir()) / "assets").string());
    try {
        tw.world().LoadTemplate("templates/T0.json");
        // ADD_FAILURE records the failure and carries on, where FAIL would return from the test
        // before the assets directory is restored.
        ADD_FAILURE() << "expected an error";
    } catch (const SceneError& e) {
        EXPECT_NE(std::string(e.what()).find("nested deeper than"), std::string::npos) << e.what();
    }
    // A deep template placed deep in a scene: the two depths add up.
    std::string deep = R"({"name": "Leaf"})";
    // Each round wraps the text so far in one more object, giving 200 D objects above the Leaf;
    // the scene then adds 100 S objects above the instance, about 300 levels in all.
    for (int i = 0; i < 200; ++i) deep = R"({"name": "D", "children": [)" + deep + "]}";
    std::ofstream(tdir / "Deep.json") << deep;
    std::string scene = R"({"instance": "templates/Deep.json", "name": "Placed"})";
    for (int i = 0; i < 100; ++i) scene = R"({"name": "S", "children": [)" + scene + "]}";
    try {
        tw.LoadSceneText(R"({"objects": [)" + scene + "]}", "deep.json");
        ADD_FAILURE() << "expected an error";
    } catch (const SceneError& e) {
        std::string msg = e.what();
        // The error has to name the scene file and the object that places the template, which is
        // where the two depths meet.
        EXPECT_NE(msg.find("deep.json: object 'Placed'"), std::string::npos) << msg;
        EXPECT_NE(msg.find("nested deeper than"), std::string::npos) << msg;
    }
    // A short chain is fine.
    GameObject* t = tw.world().LoadTemplate("templates/T" + std::to_string(n - 3) + ".json");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Name(), "T" + std::to_string(n - 3));
    Paths::SetAssetsDir(oldAssets);
}
