#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Serde.h"
#include "tests/support/TestWorld.h"

using namespace eng;

namespace {
enum class Mood { Calm, Angry };
}
template <>
struct eng::EnumNames<Mood> {
    static constexpr const char* list[] = {"Calm", "Angry"};
    static constexpr const char* const* names = list;
    static constexpr int count = 2;
};

namespace {
class Settings : public Component {
    ENG_COMPONENT(Settings, Component)
public:
    int hp = 10;
    float speed = 1.5f;
    std::string label = "x";
    Vector3 offset{0, 0, 0};
    Mood mood = Mood::Calm;
    std::vector<int> list;
    Ref<GameObject> target;
    Ref<Settings> peer;
    Ref<Transform> point;
    static void Describe(Schema<Settings>& s) {
        s.Field("hp", &Settings::hp, "hit points")
            .Field("speed", &Settings::speed)
            .Field("label", &Settings::label)
            .Field("offset", &Settings::offset)
            .Field("mood", &Settings::mood)
            .Field("list", &Settings::list)
            .Field("target", &Settings::target)
            .Field("peer", &Settings::peer)
            .Field("point", &Settings::point);
    }
};
const bool kRegistered = (TypeOf<Settings>(), true);

const char* kScene = R"({
  "objects": [
    {"id": "a", "name": "A", "position": [1, 2, 3], "rotation": [0, 90, 0],
     "components": [{"type": "Settings", "hp": 5, "speed": 2, "label": "hello", "offset": [1, 0, 0],
                     "mood": "Angry", "list": [1, 2], "target": {"ref": "b"},
                     "peer": {"ref": "b", "component": "Settings"}, "point": {"ref": "b/child"}}],
     "children": []},
    {"id": "b", "name": "B", "active": false, "layer": 3,
     "components": [{"type": "Settings", "enabled": false}],
     "children": [{"id": "b/child", "name": "Child"}]}
  ]
})";
}  // namespace

TEST(SceneFile, LoadsSettingsAndReferences) {
    ASSERT_TRUE(kRegistered);
    testing_support::TestWorld tw;
    tw.LoadSceneText(kScene);
    GameObject* a = tw.FindInScene("A");
    GameObject* b = tw.FindInScene("B");
    ASSERT_TRUE(a && b);
    auto* s = a->GetComponent<Settings>();
    EXPECT_EQ(s->hp, 5);
    EXPECT_FLOAT_EQ(s->speed, 2.0f);
    EXPECT_EQ(s->label, "hello");
    EXPECT_EQ(s->mood, Mood::Angry);
    EXPECT_EQ(s->list, (std::vector<int>{1, 2}));
    EXPECT_EQ(s->target.Get(), b);
    EXPECT_EQ(s->peer.Get(), b->GetComponent<Settings>());
    EXPECT_EQ(s->point.Get(), &b->transform().GetChild(0)->gameObject().transform());
    EXPECT_FALSE(b->ActiveSelf());
    EXPECT_EQ(b->Layer(), 3);
    EXPECT_FALSE(b->GetComponent<Settings>()->Enabled());
    EXPECT_NEAR(a->transform().Forward().x, 1.0f, 1e-5f);
}

struct BadCase {
    const char* name;
    const char* json;
    const char* mustMention;
};

void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

class SceneFileErrors : public ::testing::TestWithParam<BadCase> {};

TEST_P(SceneFileErrors, FailWholeNamingWhatIsWrong) {
    testing_support::TestWorld tw;
    size_t before = tw.world().ObjectCount();
    try {
        tw.LoadSceneText(GetParam().json, "bad.json");
        FAIL() << "expected an error";
    } catch (const SceneError& e) {
        std::string msg = e.what();
        EXPECT_NE(msg.find("bad.json"), std::string::npos) << msg;
        EXPECT_NE(msg.find(GetParam().mustMention), std::string::npos) << msg;
    }
    EXPECT_EQ(tw.world().ObjectCount(), before);  // nothing half-loaded
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SceneFileErrors,
    ::testing::Values(
        BadCase{"UnknownType", R"({"objects":[{"name":"O","components":[{"type":"Nope"}]}]})", "Nope"},
        BadCase{"UnknownSetting", R"({"objects":[{"name":"O","components":[{"type":"Settings","hq":1}]}]})", "hq"},
        BadCase{"BadValue", R"({"objects":[{"name":"O","components":[{"type":"Settings","hp":"many"}]}]})", "'hp'"},
        BadCase{"Dangling", R"({"objects":[{"name":"O","components":[{"type":"Settings","target":{"ref":"zz"}}]}]})",
                "zz"},
        BadCase{"NamesTheObject", R"({"objects":[{"name":"First"},{"name":"Second","components":[{"type":"Settings","speed":[1]}]}]})",
                "Second"},
        BadCase{"BadEnum", R"({"objects":[{"name":"O","components":[{"type":"Settings","mood":"Sleepy"}]}]})", "mood"},
        BadCase{"WrongComponent", R"({"objects":[{"id":"x","name":"O","components":[{"type":"Settings","peer":{"ref":"x","component":"Transform"}}]}]})",
                "peer"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SceneFile, RoundTripWritesWhatItReads) {
    testing_support::TestWorld tw;
    tw.LoadSceneText(kScene);
    Json first = DumpScenes(tw.world());
    testing_support::TestWorld tw2;
    tw2.LoadSceneText(first.dump());
    Json second = DumpScenes(tw2.world());
    EXPECT_EQ(first["objects"], second["objects"]);
    GameObject* a = tw2.FindInScene("A");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->GetComponent<Settings>()->target.Get(), tw2.FindInScene("B"));
}
