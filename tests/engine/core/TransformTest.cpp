// World poses are cached; every read must still equal the pose composed afresh from the local
// values up the chain, whatever changed since the last read and wherever in the chain.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "tests/support/TestWorld.h"

using eng::Quaternion;
using eng::Transform;
using eng::Vector3;

namespace {

// The world matrix, rotation and scale composed from the local values, with no cache involved.
eng::Matrix4 FreshMatrix(const Transform& t) {
    eng::Matrix4 m = eng::TRS(t.LocalPosition(), t.LocalRotation(), t.LocalScale());
    // The parent's matrix goes on the left, so a point passes through the object's own values
    // first and then through each ancestor up to the root.
    return t.Parent() ? FreshMatrix(*t.Parent()) * m : m;
}
Quaternion FreshRotation(const Transform& t) {
    // Normalised at each level, so rounding in the products does not build up into a quaternion
    // that is no longer a pure rotation.
    return t.Parent() ? eng::NormalizedQ(FreshRotation(*t.Parent()) * t.LocalRotation()) : t.LocalRotation();
}
Vector3 FreshScale(const Transform& t) {
    // Multiplies the scales axis by axis and ignores rotation. Under a turned parent with uneven
    // scale that is only an approximation of the true shape, but it is the value LossyScale is
    // held to.
    return t.Parent() ? FreshScale(*t.Parent()) * t.LocalScale() : t.LocalScale();
}
Vector3 FreshPosition(const Transform& t) {
    // Only the ancestors' matrix matters, because an object's own rotation and scale do not move
    // its origin. The 1 in the fourth component lets the ancestors' translations count.
    return t.Parent() ? Vector3(FreshMatrix(*t.Parent()) * eng::Vector4(t.LocalPosition(), 1)) : t.LocalPosition();
}

void ExpectNear(const Vector3& a, const Vector3& b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}
// Same rotation (q and -q alike).
void ExpectSameRotation(const Quaternion& a, const Quaternion& b) { EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-5f); }

// Compares each world-space read with the value composed afresh. The reads also fill the caches,
// so tests call this before an edit as well as after it.
void ExpectFresh(const Transform& t) {
    SCOPED_TRACE(t.gameObject().Name());
    ExpectNear(t.Position(), FreshPosition(t));
    ExpectSameRotation(t.Rotation(), FreshRotation(t));
    ExpectNear(t.LossyScale(), FreshScale(t));
    const eng::Matrix4 m = t.LocalToWorld(), f = FreshMatrix(t);
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) EXPECT_NEAR(m[c][r], f[c][r], 1e-4f);
    // If WorldToLocal is right, multiplying it by the fresh matrix gives the identity. The
    // tolerance is ten times wider here because the rounding errors of the inverse and the product
    // add up.
    const eng::Matrix4 inv = t.WorldToLocal() * f;
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) EXPECT_NEAR(inv[c][r], c == r ? 1.0f : 0.0f, 1e-3f);
}

// The values set on the chain include a quarter turn on a and a scale of 2 on b, so a step that is
// skipped or applied in the wrong order changes c's result.
class TransformCacheTest : public ::testing::Test {
public:
    // root > a > b > c (a chain), and a second root `other`.
    TransformCacheTest() {
        root = &tw.Create("root")->transform();
        a = &tw.Create("a", &root->gameObject())->transform();
        b = &tw.Create("b", &a->gameObject())->transform();
        c = &tw.Create("c", &b->gameObject())->transform();
        other = &tw.Create("other")->transform();
        root->SetLocalPosition({1, 2, 3});
        a->SetLocalPosition({0, 1, 0});
        a->SetLocalEulerAngles({0, 90, 0});
        b->SetLocalPosition({2, 0, 0});
        b->SetLocalScale({2, 2, 2});
        c->SetLocalPosition({0, 0, 1});
        other->SetLocalPosition({-5, 0, 0});
        other->SetLocalEulerAngles({30, 0, 0});
    }
    void ExpectAllFresh() {
        for (Transform* t : {root, a, b, c, other}) ExpectFresh(*t);
    }

    testing_support::TestWorld tw;
    Transform *root, *a, *b, *c, *other;
};

TEST_F(TransformCacheTest, AChangeAnywhereUpTheChainReachesEveryReadBelowIt) {
    // The lambdas capture nothing, so they convert to plain function pointers and get the fixture
    // as an argument. The changes are not undone: each case starts from the pose the one before it
    // left.
    struct Case {
        const char* name;
        void (*change)(TransformCacheTest&);
    } cases[] = {
        {"root moved", [](TransformCacheTest& f) { f.root->SetLocalPosition({4, 0, -2}); }},
        {"root turned", [](TransformCacheTest& f) { f.root->SetLocalEulerAngles({0, 45, 10}); }},
        {"root scaled unevenly", [](TransformCacheTest& f) { f.root->SetLocalScale({1, 3, 0.5f}); }},
        {"grand-parent turned", [](TransformCacheTest& f) { f.a->SetLocalRotation(eng::Euler({20, -60, 5})); }},
        {"parent scaled", [](TransformCacheTest& f) { f.b->SetLocalScale({0.5f, 1, 4}); }},
        {"the leaf itself", [](TransformCacheTest& f) { f.c->SetLocalPosition({1, 1, 1}); }},
        {"world position under a turned parent", [](TransformCacheTest& f) { f.b->SetPosition({9, 9, 9}); }},
        {"world rotation", [](TransformCacheTest& f) { f.b->SetRotation(eng::Euler({0, 0, 90})); }},
        {"translate in local space", [](TransformCacheTest& f) { f.a->Translate({0, 0, 2}); }},
        {"rotate in world space", [](TransformCacheTest& f) { f.a->Rotate({0, 30, 0}, true); }},
        {"rotate in local space", [](TransformCacheTest& f) { f.b->Rotate({10, 0, 0}); }},
        {"rotate around a point", [](TransformCacheTest& f) { f.a->RotateAround({0, 0, 0}, {0, 1, 0}, 90); }},
        {"look at", [](TransformCacheTest& f) { f.b->LookAt({10, 0, 10}); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // With empty caches the second check would compute everything anew and pass even if the
        // change had failed to mark anything stale.
        ExpectAllFresh();  // every cache filled before the change
        k.change(*this);
        ExpectAllFresh();
    }
}

// The root and a move just before c is placed, with no read in between, so the setter must work
// from the parent's new pose and not a cached one. For i = 3 the root is at (3, 0, -3), a is
// turned by 90 degrees, and c must land at (1, 2, 6) with a turn of 30.
TEST_F(TransformCacheTest, SettingWorldPoseUnderAParentThatMovesLandsWhereAsked) {
    for (int i = 0; i < 5; ++i) {
        root->SetLocalPosition({static_cast<float>(i), 0, static_cast<float>(-i)});
        a->SetLocalEulerAngles({0, 30.0f * static_cast<float>(i), 0});
        const Vector3 want{1, 2, 3 + static_cast<float>(i)};
        const Quaternion turn = eng::Euler({0, 10.0f * static_cast<float>(i), 0});
        c->SetPositionAndRotation(want, turn);
        ExpectNear(c->Position(), want);
        ExpectSameRotation(c->Rotation(), turn);
        ExpectAllFresh();
    }
}

TEST_F(TransformCacheTest, ReparentingKeepsOrDropsTheWorldPoseAndMovesTheSubtree) {
    ExpectAllFresh();
    // Taken before the move to another parent; c is recorded too because it must stay in place
    // although only b is given a new parent.
    const Vector3 bWorld = b->Position(), cWorld = c->Position();
    b->SetParent(other);  // keeps the world pose
    ExpectNear(b->Position(), bWorld);
    ExpectNear(c->Position(), cWorld);
    ExpectAllFresh();
    // other has no parent, so adding 10 to its local y is a shift of 10 in the world, whatever its
    // own rotation, and b and c move by exactly that.
    other->SetLocalPosition(other->LocalPosition() + Vector3(0, 10, 0));  // the new parent carries b and c
    ExpectNear(c->Position(), cWorld + Vector3(0, 10, 0), 1e-3f);
    ExpectAllFresh();
    a->SetLocalPosition({50, 0, 0});  // the old parent no longer does
    ExpectNear(c->Position(), cWorld + Vector3(0, 10, 0), 1e-3f);
    // With false the local values stay and the world pose jumps to wherever a puts it, so there is
    // no old position to compare with, only the fresh one.
    b->SetParent(a, false);  // keeps the local values instead
    ExpectAllFresh();
    c->SetParent(nullptr);
    ExpectAllFresh();
    // Without a parent the world position is the local one, so exact equality is expected here,
    // not a tolerance.
    EXPECT_EQ(c->Position(), c->LocalPosition());
}

TEST_F(TransformCacheTest, InstantiatedCopiesReadTheirOwnPlace) {
    ExpectAllFresh();
    const Vector3 at{7, 0, 7};
    // Copies a with b and c below it. The position is a world position even though the copy gets
    // other as its parent, as the check on it shows.
    eng::GameObject* copy = tw.world().Instantiate(&a->gameObject(), &at, nullptr, other);
    ASSERT_NE(copy, nullptr);
    Transform* cc = copy->transform().Find("b/c");
    ASSERT_NE(cc, nullptr);
    ExpectNear(copy->transform().Position(), at);
    // The originals had their caches filled above; c in the copy must not go on reading the place
    // of the c it was copied from.
    ExpectFresh(*cc);
    // Moves the copy's parent after a read, so the copied subtree has to be told of changes
    // through its new chain.
    other->SetLocalPosition({0, -3, 0});
    ExpectFresh(*cc);
    ExpectAllFresh();
}

TEST(TransformCache, RandomEditsOnAForestAlwaysReadFresh) {
    testing_support::TestWorld tw;
    // A fixed seed repeats the same edits on each run, so a failing step number can be reproduced.
    eng::Random::Seed(7);
    std::vector<Transform*> all;
    for (int i = 0; i < 12; ++i) {
        // Trees of four: a root, a child, and two grandchildren side by side.
        const int p = i % 4 == 0 ? -1 : i - 1 - (i % 4 == 3);
        eng::GameObject* parent = p >= 0 ? &all[static_cast<size_t>(p)]->gameObject() : nullptr;
        all.push_back(&tw.Create("n" + std::to_string(i), parent)->transform());
    }
    // Relies on the integer Range leaving out its upper bound, or the index could run past the
    // end. In the same way, Range(0, 7) below reaches cases 0 to 6.
    auto any = [&] { return all[static_cast<size_t>(eng::Random::Range(0, static_cast<int>(all.size())))]; };
    auto v = [] { return Vector3(eng::Random::Range(-3.f, 3.f), eng::Random::Range(-3.f, 3.f), eng::Random::Range(-3.f, 3.f)); };
    for (int step = 0; step < 400; ++step) {
        SCOPED_TRACE(step);
        Transform* t = any();
        switch (eng::Random::Range(0, 7)) {
            case 0: t->SetLocalPosition(v()); break;
            case 1: t->SetLocalEulerAngles(v() * 40.0f); break;
            // Kept between 0.5 and 2, away from zero, because a zero scale would leave the world
            // matrix without an inverse for ExpectFresh to check.
            case 2: t->SetLocalScale(Vector3(eng::Random::Range(0.5f, 2.f), eng::Random::Range(0.5f, 2.f), 1)); break;
            case 3: t->SetPosition(v()); break;
            case 4: t->SetRotation(eng::Euler(v() * 40.0f)); break;
            case 5: {
                Transform* p = any();
                // Putting t under one of its own descendants would close a loop, so such a pick is
                // skipped. Otherwise, about half the moves keep the world pose and the others keep
                // the local values.
                if (!p->IsChildOf(t)) t->SetParent(p, eng::Random::Range(0, 2) == 0);
                break;
            }
            case 6: t->SetParent(nullptr); break;
        }
        // Read a few, so some caches are filled and others stay stale into the next edit.
        for (int r = 0; r < 3; ++r) ExpectFresh(*any());
        // Stops at the first bad step; later ones would most likely repeat the same error and bury
        // the step that caused it.
        if (::testing::Test::HasFailure()) return;
    }
    // The loop reads objects at random, so this last pass catches stale values in those it
    // happened to miss.
    for (Transform* t : all) ExpectFresh(*t);
}

TEST(TransformCache, SceneFilesPlaceNestedObjects) {
    testing_support::TestWorld tw;
    tw.LoadSceneText(R"({"objects": [
        {"name": "P", "position": [1, 0, 0], "rotation": [0, 0.7071068, 0, 0.7071068], "scale": [2, 2, 2],
         "children": [{"name": "K", "position": [0, 0, 1]}]}]})");
    eng::GameObject* k = tw.FindInScene("K");
    ASSERT_NE(k, nullptr);
    // Worked by hand: K's (0, 0, 1) is doubled to (0, 0, 2) by P's scale, turned a quarter about y
    // to (2, 0, 0), then moved by (1, 0, 0). The quaternion in the file is written x, y, z, w.
    ExpectNear(k->transform().Position(), {3, 0, 0});
    ExpectFresh(k->transform());
}

}  // namespace
