// Template instances in scene files: a copy of the template with the file's changes on top,
// written back expanded by the dump.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Paths.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Serde.h"
#include "tests/support/TestWorld.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {
// Carries one setting of each kind the scenes below change: a number, a string, a reference to an
// object and one to a component. The defaults (hp 10, label "x") differ from the values the JSON
// gives, so a value read back tells whether it came from the class, the template or the change.
class Knobs : public Component {
    ENG_COMPONENT(Knobs, Component)
public:
    int hp = 10;
    std::string label = "x";
    Ref<GameObject> target;
    Ref<Knobs> peer;
    static void Describe(Schema<Knobs>& s) {
        s.Field("hp", &Knobs::hp).Field("label", &Knobs::label).Field("target", &Knobs::target).Field("peer", &Knobs::peer);
    }
};
// The comma discards the result of TypeOf and leaves true; what counts is that the call runs
// during static initialisation, before a test loads JSON that names "Knobs".
const bool kRegistered = (TypeOf<Knobs>(), true);

// The ids are local to the template. The root's peer refers to "lid" without a prefix, so a second
// copy in the same scene works only if the reference is resolved within its own copy.
const char* kCrate = R"({"id": "root", "name": "Crate",
  "components": [{"type": "Knobs", "hp": 3, "peer": {"ref": "lid", "component": "Knobs"}}],
  "children": [{"id": "lid", "name": "Lid", "position": [0, 1, 0],
                "components": [{"type": "Knobs", "hp": 1}],
                "children": [{"id": "hinge", "name": "Hinge", "components": [{"type": "Knobs", "label": "h"}]}]}]})";

// Two crates, one with a change of its own: a template made of instances.
const char* kStack = R"({"name": "Stack", "children": [
  {"instance": "templates/Crate.json", "id": "bottom", "name": "Bottom"},
  {"instance": "templates/Crate.json", "id": "top", "name": "Top", "position": [0, 2, 0],
   "changes": {"Lid/Hinge": {"Knobs": {"label": "top hinge"}}}}]})";

// Two ways of naming a part of an instance meet here. Keys under "changes" are paths of object
// names from the instance's root, with "." for the root itself, while "ref" takes ids, prefixed by
// the id of the instance: "crate/lid". The stack entry gives no name, so that object keeps "Stack"
// from its template.
const char* kScene = R"({"objects": [
  {"id": "target", "name": "Target"},
  {"instance": "templates/Crate.json", "id": "crate", "name": "Crate A", "position": [5, 0, 0],
   "changes": {".": {"Knobs": {"hp": 7}},
               "Lid": {"active": false, "Knobs": {"target": {"ref": "target"}}},
               "Lid/Hinge": {"layer": 4, "children": [{"name": "Screw"}]}},
   "children": [{"name": "Extra", "components": [{"type": "Knobs", "peer": {"ref": "crate/lid", "component": "Knobs"}}]}]},
  {"instance": "templates/Stack.json", "id": "stack", "position": [0, 0, 9]},
  {"name": "Watcher", "components": [{"type": "Knobs", "target": {"ref": "stack/top/hinge"}}]}
]})";

// Gives each test its own assets directory under the test world's data directory, filled with both
// templates. "templates/X.json" in the JSON is looked up there.
struct SceneInstances : ::testing::Test {
    testing_support::TestWorld tw;
    fs::path assets;
    std::string oldAssets;
    void SetUp() override {
        ASSERT_TRUE(kRegistered);
        assets = fs::path(tw.DataDir()) / "assets";
        fs::create_directories(assets / "templates");
        Write("Crate", kCrate);
        Write("Stack", kStack);
        // The assets directory is shared by the whole process, so the old value has to be read
        // before the next line replaces it; TearDown puts it back for later tests.
        oldAssets = Paths::AssetsDir();
        Paths::SetAssetsDir(assets.string());
    }
    void TearDown() override { Paths::SetAssetsDir(oldAssets); }
    void Write(const std::string& name, const std::string& text) {
        // The stream is a temporary and closes at the end of the statement, so the text is on disk
        // before a load can ask for the file.
        std::ofstream(assets / "templates" / (name + ".json")) << text;
    }
    // Walks a path of names such as "Lid/Hinge" down from o. A null o or a path that leads nowhere
    // gives null, so tests check the result before using it.
    static GameObject* Child(GameObject* o, const std::string& path) {
        Transform* t = o ? o->transform().Find(path) : nullptr;
        return t ? &t->gameObject() : nullptr;
    }
};
}  // namespace

TEST_F(SceneInstances, CopyTheTemplateWithTheFilesChanges) {
    tw.LoadSceneText(kScene);
    GameObject* crate = tw.FindInScene("Crate A");
    ASSERT_NE(crate, nullptr);
    GameObject* lid = Child(crate, "Lid");
    GameObject* hinge = Child(crate, "Lid/Hinge");
    ASSERT_TRUE(lid && hinge);
    EXPECT_FLOAT_EQ(crate->transform().Position().x, 5.0f);
    // The instance's change (7) wins over the template's value (3), which wins over the class
    // default (10).
    EXPECT_EQ(crate->GetComponent<Knobs>()->hp, 7);
    // The template's own reference points into this copy, not into the template.
    EXPECT_EQ(crate->GetComponent<Knobs>()->peer.Get(), lid->GetComponent<Knobs>());
    EXPECT_FALSE(lid->ActiveSelf());
    // A change replaces just the settings it names: Lid gets a target from the scene file but
    // keeps the template's hp of 1.
    EXPECT_EQ(lid->GetComponent<Knobs>()->hp, 1);
    // The reference was written inside "changes", yet its plain id "target" finds an object of the
    // scene, not one of the template.
    EXPECT_EQ(lid->GetComponent<Knobs>()->target.Get(), tw.FindInScene("Target"));
    EXPECT_EQ(hinge->Layer(), 4);
    // "children" inside a change adds to the template's child; the instance's own "children" do
    // the same for the root, as Extra shows.
    EXPECT_NE(Child(hinge, "Screw"), nullptr);
    GameObject* extra = Child(crate, "Extra");
    ASSERT_NE(extra, nullptr);
    EXPECT_EQ(extra->GetComponent<Knobs>()->peer.Get(), lid->GetComponent<Knobs>());
    // The template itself is untouched.
    GameObject* tmpl = tw.world().LoadTemplate("templates/Crate.json");
    // LoadTemplate hands back the cached object the crate was copied from, so a change written
    // into the template by mistake would show here as 7, a hidden Lid or a Screw under Hinge.
    EXPECT_EQ(tmpl->GetComponent<Knobs>()->hp, 3);
    EXPECT_TRUE(Child(tmpl, "Lid")->ActiveSelf());
    EXPECT_EQ(Child(tmpl, "Lid/Hinge")->transform().ChildCount(), 0);
}

// Both levels of file add something: Stack.json changes its top crate only, and the scene then
// places the whole stack.
TEST_F(SceneInstances, NestedInstancesKeepTheirOwnChangesAndIds) {
    tw.LoadSceneText(kScene);
    GameObject* stack = tw.FindInScene("Stack");
    ASSERT_NE(stack, nullptr);
    GameObject* topHinge = Child(stack, "Top/Lid/Hinge");
    GameObject* bottomHinge = Child(stack, "Bottom/Lid/Hinge");
    ASSERT_TRUE(topHinge && bottomHinge);
    EXPECT_EQ(topHinge->GetComponent<Knobs>()->label, "top hinge");
    EXPECT_EQ(bottomHinge->GetComponent<Knobs>()->label, "h");
    // Top's height comes from Stack.json and its depth from the scene: (0, 2, 0) under a stack at
    // (0, 0, 9) gives (0, 2, 9).
    EXPECT_FLOAT_EQ(Child(stack, "Top")->transform().Position().y, 2.0f);
    EXPECT_FLOAT_EQ(Child(stack, "Top")->transform().Position().z, 9.0f);
    EXPECT_EQ(tw.FindInScene("Watcher")->GetComponent<Knobs>()->target.Get(), topHinge);
    // Each instance entry on the way down adds its id as a prefix, while ordinary parents add
    // nothing. Hinge sits under Lid, but the id is "stack/top/hinge", without "lid".
    EXPECT_EQ(topHinge->FileId(), "stack/top/hinge");
}

// Dumps one world, loads the text into a second and dumps that again. Equal dumps alone would also
// pass if both lost the same change, so the reloaded crate is checked value by value as well.
TEST_F(SceneInstances, ChangesSurviveALoadDumpAndReload) {
    tw.LoadSceneText(kScene);
    Json first = DumpScenes(tw.world());
    EXPECT_EQ(first.dump().find("\"instance\""), std::string::npos);  // written expanded
    testing_support::TestWorld tw2;
    tw2.LoadSceneText(first.dump());
    Json second = DumpScenes(tw2.world());
    EXPECT_EQ(first["objects"], second["objects"]);
    GameObject* crate = tw2.FindInScene("Crate A");
    ASSERT_NE(crate, nullptr);
    EXPECT_EQ(crate->GetComponent<Knobs>()->hp, 7);
    GameObject* lid = Child(crate, "Lid");
    ASSERT_NE(lid, nullptr);
    EXPECT_FALSE(lid->ActiveSelf());
    EXPECT_EQ(lid->GetComponent<Knobs>()->target.Get(), tw2.FindInScene("Target"));
    EXPECT_EQ(crate->GetComponent<Knobs>()->peer.Get(), lid->GetComponent<Knobs>());
    EXPECT_EQ(Child(crate, "Lid/Hinge")->Layer(), 4);
}

// Here the whole template file is one instance entry. The peer reference has to survive two
// copies, Crate into BigCrate and BigCrate into the scene, and still end at the Lid of the last
// one.
TEST_F(SceneInstances, ATemplateMayBeAnInstanceOfAnother) {
    Write("BigCrate", R"({"instance": "templates/Crate.json", "name": "Big", "scale": [2, 2, 2],
                          "changes": {".": {"Knobs": {"hp": 30}}}})");
    GameObject* t = tw.world().LoadTemplate("templates/BigCrate.json");
    GameObject* copy = tw.world().Instantiate(t);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Name(), "Big");
    EXPECT_EQ(copy->GetComponent<Knobs>()->hp, 30);
    EXPECT_EQ(copy->GetComponent<Knobs>()->peer.Get(), Child(copy, "Lid")->GetComponent<Knobs>());
    EXPECT_FLOAT_EQ(copy->transform().LocalScale().x, 2.0f);
}

// One bad scene entry and the text its error must contain. The name also becomes the last part of
// the test's name.
struct InstanceError {
    const char* name;
    const char* object;  // the entry as written in the scene's "objects"
    const char* mustMention;
};

// GoogleTest finds this by argument type and prints the case's name in its output instead of the
// raw bytes of the struct.
void PrintTo(const InstanceError& c, std::ostream* os) { *os << c.name; }

class SceneInstanceErrors : public SceneInstances, public ::testing::WithParamInterface<InstanceError> {};

TEST_P(SceneInstanceErrors, FailNamingTheFileTheObjectAndWhat) {
    // Needed by the InstanceOfItself case: a template whose child is an instance of the same file,
    // which would expand for ever if nothing stopped it.
    Write("Loop", R"({"name": "Loop", "children": [{"instance": "templates/Loop.json"}]})");
    tw.world().LoadTemplate("templates/Crate.json");  // cached, so only the scene's objects count
    size_t before = tw.world().ObjectCount();
    // Target comes first, so there is already a good object ahead of the bad one and a
    // half-finished load would change the object count. It also holds the id that IdTaken tries to
    // use again.
    std::string scene = std::string(R"({"objects": [{"id": "target", "name": "Target"}, )") + GetParam().object + "]}";
    try {
        tw.LoadSceneText(scene, "bad.json");
        FAIL() << "expected an error";
    } catch (const SceneError& e) {
        std::string msg = e.what();
        EXPECT_NE(msg.find("bad.json"), std::string::npos) << msg;
        // The closing quote is left out on purpose, so a message naming a longer path that starts
        // with Crate A passes too.
        EXPECT_NE(msg.find("'Crate A"), std::string::npos) << msg;
        EXPECT_NE(msg.find(GetParam().mustMention), std::string::npos) << msg;
    }
    EXPECT_EQ(tw.world().ObjectCount(), before);  // nothing half-loaded
}

// The cases fail at different stages: finding the template, matching the change's path, component
// or setting, reading the value, and resolving references and ids. Hinge has a single Knobs, so
// "Knobs[1]" matches nothing. The lambda at the end supplies the test names, which must be unique
// and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Cases, SceneInstanceErrors,
    ::testing::Values(
        InstanceError{"MissingTemplate", R"({"instance": "templates/None.json", "name": "Crate A"})", "templates/None.json"},
        InstanceError{"PathNotAString", R"({"instance": 5, "name": "Crate A"})", "'instance'"},
        InstanceError{"NoSuchChild", R"({"instance": "templates/Crate.json", "name": "Crate A", "changes": {"Lid/Hnge": {"layer": 2}}})",
                      "Lid/Hnge"},
        InstanceError{"NoSuchComponent", R"({"instance": "templates/Crate.json", "name": "Crate A", "changes": {"Lid/Hinge": {"Knobs[1]": {"hp": 2}}}})",
                      "Knobs[1]"},
        InstanceError{"NoSuchSetting", R"({"instance": "templates/Crate.json", "name": "Crate A", "changes": {"Lid": {"Knobs": {"hq": 2}}}})",
                      "'hq'"},
        InstanceError{"BadSettingValue", R"({"instance": "templates/Crate.json", "name": "Crate A", "changes": {".": {"Knobs": {"hp": "lots"}}}})",
                      "'hp'"},
        InstanceError{"DanglingReference", R"({"instance": "templates/Crate.json", "name": "Crate A", "changes": {".": {"Knobs": {"target": {"ref": "nobody"}}}}})",
                      "nobody"},
        InstanceError{"UnknownKey", R"({"instance": "templates/Crate.json", "name": "Crate A", "change": {}})", "'change'"},
        InstanceError{"IdTaken", R"({"instance": "templates/Crate.json", "name": "Crate A", "id": "target"})", "'target'"},
        InstanceError{"InstanceOfItself", R"({"instance": "templates/Loop.json", "name": "Crate A"})", "itself"}),
    [](const auto& info) { return std::string(info.param.name); });
