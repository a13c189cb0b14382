// Baking from a scene's static colliders and agents walking on the crowd.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavigationModule.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/Rigidbody.h"
#include "tests/support/TestWorld.h"

namespace {

using namespace eng;

// Scene text names components by type, so the physics and navigation types have to be registered
// before kArena can be loaded.
void RegisterAll() {
    RegisterPhysicsComponents();
    RegisterNavigationComponents();
}
// The initializer exists for its side effect: it hands RegisterAll to the test support during
// static initialization, and the comma operator makes the stored value true.
bool g_registered = (testing_support::AddRegistrar(&RegisterAll), true);

// A 20 x 20 floor with a wall across the middle (x from -6 to 6 at z = 0), a crate on a body
// (not baked) and a trigger (not baked).
const char* kArena = R"({"objects": [
  {"name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]},
  {"name": "Wall", "position": [0, 1, 0], "components": [{"type": "BoxCollider", "size": [12, 2, 1]}]},
  {"name": "Crate", "position": [8, 0.5, 8], "components": [{"type": "Rigidbody"}, {"type": "BoxCollider"}]},
  {"name": "Zone", "position": [-8, 1, -8], "components": [{"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]}]},
  {"name": "Walker", "position": [0, 0, -5], "components": [{"type": "NavMeshAgent", "speed": 4, "acceleration": 20}]},
  {"name": "Brain", "components": []}
]})";

// Loads the arena into a fresh world with physics and navigation running, and looks up the walker
// and its agent.
class NavigationTest : public ::testing::Test {
protected:
    NavigationTest() {
        tw.engine().AddModule<PhysicsModule>();
        tw.engine().AddModule<NavigationModule>();
        Scene* s = tw.LoadSceneText(kArena);
        // The fixture's tests don't call Bake themselves; they rely on this event to have the mesh
        // built from the loaded scene.
        tw.world().OnSceneLoaded.Raise(*s);  // as a scene load does
        walker = tw.FindInScene("Walker");
        agent = walker->GetComponent<NavMeshAgent>();
    }
    testing_support::TestWorld tw;
    GameObject* walker = nullptr;
    NavMeshAgent* agent = nullptr;
};

TEST_F(NavigationTest, SceneLoadBakesTheStaticWalkableColliders) {
    ASSERT_TRUE(NavMesh::HasMesh());
    NavMeshHit hit;
    // The floor's top is at y = 0, so the point is 5 above it: a reach of 6 finds the mesh and a
    // reach of 1 does not. The floor ends at 10, which puts (50, 0, 50) far out of reach.
    ASSERT_TRUE(NavMesh::SamplePosition({3, 5, 3}, hit, 6.0f));
    EXPECT_NEAR(hit.position.y, 0.0f, 0.2f);
    EXPECT_NEAR(hit.position.x, 3.0f, 0.2f);
    EXPECT_FALSE(NavMesh::SamplePosition({3, 5, 3}, hit, 1.0f)) << "the floor is 5 below";
    EXPECT_FALSE(NavMesh::SamplePosition({50, 0, 50}, hit, 5.0f));
    // The crate (on a body) leaves the floor under it walkable; the wall's footprint is not.
    EXPECT_TRUE(NavMesh::SamplePosition({8, 0, 8}, hit, 0.3f));
    // The point lies inside the wall. Two answers are accepted: a spot beside the wall, over 0.9
    // from its centre line, or one on its top at y = 2.
    ASSERT_TRUE(NavMesh::SamplePosition({2, 0, 0}, hit, 3.0f));
    EXPECT_TRUE(std::fabs(hit.position.z) > 0.9f || hit.position.y > 1.5f) << "nearest point is beside or on the wall";
    std::vector<Vector3> corners;
    // The straight line from start to end crosses the wall, so at least one corner is needed
    // between the two end points.
    ASSERT_TRUE(NavMesh::CalculatePath({0, 0, -5}, {0, 0, 5}, corners));
    EXPECT_GE(corners.size(), 3u) << "the path bends around the wall";
}

TEST_F(NavigationTest, AgentWalksAroundTheWallToItsDestination) {
    ASSERT_TRUE(agent->IsOnNavMesh());
    ASSERT_TRUE(agent->SetDestination({0, 0, 5}));
    float closestToWallEnd = 1e9f;
    // Bounded to 720 rounds, so an agent that gets stuck fails the checks below instead of hanging
    // the test.
    for (int i = 0; i < 60 * 12 && !agent->ReachedDestination(); ++i) {
        tw.Step();
        Vector3 p = walker->transform().Position();
        // The box tested is the wall's own footprint, checked after every step so that a short cut
        // through it can't go unnoticed.
        ASSERT_FALSE(std::fabs(p.x) < 6.0f && std::fabs(p.z) < 0.5f) << "walked through the wall at " << p.x;
        // Tracks how near the walker came to the points (6.5, 0) and (-6.5, 0), just beyond the
        // wall's ends, by adding the x and z differences. At the start it is 6.5 + 5 = 11.5.
        closestToWallEnd = std::min(closestToWallEnd, std::fabs(std::fabs(p.x) - 6.5f) + std::fabs(p.z));
    }
    EXPECT_TRUE(agent->ReachedDestination());
    EXPECT_LT(Distance(walker->transform().Position(), {0, 0, 5}), 0.3f);
    EXPECT_LT(closestToWallEnd, 1.5f) << "it went round an end of the wall";
    EXPECT_LT(agent->RemainingDistance(), 0.3f);
    // Arriving is not enough: after some more steps the speed must have died down too.
    tw.Step(30);
    EXPECT_LT(Magnitude(agent->Velocity()), 0.2f) << "and stopped there";
}

// An agent switched off loses its path; switched on again it has no destination of its own, so
// it reads its own position (a walker asking "am I there yet" picks a new goal, not a stale one).
TEST_F(NavigationTest, AnAgentEnabledAgainHasNoStaleDestination) {
    ASSERT_TRUE(agent->SetDestination({-8, 0, -5}));
    tw.Step(30);
    agent->SetEnabled(false);
    tw.Step(1);
    agent->SetEnabled(true);
    tw.Step(1);
    EXPECT_FALSE(agent->HasPath());
    EXPECT_LT(Distance(agent->Destination(), walker->transform().Position()), 0.01f);
    ASSERT_TRUE(agent->SetDestination({-8, 0, -5}));
    // A looser tolerance than above, since the stored destination may be a point on the mesh close
    // to the one asked for.
    EXPECT_LT(Distance(agent->Destination(), {-8, 0, -5}), 0.2f);
}

TEST_F(NavigationTest, StoppingDistanceStopAndResume) {
    agent->SetStoppingDistance(2.0f);
    ASSERT_TRUE(agent->SetDestination({-8, 0, -5}));
    tw.Step(30);
    // Makes sure the agent is really moving, otherwise the stop below would prove nothing.
    EXPECT_GT(Magnitude(agent->Velocity()), 1.0f);
    agent->Stop();
    tw.Step(30);
    EXPECT_LT(Magnitude(agent->Velocity()), 0.05f);
    // The agent may slide a little while it brakes, so the position to hold is taken after the
    // speed has dropped.
    Vector3 held = walker->transform().Position();
    tw.Step(10);
    EXPECT_LT(Distance(held, walker->transform().Position()), 0.01f);
    EXPECT_LT(Distance(agent->Destination(), {-8, 0, -5}), 0.2f) << "stopping keeps the destination";
    // Resume needs no new SetDestination; the walk goes on to the kept goal.
    agent->Resume();
    tw.Step(240);
    EXPECT_TRUE(agent->ReachedDestination());
    float d = Distance(walker->transform().Position(), {-8, 0, -5});
    // The agent counts as arrived at its stopping distance, so it rests near x = -8 + 2 = -6 and
    // not on the goal.
    EXPECT_NEAR(d, 2.0f, 0.3f);
}

// Movement depends on the agent alone: disabling another component on the walker, or another
// object, must not end the walk.
TEST_F(NavigationTest, AgentKeepsWalkingWhileItsOwnerIsDisabledUntilStopped) {
    // An owner-like component on the walker, switched off mid-walk.
    GameObject* brain = tw.FindInScene("Brain");
    auto* ownerCollider = walker->AddComponent<SphereCollider>();
    // Made a trigger so that the added sphere does not act as a solid body on the walker.
    ownerCollider->SetTrigger(true);
    ASSERT_TRUE(agent->SetDestination({8, 0, -5}));
    tw.Step(10);
    ownerCollider->SetEnabled(false);
    brain->SetActive(false);
    Vector3 before = walker->transform().Position();
    tw.Step(30);
    EXPECT_GT(walker->transform().Position().x, before.x + 1.0f);
    // Now the agent itself goes off. The position is compared exactly, because nothing may write
    // to the transform after that.
    agent->SetEnabled(false);
    EXPECT_FALSE(agent->IsOnNavMesh());
    Vector3 off = walker->transform().Position();
    tw.Step(10);
    EXPECT_EQ(walker->transform().Position(), off) << "a disabled agent leaves the crowd";
}

TEST_F(NavigationTest, WarpMoveAndClearPath) {
    EXPECT_TRUE(agent->Warp({5, 0, 5}));
    EXPECT_LT(Distance(walker->transform().Position(), {5, 0, 5}), 0.2f);
    // A failed warp also takes the agent off the mesh, so SetDestination is refused until a warp
    // to a valid point succeeds.
    EXPECT_FALSE(agent->Warp({100, 0, 100})) << "nowhere near the mesh";
    EXPECT_FALSE(agent->IsOnNavMesh());
    EXPECT_FALSE(agent->SetDestination({0, 0, 5}));
    ASSERT_TRUE(agent->Warp({0, 0, 3}));
    // A direct move toward the wall slides along the mesh and stops short of it.
    for (int i = 0; i < 20; ++i) agent->Move({0, 0, -0.5f});
    // The twenty moves ask for 10 units in total, which from z = 3 would end at -7. The wall's
    // near face is at 0.5, so staying beyond it shows that the mesh blocked the move.
    EXPECT_GT(walker->transform().Position().z, 0.5f);
    ASSERT_TRUE(agent->SetDestination({0, 0, -5}));
    tw.Step(20);
    // Called in mid-walk: the path is gone at once and the remaining distance is exactly zero,
    // while the speed is given time to fall.
    agent->ResetPath();
    EXPECT_FALSE(agent->HasPath());
    EXPECT_EQ(agent->RemainingDistance(), 0.0f);
    tw.Step(60);
    EXPECT_LT(Magnitude(agent->Velocity()), 0.05f);
}

// Agents whose straight lines cross steer around each other on the crowd: none walks through
// another on the way, and every one still gets where it was going.
TEST_F(NavigationTest, AgentsCrossingPathsKeepApartAndArrive) {
    // Every pair of points is one agent's walk, and the agents of a case walk at the same time.
    struct Case {
        const char* name;
        std::vector<std::pair<Vector3, Vector3>> walks;  // from, to
    };
    std::vector<Case> cases = {
        {"head-on swap", {{{-6, 0, 5}, {6, 0, 5}}, {{6, 0, 5}, {-6, 0, 5}}}},
        {"crossing at right angles", {{{-5, 0, 5}, {5, 0, 5}}, {{0, 0, 2}, {0, 0, 9}}}},
        {"eight on a ring to the opposite side", {}},
    };
    // Fills the third case, so its place in the list matters. The points are 45 degrees apart on a
    // circle of radius 3.2 round (0, 0, 5.5), clear of the wall. The goal mirrors the start
    // through the centre: (3.2, 0, 5.5) walks to (-3.2, 0, 5.5).
    for (int i = 0; i < 8; ++i) {
        const float a = static_cast<float>(i) * 0.785398f;
        const Vector3 at{3.2f * std::cos(a), 0, 5.5f + 3.2f * std::sin(a)};
        cases[2].walks.push_back({at, Vector3{-at.x, 0, 11.0f - at.z}});
    }
    // The arena's own walker is taken out so that it can't get in the way of the crossing agents.
    agent->SetEnabled(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<NavMeshAgent*> agents;
        for (const auto& [from, to] : c.walks) {
            GameObject* g = tw.Create("Crosser");
            // Placed before the agent is added, so the component starts out at the right spot.
            g->transform().SetPosition(from);
            auto* a = g->AddComponent<NavMeshAgent>();
            // A small value, so that stopping early uses up little of the 0.6 allowed for arrival.
            a->SetStoppingDistance(0.1f);
            agents.push_back(a);
        }
        tw.Step(1);
        for (size_t i = 0; i < agents.size(); ++i) ASSERT_TRUE(agents[i]->SetDestination(c.walks[i].second));
        // The smallest distance between any two agents over all frames, starting from a value
        // larger than any real one.
        float closest = 1e9f;
        // Runs the full 720 frames with no early exit, so agents that have arrived are still
        // checked against those walking past.
        for (int f = 0; f < 60 * 12; ++f) {
            tw.Step(1);
            for (size_t i = 0; i < agents.size(); ++i)
                for (size_t j = i + 1; j < agents.size(); ++j)
                    closest = std::min(closest, Distance(agents[i]->transform().Position(), agents[j]->transform().Position()));
        }
        // Two radii of 0.5 touch at 1 m; steering keeps them near that, never deep inside.
        EXPECT_GT(closest, 0.8f) << "two agents walked into each other";
        for (size_t i = 0; i < agents.size(); ++i)
            EXPECT_LT(Distance(agents[i]->transform().Position(), c.walks[i].second), 0.6f) << "agent " << i << " did not arrive";
        // The agents of one case are removed before the next places its own, or they would stand
        // in the way as obstacles.
        for (NavMeshAgent* a : agents) tw.world().Destroy(&a->gameObject());
        tw.Step(1);
    }
}

// Uses its own world, with the modules but no colliders. Baking, sampling and setting a
// destination must all report failure by returning false.
TEST(NavigationCases, NoStaticGeometryMeansNoMeshAndNoAgents) {
    testing_support::TestWorld tw;
    tw.engine().AddModule<PhysicsModule>();
    tw.engine().AddModule<NavigationModule>();
    EXPECT_FALSE(NavMesh::Bake());
    EXPECT_FALSE(NavMesh::HasMesh());
    GameObject* g = tw.Create("Lost");
    auto* a = g->AddComponent<NavMeshAgent>();
    EXPECT_FALSE(a->IsOnNavMesh());
    EXPECT_FALSE(a->SetDestination({1, 0, 1}));
    NavMeshHit hit;
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, hit, 10));
    // Steps with an agent that has no mesh under it, to show that the frame update copes with that
    // too.
    tw.Step(5);
}

}  // namespace
