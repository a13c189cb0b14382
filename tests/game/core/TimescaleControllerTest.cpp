/*
 * Checks TimescaleController, which keeps override values sorted from largest to smallest and runs
 * the engine at the last one. Values go in and out through static calls that act on the registered
 * Instance, or through ApplyTimescaleOnEnable, which holds its value while it is enabled. A
 * removal that leaves or finds the list empty sets the scale to 1. The table cases check the scale
 * after each operation and the whole list at the end.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "game/core/ApplyTimescaleOnEnable.h"
#include "game/core/TimescaleController.h"
#include "tests/support/TestWorld.h"

namespace {

// One call on the controller and the time scale expected right after it. The table rows fill the
// fields by position, so their order matters.
struct StackOp {
    bool add;
    float value;
    float expectScale;
};

struct StackCase {
    const char* name;
    std::vector<StackOp> ops;
    // The list after the last operation, largest first, so the active value is at the back.
    std::vector<float> expectList;
};
// GoogleTest finds this overload through the argument's type and prints the case name; without it
// a failure would show the raw bytes of the struct.
void PrintTo(const StackCase& c, std::ostream* os) { *os << c.name; }

constexpr bool Add = true;
constexpr bool Remove = false;
// The next float above 0.2 is about 0.000000015 away, well inside one part in a million, while the
// 0.2001 used in another row is off by one part in two thousand.
const float kJustAbove02 = std::nextafter(0.2f, 1.0f);

struct OverrideStack : ::testing::TestWithParam<StackCase> {
    testing_support::TestWorld tw;
    TimescaleController* c = nullptr;
    // The controller has to exist before the first operation, because the static calls do nothing
    // without one.
    void SetUp() override { c = tw.Create("Timescale")->AddComponent<TimescaleController>(); }
};

TEST_P(OverrideStack, KeepsTheSmallestActive) {
    const StackCase& sc = GetParam();
    for (size_t i = 0; i < sc.ops.size(); ++i) {
        const StackOp& op = sc.ops[i];
        if (op.add) TimescaleController::AddOverrideS(op.value);
        else TimescaleController::RemoveOverrideS(op.value);
        // Checked after every operation, so that a wrong scale in the middle cannot be covered up
        // by a later step.
        EXPECT_FLOAT_EQ(eng::Time::TimeScale(), op.expectScale) << "after step " << i;
    }
    EXPECT_EQ(c->Overrides(), sc.expectList);
}

// In InsertsInOrder, 0.2 goes behind 0.5 and 0.8 goes in front of it, so the list reads 0.8, 0.5,
// 0.2 and the scale stays at 0.2. The lambda at the end turns each row's name into part of the
// test name, so names must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, OverrideStack,
    ::testing::Values(
        StackCase{"SmallerOnTop", {{Add, 0.5f, 0.5f}, {Add, 0.2f, 0.2f}, {Remove, 0.2f, 0.5f}, {Remove, 0.5f, 1}}, {}},
        StackCase{"LargerGoesBelow", {{Add, 0.2f, 0.2f}, {Add, 0.5f, 0.2f}}, {0.5f, 0.2f}},
        StackCase{"RemovingALowerOneKeepsTheScale", {{Add, 0.2f, 0.2f}, {Add, 0.5f, 0.2f}, {Remove, 0.5f, 0.2f}}, {0.2f}},
        StackCase{"InsertsInOrder", {{Add, 0.5f, 0.5f}, {Add, 0.2f, 0.2f}, {Add, 0.8f, 0.2f}}, {0.8f, 0.5f, 0.2f}},
        StackCase{"EqualValuesStaySeparate",
                  {{Add, 0.5f, 0.5f}, {Add, 0.8f, 0.5f}, {Add, 0.2f, 0.2f}, {Add, 0.5f, 0.2f}, {Add, 0.2f, 0.2f}},
                  {0.8f, 0.5f, 0.5f, 0.2f, 0.2f}},
        StackCase{"OneOfTwoEqualRemoved", {{Add, 0.5f, 0.5f}, {Add, 0.5f, 0.5f}, {Remove, 0.5f, 0.5f}}, {0.5f}},
        StackCase{"UnknownValueChangesNothing", {{Add, 0.5f, 0.5f}, {Add, 0.2f, 0.2f}, {Remove, 0.3f, 0.2f}}, {0.5f, 0.2f}},
        StackCase{"EmptyListResetsToOne", {{Remove, 0.5f, 1}, {Add, 0.3f, 0.3f}, {Remove, 0.3f, 1}, {Remove, 0.3f, 1}}, {}},
        // One part in a million of the larger magnitude counts as equal; more does not.
        StackCase{"NeighbouringFloatMatchesTheTop", {{Add, 0.5f, 0.5f}, {Add, 0.2f, 0.2f}, {Remove, kJustAbove02, 0.5f}}, {0.5f}},
        StackCase{"NeighbouringFloatMatchesBelow", {{Add, 0.2f, 0.2f}, {Add, 0.5f, 0.2f}, {Remove, std::nextafter(0.5f, 0.0f), 0.2f}}, {0.2f}},
        StackCase{"ClearlyDifferentFloatDoesNotMatch", {{Add, 0.5f, 0.5f}, {Add, 0.2f, 0.2f}, {Remove, 0.2001f, 0.2f}}, {0.5f, 0.2f}},
        StackCase{"RemovesTheFirstMatchFromTheFront",
                  {{Add, 0.2f, 0.2f}, {Add, 0.5f, 0.2f}, {Add, 0.5f, 0.2f}, {Add, 0.8f, 0.2f}, {Remove, 0.5f, 0.2f}},
                  {0.8f, 0.5f, 0.2f}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TimescaleController, InsertReportsWhetherTheValueBecameActive) {
    testing_support::TestWorld tw;
    auto* c = tw.Create("Timescale")->AddComponent<TimescaleController>();
    EXPECT_TRUE(c->InsertToListAndCheckLess(0.5f));
    EXPECT_FALSE(c->InsertToListAndCheckLess(0.5f));  // equal to the smallest is not less
    // 0.1 is below the current smallest, 0.5, and becomes active; 0.7 then goes to the front and
    // changes nothing for the scale.
    EXPECT_TRUE(c->InsertToListAndCheckLess(0.1f));
    EXPECT_FALSE(c->InsertToListAndCheckLess(0.7f));
    EXPECT_EQ(c->Overrides(), (std::vector<float>{0.7f, 0.5f, 0.5f, 0.1f}));
}

TEST(TimescaleController, StaticsDoNothingWithoutAController) {
    testing_support::TestWorld tw;
    // 0.7 can come from neither call: an add that worked would give 0.2, and a removal that reset
    // the scale would give 1.
    eng::Time::SetTimeScale(0.7f);
    TimescaleController::AddOverrideS(0.2f);
    EXPECT_FLOAT_EQ(eng::Time::TimeScale(), 0.7f);
    TimescaleController::RemoveOverrideS(0.2f);
    EXPECT_FLOAT_EQ(eng::Time::TimeScale(), 0.7f);
}

TEST(TimescaleController, FirstRegisteredWinsAndTheNewcomerRemovesItself) {
    testing_support::TestWorld tw;
    eng::Time::SetTimeScale(0.7f);
    auto* first = tw.Create("First")->AddComponent<TimescaleController>();
    eng::GameObject* second = tw.Create("Second");
    second->AddComponent<TimescaleController>();
    EXPECT_EQ(TimescaleController::Instance.Get(), first);
    EXPECT_FLOAT_EQ(eng::Time::TimeScale(), 0.7f);  // creation leaves the scale alone
    // The newcomer's whole game object goes in this step, not just its component.
    tw.Step();
    EXPECT_EQ(tw.FindInScene("Second"), nullptr);
    EXPECT_NE(tw.FindInScene("First"), nullptr);

    // Once the registered one is gone, the next one takes over.
    eng::Destroy(&first->gameObject());
    // The step lies between the destruction and the third controller, so that Instance is free
    // when the third one registers.
    tw.Step();
    auto* third = tw.Create("Third")->AddComponent<TimescaleController>();
    EXPECT_EQ(TimescaleController::Instance.Get(), third);
}

TEST(ApplyTimescaleOnEnable, HoldsItsOverrideWhileEnabled) {
    testing_support::TestWorld tw;
    tw.LoadSceneText(R"({"objects":[
        {"name":"Timescale","components":[{"type":"TimescaleController"}]},
        {"name":"SlowA","components":[{"type":"ApplyTimescaleOnEnable","_value":0.5}]},
        {"name":"SlowB","components":[{"type":"ApplyTimescaleOnEnable","_value":0.5}]}]})");
    // This points at the controller's own list, not a copy, so the check at the end sees the later
    // removals.
    auto* list = &TimescaleController::Instance->Overrides();
    EXPECT_EQ(*list, (std::vector<float>{0.5f, 0.5f}));
    EXPECT_FLOAT_EQ(eng::Time::TimeScale(), 0.5f);

    // The two equal values count separately: taking one away leaves the other holding 0.5.
    // Deactivating the object and disabling the component both withdraw the value.
    tw.FindInScene("SlowA")->SetActive(false);
    EXPECT_FLOAT_EQ(eng::Time::TimeScale(), 0.5f);
    tw.FindInScene("SlowB")->GetComponent<ApplyTimescaleOnEnable>()->SetEnabled(false);
    EXPECT_FLOAT_EQ(eng::Time::TimeScale(), 1.0f);
    EXPECT_TRUE(list->empty());
}

TEST(TimescaleController, RemovingFromAnEmptyListResetsAnOutsideScale) {
    testing_support::TestWorld tw;
    tw.Create("Timescale")->AddComponent<TimescaleController>();
    // Set past the controller, whose list is empty. Removing 0.9, which was never added, still
    // writes 1 over the 0.4.
    eng::Time::SetTimeScale(0.4f);
    TimescaleController::RemoveOverrideS(0.9f);
    EXPECT_FLOAT_EQ(eng::Time::TimeScale(), 1.0f);
}

}  // namespace
