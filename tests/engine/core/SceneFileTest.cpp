/*
 * Covers loading scene text into a world, the errors that refuse it, and dumping the world back to
 * text. A Settings component with many kinds of field describes them to a schema, and the tests
 * read those fields after a load or compare dumps. A refused load must throw an error that names
 * the file and the culprit, and must leave the object count as it was. Float writing is also
 * tested alone, since an exact round trip depends on it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Serde.h"
#include "tests/support/TestWorld.h"

using namespace eng;

namespace {
enum class Mood { Calm, Angry };
}
// Links the enum to its names in scene text by position, so the list must follow the order of Mood
// and the count must match it. The specialization has to be declared before code that would
// instantiate the template for Mood.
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
    unsigned count = 0;
    Ref<GameObject> target;
    Ref<Settings> peer;
    Ref<Transform> point;
    // These strings are the keys that scene text may use for the component. A key that isn't
    // listed, such as "hq" in the cases below, makes the load fail instead of being ignored.
    static void Describe(Schema<Settings>& s) {
        s.Field("hp", &Settings::hp, "hit points")
            .Field("speed", &Settings::speed)
            .Field("label", &Settings::label)
            .Field("offset", &Settings::offset)
            .Field("mood", &Settings::mood)
            .Field("list", &Settings::list)
            .Field("count", &Settings::count)
            .Field("target", &Settings::target)
            .Field("peer", &Settings::peer)
            .Field("point", &Settings::point);
    }
};
// Evaluated for the effect of TypeOf, so that scene text can name Settings by the time a test
// loads it.
const bool kRegistered = (TypeOf<Settings>(), true);

// Object A refers to B and to B's child, which come later in the text, so references can be bound
// only once the objects exist. The id "b/child" is written out in full on the child itself.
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
    // The reference names only an object, yet the field wants a Transform, so it resolves to that
    // object's transform.
    EXPECT_EQ(s->point.Get(), &b->transform().GetChild(0)->gameObject().transform());
    EXPECT_FALSE(b->ActiveSelf());
    EXPECT_EQ(b->Layer(), 3);
    EXPECT_FALSE(b->GetComponent<Settings>()->Enabled());
    // A yaw of 90 degrees turns forward from +Z to +X, which makes its x component 1.
    EXPECT_NEAR(a->transform().Forward().x, 1.0f, 1e-5f);
}

// The name also becomes part of the test's name, so it must be unique and use only letters, digits
// and underscores. The last field is text that the error message has to contain.
struct BadCase {
    const char* name;
    const char* json;
    const char* mustMention;
};

// GoogleTest finds this by argument-dependent lookup and uses it to print the parameter; otherwise
// it would show the struct as raw bytes.
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

class SceneFileErrors : public ::testing::TestWithParam<BadCase> {};

TEST_P(SceneFileErrors, FailWholeNamingWhatIsWrong) {
    testing_support::TestWorld tw;
    // Taken before the load because the check needs only the difference, whatever the new world
    // already holds.
    size_t before = tw.world().ObjectCount();
    try {
        tw.LoadSceneText(GetParam().json, "bad.json");
        // FAIL returns from the test at once, so the count check at the end is reached only after
        // the expected error was caught.
        FAIL() << "expected an error";
    } catch (const SceneError& e) {
        std::string msg = e.what();
        EXPECT_NE(msg.find("bad.json"), std::string::npos) << msg;
        EXPECT_NE(msg.find(GetParam().mustMention), std::string::npos) << msg;
    }
    EXPECT_EQ(tw.world().ObjectCount(), before);  // nothing half-loaded
}

// The wrapping cases use numbers that would look harmless if cut to 32 bits: 4294967299 would
// become 3 and 4294967296 would become 0, while -1 as unsigned would become 4294967295. The
// message must name the setting, which shows that the value was refused and not converted.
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
        BadCase{"NameNotAString", R"({"objects":[{"name":5}]})", "'name'"},
        BadCase{"TemplatePathNotAString", R"({"objects":[{"name":"O","components":[{"type":"Settings","target":{"template":5}}]}]})",
                "'target'"},
        BadCase{"ChildPathNotAString", R"({"objects":[{"name":"O","components":[{"type":"Settings","target":{"template":"t.json","path":1}}]}]})",
                "'target'"},
        BadCase{"LayerThatWouldWrap", R"({"objects":[{"name":"O","layer":4294967299}]})", "'layer'"},
        BadCase{"IntegerThatWouldWrap", R"({"objects":[{"name":"O","components":[{"type":"Settings","hp":4294967296}]}]})", "'hp'"},
        BadCase{"NegativeIntoUnsigned", R"({"objects":[{"name":"O","components":[{"type":"Settings","count":-1}]}]})", "'count'"},
        BadCase{"FloatOutOfRange", R"({"objects":[{"name":"O","components":[{"type":"Settings","speed":1e39}]}]})", "'speed'"},
        BadCase{"VectorOutOfRange", R"({"objects":[{"name":"O","position":[0,1e39,0]}]})", "'position'"},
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
    // One dump is compared with another, not with the authored text, whose layout and choice of
    // written settings need not match a dump.
    EXPECT_EQ(first["objects"], second["objects"]);
    GameObject* a = tw2.FindInScene("A");
    ASSERT_TRUE(a);
    // The pointer has to lead to the object in the second world, so the reference was bound afresh
    // and not just copied as text.
    EXPECT_EQ(a->GetComponent<Settings>()->target.Get(), tw2.FindInScene("B"));
}

TEST(SceneFile, FloatsAreWrittenShortestAndReadBackExactly) {
    // The values sit at the edges of the type: negative zero, the smallest subnormal and normal
    // values, and the largest finite one. 16777217 is 2^24 + 1, which a float can't hold, so it is
    // already 16777216 here.
    const float cases[] = {0.1f, 0.11f, 1.0f / 3.0f, -0.0f, 1e-45f, 1.17549435e-38f, 3.40282347e38f, 16777217.0f, 2.5f};
    for (float f : cases) {
        Json back = Json::parse(FloatJson(f).dump());
        float r = back.get<float>();
        // Bytes are compared because -0.0 == 0.0 is true and would hide a lost sign.
        EXPECT_EQ(std::memcmp(&r, &f, sizeof f), 0) << f << " came back as " << r << " from " << back.dump();
    }
    EXPECT_EQ(FloatJson(0.1f).dump(), "0.1");
    EXPECT_EQ(FloatJson(0.11f).dump(), "0.11");
    // The ".0" keeps a whole value recognisable as a float when the text is parsed again.
    EXPECT_EQ(FloatJson(2.0f).dump(), "2.0");
    // The fixed seed repeats the same sequence on each run, so a failure can be reproduced. Random
    // bit patterns spread over the float's exponents, unlike random values from a fixed range.
    std::mt19937 rng(7);
    for (int i = 0; i < 100000; ++i) {
        uint32_t bits = rng();
        float f;
        std::memcpy(&f, &bits, sizeof f);
        // Infinities and NaNs have bit patterns too, but JSON has no number for them.
        if (!std::isfinite(f)) continue;
        float r = Json::parse(FloatJson(f).dump()).get<float>();
        ASSERT_EQ(std::memcmp(&r, &f, sizeof f), 0) << FloatJson(f).dump();
    }
}

TEST(SceneFile, DumpWritesAuthoredFloatsAsAuthored) {
    testing_support::TestWorld tw;
    // 0.11 as a float, widened to double, is about 0.1099999994, which a plain double dump would
    // show. The expected text needs the shortest digits that still identify the float.
    tw.LoadSceneText(R"({"objects":[{"name":"A","position":[0.11,-0.475,1e-7],"scale":[0.24,0.24,0.24],
                         "components":[{"type":"Settings","speed":0.1}]}]})");
    std::string text = DumpScenes(tw.world()).dump();
    EXPECT_NE(text.find("[0.11,-0.475,1e-07]"), std::string::npos) << text;
    EXPECT_NE(text.find("[0.24,0.24,0.24]"), std::string::npos) << text;
    // The trailing comma is part of the check: without it, longer digits such as 0.100000001 would
    // match as well.
    EXPECT_NE(text.find("\"speed\":0.1,"), std::string::npos) << text;
}

namespace {
// The depth counts the leaf, so there are depth - 1 wrappers around it. A depth of 2 gives N0 with
// the leaf as its only child. Each wrapper opens an object and a children array, and "]}" closes
// both.
std::string Nested(int depth, const std::string& leaf = R"({"name":"Leaf"})") {
    std::string s;
    for (int i = 0; i < depth - 1; ++i) s += R"({"name":"N)" + std::to_string(i) + R"(","children":[)";
    s += leaf;
    for (int i = 0; i < depth - 1; ++i) s += "]}";
    return R"({"objects":[)" + s + "]}";
}
}  // namespace

TEST(SceneFile, NestingHasALimitAndIsRefusedCleanly) {
    testing_support::TestWorld tw;
    size_t before = tw.world().ObjectCount();
    tw.LoadSceneText(Nested(SceneLoader::kMaxNesting), "deep.json");  // at the limit: loads
    EXPECT_NE(tw.FindInScene("Leaf"), nullptr);
    // Each nesting level adds one object. The load adds to what the world already holds, which is
    // why the baseline is taken again below.
    EXPECT_EQ(tw.world().ObjectCount(), before + SceneLoader::kMaxNesting);
    before = tw.world().ObjectCount();
    struct Case {
        const char* name;
        std::string json;
        const char* mustMention;
    };
    // This is well-formed JSON whose depth lies in a setting's value and not in its objects, so
    // counting child objects alone would miss it.
    std::string deepValue(20000, '[');
    deepValue += std::string(20000, ']');
    const Case cases[] = {
        {"one past the limit", Nested(SceneLoader::kMaxNesting + 1), "object 'Leaf'"},
        {"20,000 deep", Nested(20000), "nested deeper"},
        {"a setting nested 20,000 deep", Nested(2, R"({"name":"Leaf","components":[{"type":"Settings","list":)" + deepValue + "}]}"),
         "object 'Leaf'"},
    };
    for (const Case& c : cases) {
        try {
            // A recursive reader uses stack for each level, so text this deep must be refused with
            // an ordinary error before it is followed to the bottom.
            tw.LoadSceneText(c.json, "deep.json");
            // Unlike FAIL, this records the failure and carries on, so the remaining cases still
            // run.
            ADD_FAILURE() << c.name << ": expected an error";
        } catch (const SceneError& e) {
            std::string msg = e.what();
            EXPECT_NE(msg.find("deep.json"), std::string::npos) << c.name << ": " << msg;
            EXPECT_NE(msg.find(c.mustMention), std::string::npos) << c.name << ": " << msg;
            EXPECT_NE(msg.find("nested deeper than"), std::string::npos) << c.name << ": " << msg;
        }
        EXPECT_EQ(tw.world().ObjectCount(), before) << c.name;
    }
}
