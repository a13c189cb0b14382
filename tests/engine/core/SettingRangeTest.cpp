// Numbers in scene files that the setting can't hold are refused at load, naming the setting,
// rather than read as infinity or wrapped into another value.
#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Serde.h"
#include "tests/support/TestWorld.h"

using namespace eng;

namespace {

// One field for each kind of number with a limit of its own: float, double, int, a single byte,
// and the floats inside a vector.
class Ranged : public Component {
    ENG_COMPONENT(Ranged, Component)
public:
    float speed = 1;
    double span = 1;
    int count = 1;
    uint8_t small = 1;
    Vector3 offset{0, 0, 0};
    static void Describe(Schema<Ranged>& s) {
        s.Field("speed", &Ranged::speed)
            .Field("span", &Ranged::span)
            .Field("count", &Ranged::count)
            .Field("small", &Ranged::small)
            .Field("offset", &Ranged::offset);
    }
};
const bool kRegistered = (TypeOf<Ranged>(), true);

// The settings are pasted in after the type, so they must be bare "key": value pairs, without
// braces or a leading comma.
std::string Scene(const std::string& settings) {
    return R"({"objects": [{"name": "R", "components": [{"type": "Ranged", )" + settings + "}]}]}";
}

// Each number is valid JSON but does not fit its field. 1e39 is above the largest float, about
// 3.4e38; 18446744073709551615 is 2^64 - 1, which would turn into -1 if cut to an int; in a byte,
// 256 would wrap to 0 and -1 to 255.
TEST(SettingRange, NumbersTheSettingCannotHoldAreRefused) {
    struct Case {
        std::string text;
        const char* named;  // in the error
    } cases[] = {
        {Scene(R"("speed": 1e39)"), "speed"},
        {Scene(R"("speed": -1e39)"), "speed"},
        {Scene(R"("count": 10000000000)"), "count"},
        {Scene(R"("count": -10000000000)"), "count"},
        {Scene(R"("count": 18446744073709551615)"), "count"},
        {Scene(R"("small": 256)"), "small"},
        {Scene(R"("small": -1)"), "small"},
        {Scene(R"("offset": [0, 1e39, 0])"), "offset"},
        {R"({"objects": [{"name": "R", "position": [1e39, 0, 0]}]})", "position"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A fresh world for each case, so nothing from an earlier load can affect the next.
        testing_support::TestWorld tw;
        try {
            tw.LoadSceneText(c.text);
            ADD_FAILURE() << "loaded";
        } catch (const SceneError& e) {
            std::string what = e.what();
            EXPECT_NE(what.find(c.named), std::string::npos) << what;
            EXPECT_NE(what.find("expected"), std::string::npos) << what;
        }
    }
}

TEST(SettingRange, TheLimitsThemselvesLoad) {
    testing_support::TestWorld tw;
    // 1e300 would overflow a float, so loading it shows that span is held to the range of a
    // double. 1e-45 is smaller than any normal float and must still load: being tiny is no reason
    // to refuse a number.
    tw.LoadSceneText(Scene(R"("speed": 3.4028234e38, "span": 1e300, "count": -2147483648, "small": 255,
                              "offset": [-3.4028234e38, 0, 1e-45])"));
    auto* r = tw.FindInScene("R")->GetComponent<Ranged>();
    EXPECT_EQ(r->speed, std::numeric_limits<float>::max());
    EXPECT_EQ(r->span, 1e300);
    EXPECT_EQ(r->count, std::numeric_limits<int>::min());
    EXPECT_EQ(r->small, 255);
    EXPECT_EQ(r->offset.x, -std::numeric_limits<float>::max());
}

}  // namespace
