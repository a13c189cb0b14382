// Component lookups by type: a base type finds the derived components, an interface is found by
// casting, destroyed components are skipped, and the search reaches parents and children.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "tests/support/TestWorld.h"

namespace {

// Not a component, so the declared base chain never leads to it. The virtual destructor makes it
// polymorphic, which a run-time cast needs.
class Pushable {
public:
    virtual ~Pushable() = default;
};

class Shape : public eng::Component {
    ENG_COMPONENT(Shape, eng::Component)
};
class Round : public Shape {
    ENG_COMPONENT(Round, Shape)
};
// The macro names only Round as the base; Pushable can be reached only by casting the object.
class Ball : public Round, public Pushable {
    ENG_COMPONENT(Ball, Round)
};
class Label : public eng::Component {
    ENG_COMPONENT(Label, eng::Component)
};

TEST(ComponentLookup, FindsByExactBaseOrInterfaceAndSkipsTheDestroyed) {
    testing_support::TestWorld tw;
    eng::GameObject* parent = tw.Create("Parent");
    eng::GameObject* o = tw.Create("O", parent);
    eng::GameObject* child = tw.Create("Child", o);
    // The order of these calls matters: lookups return the first match, so the Ball has to be
    // added before the plain Shape.
    Label* label = o->AddComponent<Label>();
    Ball* ball = o->AddComponent<Ball>();
    Shape* plain = o->AddComponent<Shape>();
    Round* parentRound = parent->AddComponent<Round>();
    Ball* childBall = child->AddComponent<Ball>();

    EXPECT_EQ(o->GetComponent<Label>(), label);
    EXPECT_EQ(o->GetComponent<Ball>(), ball);
    EXPECT_EQ(o->GetComponent<Round>(), ball) << "through the base chain";
    EXPECT_EQ(o->GetComponent<Shape>(), ball) << "the first in order";
    // Pushable is the second base, so its address may differ from the Ball's; the cast gives the
    // pointer to compare with.
    EXPECT_EQ(o->GetComponent<Pushable>(), static_cast<Pushable*>(ball)) << "an interface, by casting";
    // The transform is itself a component and comes before the added ones.
    EXPECT_EQ(o->GetComponent<eng::Component>(), &o->transform());
    EXPECT_EQ(parent->GetComponent<Ball>(), nullptr);
    std::vector<Shape*> shapes;
    o->GetComponents(shapes);
    EXPECT_EQ(shapes, (std::vector<Shape*>{ball, plain}));
    // The search starts at the object itself, so its own Ball wins over the parent's Round.
    EXPECT_EQ(o->GetComponentInParent<Round>(), ball);
    EXPECT_EQ(child->GetComponentInParent<Label>(), label);
    EXPECT_EQ(parent->GetComponentInChildren<Ball>(), ball);
    EXPECT_EQ(child->GetComponentInParent<Round>(), childBall);
    EXPECT_EQ(parent->GetComponentInParent<Round>(), parentRound);

    // No step follows, so the lookups below see the component before its destruction has been
    // carried out.
    tw.world().Destroy(ball);
    EXPECT_EQ(o->GetComponent<Round>(), nullptr) << "a destroyed component reads as missing at once";
    EXPECT_EQ(o->GetComponent<Shape>(), plain);
    EXPECT_EQ(o->GetComponent<Pushable>(), nullptr);
}

}  // namespace
