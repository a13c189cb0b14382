/*
 * Checks how a tap on the screen becomes a physics ray that activates the first object it hits, if
 * that object is a target. The fixture places a camera at the origin and a panel with a layer
 * mask, and the helpers put box colliders in front of them. Tests project a world point to the
 * screen, tap there with a finger or the mouse, step the world and compare the counters on the
 * targets. Fingers click on touch-down, while the mouse clicks on a short press and release.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/render/Camera.h"
#include "game/core/input/RaycastPanel.h"
#include "game/core/world/RaycastInteractionTarget.h"
#include "tests/game/core/input/InputTestSupport.h"

using eng::Vector2;
using eng::Vector3;
using namespace eng::input;

namespace {

// The world's tap targets, counted. The panel reaches them by their registered base name, derived
// targets included.
class CountingTarget : public RaycastInteractionTarget {
    ENG_COMPONENT(CountingTarget, RaycastInteractionTarget)
public:
    int activations = 0;
    // Counts first and then runs the base version, so the target still behaves as a normal one.
    void Activate() override {
        ++activations;
        RaycastInteractionTarget::Activate();
    }
};

class CountingEvent : public CountingTarget {
    ENG_COMPONENT(CountingEvent, CountingTarget)
public:
    int events = 0;
    // Leaves out the base call, so activations stays 0 here and would reveal a call that bypassed
    // this override.
    void Activate() override { ++events; }
};

constexpr int kHiddenLayer = 8;

class RaycastPanelTest : public input_test::InputFixture {
protected:
    // The main camera at the origin looking along +Z; the panel ignores kHiddenLayer.
    RaycastPanelTest() {
        // The base fixture adds input and UI only. The ray also needs physics, or the box
        // colliders could not be hit.
        tw.engine().AddModule<eng::PhysicsModule>();
        eng::GameObject* c = tw.Create("Main Camera");
        c->SetTag("MainCamera");
        camera = c->AddComponent<eng::Camera>();
        panel = tw.Create("TapPanel")->AddComponent<RaycastPanel>();
        // Clears bit 8 and leaves the others set, so boxes on the default layer 0 are hit and
        // those on layer 8 are passed over.
        panel->_layerMask = ~(1 << kHiddenLayer);
    }
    eng::GameObject* Box(const char* name, Vector3 at, int layer = 0) {
        eng::GameObject* o = tw.Create(name);
        o->SetLayer(layer);
        o->transform().SetPosition(at);
        o->AddComponent<eng::BoxCollider>();
        return o;
    }
    CountingTarget* Target(const char* name, Vector3 at, int layer = 0) {
        return Box(name, at, layer)->AddComponent<CountingTarget>();
    }
    // Uses the same camera that looks at the targets, so a tap at the returned pixel sends a ray
    // back through the given world point.
    Vector2 ScreenOf(Vector3 world) {
        Vector3 s = camera->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    // The press and the lift get a step each, so the panel sees them as two separate events.
    void TapWithFinger(int id, Vector2 at) {
        Touch(id, TouchPhase::Began, at);
        tw.Step();
        Touch(id, TouchPhase::Ended, at);
        tw.Step();
    }
    eng::Camera* camera = nullptr;
    RaycastPanel* panel = nullptr;
};

TEST_F(RaycastPanelTest, AFingerTapActivatesOnlyTheTargetTheRayHitsFirst) {
    auto* near = Target("Near", {0, 0, 10});
    // The distance is the square root of 3² + 55², about 55.1.
    auto* far = Target("Far", {-3, 0, 55});  // past the 50 m ray
    auto* hidden = Target("Hidden", {3, 0, 10}, kHiddenLayer);
    auto* shielded = Target("Shielded", {0, 3, 20});
    // The ray from the origin to (0, 3, 20) passes through (0, 1.5, 10), the centre of this box.
    // The wall has no target component, so it must absorb the tap.
    Box("Wall", {0, 1.5f, 10});  // across the ray to Shielded
    auto* child = Box("Lever", {-3, -2, 10})->AddComponent<CountingEvent>();
    tw.Step();

    // The numbers are running totals after each tap, not the change made by that tap. A new row
    // must therefore carry forward the counts of the rows above it.
    struct Case {
        const char* what;
        Vector3 aim;
        int near, far, hidden, shielded, childEvents;
    } cases[] = {
        {"sky", {0, 20, 10}, 0, 0, 0, 0, 0},
        {"near", {0, 0, 10}, 1, 0, 0, 0, 0},
        {"beyond the ray's length", {-3, 0, 55}, 1, 0, 0, 0, 0},
        {"a layer outside the mask", {3, 0, 10}, 1, 0, 0, 0, 0},
        {"behind a wall without a target", {0, 3, 20}, 1, 0, 0, 0, 0},
        {"a target of a derived type", {-3, -2, 10}, 1, 0, 0, 0, 1},
        {"near again", {0, 0, 10}, 2, 0, 0, 0, 1},
    };
    for (const Case& c : cases) {
        TapWithFinger(0, ScreenOf(c.aim));
        EXPECT_EQ(near->activations, c.near) << c.what;
        EXPECT_EQ(far->activations, c.far) << c.what;
        EXPECT_EQ(hidden->activations, c.hidden) << c.what;
        EXPECT_EQ(shielded->activations, c.shielded) << c.what;
        EXPECT_EQ(child->events, c.childEvents) << c.what;
        EXPECT_EQ(child->activations, 0) << c.what;  // the override runs, not the base
    }
    ASSERT_NE(panel->_clickData, nullptr);
    // The click data keeps the position of the last tap, which is the "near again" row.
    EXPECT_EQ(panel->_clickData->position, ScreenOf({0, 0, 10}));
}

TEST_F(RaycastPanelTest, AFingerClicksWhereItTouchesDownAndASecondFingerNever) {
    auto* a = Target("A", {-2, 0, 10});
    auto* b = Target("B", {2, 0, 10});
    tw.Step();
    // A and B stand on opposite sides of the view, so the finger can go down on one and lift over
    // the other, which shows which of the two points counts.
    Touch(0, TouchPhase::Began, ScreenOf({-2, 0, 10}));
    tw.Step();
    EXPECT_EQ(a->activations, 1);  // on touch-down, not on lift
    Touch(0, TouchPhase::Moved, ScreenOf({2, 0, 10}));
    tw.Step();
    EXPECT_EQ(panel->_clickPos, ScreenOf({2, 0, 10}));  // the point follows the finger
    Touch(0, TouchPhase::Ended, ScreenOf({2, 0, 10}));
    tw.Step();
    EXPECT_EQ(a->activations, 1);
    EXPECT_EQ(b->activations, 0);

    // While the first finger rests on the sky, a second finger's tap on B is no click.
    Touch(0, TouchPhase::Began, ScreenOf({0, 20, 10}));
    tw.Step();
    // The tap would activate B if it came from the first finger, so the unchanged count comes from
    // the finger and not from the aim.
    TapWithFinger(1, ScreenOf({2, 0, 10}));
    Touch(0, TouchPhase::Ended, ScreenOf({0, 20, 10}));
    tw.Step();
    EXPECT_EQ(b->activations, 0);
}

TEST_F(RaycastPanelTest, AMouseClickCountsOnlyAsAShortTapAtThePointerOnRelease) {
    auto* a = Target("A", {-2, 0, 10});
    auto* b = Target("B", {2, 0, 10});
    tw.Step();
    MoveMouse(ScreenOf({-2, 0, 10}));
    PressMouse(MouseButton::Left, true);
    tw.Step();
    EXPECT_EQ(a->activations, 0);  // a tap is known only on release
    PressMouse(MouseButton::Left, false);
    tw.Step();
    EXPECT_EQ(a->activations, 1);

    // A quick drag from A to B clicks where the pointer was let go.
    PressMouse(MouseButton::Left, true);
    tw.Step();
    // The pointer moves while the button is down, and the whole gesture lasts just a few steps, so
    // it still counts as a short tap.
    MoveMouse(ScreenOf({2, 0, 10}));
    tw.Step();
    PressMouse(MouseButton::Left, false);
    tw.Step();
    EXPECT_EQ(a->activations, 1);
    EXPECT_EQ(b->activations, 1);

    // Held past the tap time: no click.
    PressMouse(MouseButton::Left, true);
    // Thirty steps with the button down outlast the tap time. The pointer still rests on B, so
    // only the duration can stop this click.
    tw.Step(30);
    PressMouse(MouseButton::Left, false);
    tw.Step();
    EXPECT_EQ(b->activations, 1);
}

TEST_F(RaycastPanelTest, PublicClickCastsAtTheGivenPointAndADestroyedPanelHearsNothing) {
    auto* a = Target("A", {0, 0, 10});
    tw.Step();
    // Fills the result list with leftovers, so that the empty check below shows that OnClick does
    // not leave old entries behind.
    panel->_raycastResults.resize(3);
    panel->OnClick(ScreenOf({0, 0, 10}));
    EXPECT_EQ(a->activations, 1);
    EXPECT_TRUE(panel->_raycastResults.empty());
    // A stands 10 units away, so a ray of 5 ends before it and the count stays at 1.
    panel->_raycastDistance = 5;  // the ray now stops short of A
    panel->OnClick(ScreenOf({0, 0, 10}));
    EXPECT_EQ(a->activations, 1);

    // The step lets the destruction take effect before the tap. The pointer is then cleared
    // because the component it named is gone.
    eng::Destroy(panel);
    tw.Step();
    panel = nullptr;
    // The same point activated A earlier. A panel still listening to the input would raise the
    // count to 2.
    TapWithFinger(0, ScreenOf({0, 0, 10}));
    EXPECT_EQ(a->activations, 1);
}

}  // namespace
