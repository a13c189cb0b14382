/*
 * Writes small JSON assets, loads them by type through eng::Assets and checks their values, change
 * notices and error messages. The ValueAssets fixture points the global assets path at a folder of
 * its own and restores the old path afterwards, because later tests read through the same setting.
 * ShippedValueAssets leaves the path alone and reads the game's own files.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Paths.h"
#include "engine/core/SceneLoader.h"
#include "game/core/AnimationEventAsset.h"
#include "game/core/FloatAccumulatedVar.h"
#include "game/core/FloatArrayVariable.h"
#include "game/core/FloatVariable.h"
#include "game/core/IntVariable.h"
#include "tests/support/TestWorld.h"

namespace {

// A private asset folder, so each case writes the files it needs.
struct ValueAssets : ::testing::Test {
    testing_support::TestWorld tw;
    std::string oldAssets;
    std::filesystem::path dir;

    void SetUp() override {
        oldAssets = eng::Paths::AssetsDir();
        dir = std::filesystem::path(tw.DataDir()) / "assets";
        // Creates both levels at once. An output file stream makes no directories, so without this
        // Write would fail without a word.
        std::filesystem::create_directories(dir / "values");
        eng::Paths::SetAssetsDir(dir.string());
    }
    void TearDown() override { eng::Paths::SetAssetsDir(oldAssets); }
    // The temporary stream closes at the end of the statement, so the file is complete before a
    // Load that follows. The path is relative to the assets folder, just as Load takes it.
    void Write(const std::string& rel, const std::string& text) { std::ofstream(dir / rel) << text; }
};

TEST_F(ValueAssets, VariablesReportEveryWriteAndAreSharedByPath) {
    Write("values/f.json", R"({"type": "FloatVariable", "_value": 1.5})");
    Write("values/i.json", R"({"type": "IntVariable", "_value": 4})");
    auto f = eng::Assets::Load<FloatVariable>("values/f.json");
    auto i = eng::Assets::Load<IntVariable>("values/i.json");
    ASSERT_TRUE(f && i);
    EXPECT_FLOAT_EQ(f->Value(), 1.5f);
    EXPECT_EQ(i->Value(), 4);
    // A second load of the same path gives the same object, so users of that path share its value
    // and listeners.
    EXPECT_EQ(eng::Assets::Load<FloatVariable>("values/f.json"), f);

    std::vector<float> fs;
    std::vector<int> is;
    f->OnValueChanged.Add(&fs, [&](float v) { fs.push_back(v); });
    i->OnValueChanged.Add(&is, [&](int v) { is.push_back(v); });
    // Notices follow writes, not changes: 2 is reported twice, and the 4 written below is reported
    // though the file already held it.
    f->SetValue(2);
    f->SetValue(2);
    i->SetValue(4);
    EXPECT_EQ(fs, (std::vector<float>{2, 2}));
    EXPECT_EQ(is, (std::vector<int>{4}));
    EXPECT_FLOAT_EQ(f->Value(), 2);
}

TEST_F(ValueAssets, AccumulatedValueIsHandedOverThenCleared) {
    Write("values/acc.json", R"({"type": "FloatAccumulatedVar"})");
    auto acc = eng::Assets::Load<FloatAccumulatedVar>("values/acc.json");
    ASSERT_TRUE(acc);
    std::vector<float> applied;
    acc->OnValueApply.Add(&applied, [&](float v) {
        // Each notice adds two entries, the value passed and the value still stored. With 1.5 and
        // 2.0 added, both are 3.5.
        applied.push_back(v);
        applied.push_back(acc->Value);  // not yet cleared while listeners run
    });
    acc->AddToValue(1.5f);
    acc->AddToValue(2.0f);
    acc->ValueApply();
    EXPECT_EQ(applied, (std::vector<float>{3.5f, 3.5f}));
    EXPECT_EQ(acc->Value, 0);
    // Applying with nothing gathered still calls the listeners, now with 0.
    acc->ValueApply();
    EXPECT_EQ(applied.back(), 0);
}

TEST_F(ValueAssets, ArrayAndEventAssetsLoad) {
    Write("values/arr.json", R"({"type": "FloatArrayVariable", "Values": [1, 2.5, -3]})");
    Write("values/ev.json", R"({"type": "AnimationEventAsset"})");
    auto arr = eng::Assets::Load<FloatArrayVariable>("values/arr.json");
    ASSERT_TRUE(arr);
    EXPECT_EQ(arr->Values, (std::vector<float>{1, 2.5f, -3}));
    EXPECT_TRUE(eng::Assets::Load<AnimationEventAsset>("values/ev.json"));
}

TEST_F(ValueAssets, BadFilesFailNamingTheFileAndTheSetting) {
    struct Case {
        const char* text;
        const char* mention;
    };
    // The rows hold a value of the wrong kind, a key without its leading underscore and an asset
    // of another type. The second field is a word that the message must contain.
    const Case cases[] = {
        {R"({"type": "FloatVariable", "_value": "fast"})", "_value"},
        {R"({"type": "FloatVariable", "value": 1})", "value"},
        {R"({"type": "IntVariable", "_value": 1})", "IntVariable"},  // wrong type for the slot
    };
    int n = 0;
    for (const Case& c : cases) {
        // Each row gets its own file name, because loads are shared by path and the message has to
        // name this very file.
        std::string rel = "values/bad" + std::to_string(n++) + ".json";
        Write(rel, c.text);
        try {
            eng::Assets::Load<FloatVariable>(rel);
            // Reached only when Load did not throw. The failure is not fatal, so the remaining
            // rows still run.
            ADD_FAILURE() << "expected an error for " << c.text;
        } catch (const eng::SceneError& e) {
            std::string msg = e.what();
            EXPECT_NE(msg.find(rel), std::string::npos) << msg;
            EXPECT_NE(msg.find(c.mention), std::string::npos) << msg;
        }
    }
}

TEST(ShippedValueAssets, ModifiersStartNeutral) {
    testing_support::TestWorld tw;
    for (const char* name : {"values/SpeedModifier.json", "values/AttackSpeedModifier.json", "values/PowerModifier.json"}) {
        auto v = eng::Assets::Load<FloatVariable>(name);
        // Stops before the dereference below and names the file that did not load.
        ASSERT_TRUE(v) << name;
        EXPECT_FLOAT_EQ(v->Value(), 1.0f) << name;
    }
}

}  // namespace
