// (a) 40 ragdoll-like chains of 11 capsules on cone-twist joints plus 200 loose boxes, dropped
// on a ground: each iteration steps our layer (through the frame loop) and the same world built
// on Bullet directly, timing both; the ratio counter is ours / raw (goal: at most 1.10).
// Run with --benchmark_min_time=10 or more for a thousand steps and beyond.
// (b) rays and overlap spheres per second against that world.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

#include "bench/support/AllocCounter.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joints.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/Rigidbody.h"

using namespace eng;

namespace {

// Builds one scene of chains, boxes and ground twice, through engine components and on Bullet
// directly, and steps both side by side to get the overhead of the layer. The constants and the
// two placement functions feed both builders, so the worlds start alike; a change to a size, limit
// or material in one builder has to be repeated in the other, or the ratio compares different
// work. The engine-side scene also serves the ray and sphere queries, and a separate scene of
// resting boxes measures idle bodies.
constexpr int kChains = 40, kLinks = 11, kBoxes = 200;
constexpr float kLinkLength = 0.4f, kRadius = 0.08f;

// Eight chains to a row, five rows, each row half a metre higher: chain 13 is column 5 of row 1
// and starts at (3, 6.5, -2).
Vector3 ChainRoot(int c) { return {(c % 8) * 2.0f - 7.0f, 6.0f + (c / 8) * 0.5f, (c / 8) * 2.0f - 4.0f}; }
// Two layers of 10 by 10: box 137 has column 7, layer 1 and row 3, giving (2.4, 11.5, -2.4).
Vector3 BoxAt(int i) { return {(i % 10) * 1.2f - 6.0f, 10.0f + (i / 100) * 1.5f, ((i / 10) % 10) * 1.2f - 6.0f}; }

std::unique_ptr<Engine> MakeEngine() {
    Log::SetEcho(false);
    EngineOptions o;
    o.dataDir = (std::filesystem::temp_directory_path() / "bench-physics").string();
    o.openPrefs = false;
    o.logFile = false;
    auto e = std::make_unique<Engine>(o);
    e->AddModule<PhysicsModule>();
    return e;
}

// Our layer: components on scene objects, as a game scene would set them up.
void BuildOurs(World& w) {
    GameObject* g = w.CreateObject("Ground");
    g->transform().SetPosition({0, -0.5f, 0});
    g->AddComponent<BoxCollider>()->SetSize({60, 1, 60});
    for (int c = 0; c < kChains; ++c) {
        Rigidbody* prev = nullptr;
        for (int l = 0; l < kLinks; ++l) {
            GameObject* o = w.CreateObject("Link");
            o->transform().SetPosition(ChainRoot(c) + Vector3(l * kLinkLength, 0, 0));
            auto* rb = o->AddComponent<Rigidbody>();
            auto* cap = o->AddComponent<CapsuleCollider>();
            cap->SetDirection(0);
            cap->SetRadius(kRadius);
            cap->SetHeight(kLinkLength);
            if (prev) {
                auto* j = o->AddComponent<ConeTwistJoint>();
                j->SetConnectedBody(prev);
                j->SetAnchor({-0.5f * kLinkLength, 0, 0});
                j->SetLimits(-20, 20, 40, 40);
            }
            prev = rb;
        }
    }
    for (int i = 0; i < kBoxes; ++i) {
        GameObject* o = w.CreateObject("Box");
        o->transform().SetPosition(BoxAt(i));
        o->AddComponent<Rigidbody>();
        o->AddComponent<BoxCollider>()->SetSize({0.5f, 0.5f, 0.5f});
    }
}

// The same world on Bullet alone, tuned to match: Bullet multiplies frictions where our default
// material averages 0.6, and our default angular drag of 0.05 per second is Bullet damping ~0.049.
constexpr float kFriction = 0.7745967f;
// 1 - e^-0.05 = 0.0487706: Bullet scales spin by (1 - damping)^dt, so a second leaves e^-0.05 of
// it, the same as a continuous drag of 0.05.
constexpr float kAngularDamping = 0.0487706f;
// Members are built top to bottom and destroyed in reverse: the world needs the config,
// dispatcher, broadphase and solver declared before it, and the vectors own what the world holds
// only as raw pointers.
struct RawWorld {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    btBoxShape groundShape{btVector3(30, 0.5f, 30)};
    // Bullet wants the distance between the cap centres, not the full length: 0.4 - 2 * 0.08 =
    // 0.24, matching the component's height of 0.4.
    btCapsuleShapeX linkShape{kRadius, kLinkLength - 2 * kRadius};
    btBoxShape boxShape{btVector3(0.25f, 0.25f, 0.25f)};
    std::vector<std::unique_ptr<btCollisionObject>> statics;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btTypedConstraint>> joints;

    RawWorld() {
        world.setGravity(btVector3(0, -9.81f, 0));
        boxShape.setMargin(0.04f);
        auto ground = std::make_unique<btCollisionObject>();
        ground->setCollisionShape(&groundShape);
        ground->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
        ground->setFriction(kFriction);
        world.addCollisionObject(ground.get());
        statics.push_back(std::move(ground));
        for (int c = 0; c < kChains; ++c) {
            btRigidBody* prev = nullptr;
            for (int l = 0; l < kLinks; ++l) {
                Vector3 p = ChainRoot(c) + Vector3(l * kLinkLength, 0, 0);
                btRigidBody* rb = Add(&linkShape, p);
                if (prev) {
                    // Both frames name one point, halfway between the links: with centres at x 0.4
                    // and 0, 0.4 - 0.2 = 0 + 0.2.
                    btTransform fa(btQuaternion::getIdentity(), btVector3(-0.5f * kLinkLength, 0, 0));
                    btTransform fb(btQuaternion::getIdentity(), btVector3(0.5f * kLinkLength, 0, 0));
                    auto j = std::make_unique<btConeTwistConstraint>(*rb, *prev, fa, fb);
                    // Bullet takes the two swings first and then the twist, in radians;
                    // SetLimits(-20, 20, 40, 40) in BuildOurs leads with the twist range, in
                    // degrees.
                    j->setLimit(40 * SIMD_RADS_PER_DEG, 40 * SIMD_RADS_PER_DEG, 20 * SIMD_RADS_PER_DEG, 0.9f, 0.3f, 1.0f);
                    // The true turns off collisions between the two linked bodies, whose capsule
                    // ends meet at the joint.
                    world.addConstraint(j.get(), true);
                    joints.push_back(std::move(j));
                }
                prev = rb;
            }
        }
        for (int i = 0; i < kBoxes; ++i) Add(&boxShape, BoxAt(i));
    }
    // Runs before the vectors free anything. Joints leave first because they refer to bodies;
    // without these removals the world, destroyed after the vectors, would still list freed
    // objects.
    ~RawWorld() {
        for (auto& j : joints) world.removeConstraint(j.get());
        for (auto& b : bodies) world.removeRigidBody(b.get());
        for (auto& s : statics) world.removeCollisionObject(s.get());
    }
    // There is no motion state, so the pose comes from the start transform. The returned pointer
    // stays good while the vector grows, because only its unique_ptrs move and not the bodies;
    // prev in the constructor depends on that.
    btRigidBody* Add(btCollisionShape* shape, const Vector3& p) {
        btVector3 inertia;
        shape->calculateLocalInertia(1.0f, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, shape, inertia);
        info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z));
        auto rb = std::make_unique<btRigidBody>(info);
        rb->setFriction(kFriction);
        rb->setDamping(0.0f, kAngularDamping);
        rb->setSleepingThresholds(0.2f, 0.25f);
        world.addRigidBody(rb.get());
        bodies.push_back(std::move(rb));
        return bodies.back().get();
    }
};

using Clock = std::chrono::steady_clock;

void BM_RagdollPileOursVsRaw(benchmark::State& state) {
    auto engine = MakeEngine();
    BuildOurs(engine->world());
    RawWorld raw;
    engine->RunFrame(0.02f);  // builds the Bullet side of our layer
    // With zero substeps Bullet takes one step of exactly the time given, with nothing accumulated
    // or interpolated, so each call is one 0.02 s step.
    raw.world.stepSimulation(0.02f, 0, 0.02f);
    double ours = 0, bare = 0;
    size_t allocs = 0;
    int64_t steps = 0;
    for (auto _ : state) {
        size_t a0 = bench_support::Allocations();
        auto t0 = Clock::now();
        engine->RunFrame(0.02f);
        auto t1 = Clock::now();
        allocs += bench_support::Allocations() - a0;
        raw.world.stepSimulation(0.02f, 0, 0.02f);
        auto t2 = Clock::now();
        ours += std::chrono::duration<double, std::micro>(t1 - t0).count();
        bare += std::chrono::duration<double, std::micro>(t2 - t1).count();
        ++steps;
    }
    state.counters["steps"] = static_cast<double>(steps);
    state.counters["ours_us_per_step"] = steps ? ours / static_cast<double>(steps) : 0.0;
    state.counters["raw_us_per_step"] = steps ? bare / static_cast<double>(steps) : 0.0;
    state.counters["ratio"] = bare > 0 ? ours / bare : 0.0;
    state.counters["allocs_per_step"] = steps ? static_cast<double>(allocs) / static_cast<double>(steps) : 0.0;
}
BENCHMARK(BM_RagdollPileOursVsRaw)->Unit(benchmark::kMillisecond);

// Idle bodies: 2,000 boxes resting apart on the ground, asleep. A frame should cost next to
// nothing per body and allocate nothing.
void BM_SleepingBoxes(benchmark::State& state) {
    constexpr int kSide = 45;
    auto engine = MakeEngine();
    World& w = engine->world();
    GameObject* g = w.CreateObject("Ground");
    g->transform().SetPosition({0, -0.5f, 0});
    g->AddComponent<BoxCollider>()->SetSize({200, 1, 200});
    std::vector<Rigidbody*> boxes;
    for (int i = 0; i < kSide * kSide; ++i) {
        GameObject* o = w.CreateObject("Box");
        // Half the box height puts its underside on the ground's top at y 0, so nothing has to
        // fall, and 2 m spacing leaves 1.5 m gaps. Box 47 goes to (-41, 0.25, -43).
        o->transform().SetPosition({(i % kSide) * 2.0f - kSide, 0.25f, (i / kSide) * 2.0f - kSide});
        boxes.push_back(o->AddComponent<Rigidbody>());
        o->AddComponent<BoxCollider>()->SetSize({0.5f, 0.5f, 0.5f});
    }
    // This is 3 s of simulated time, past the 2 s of stillness Bullet asks for by default before a
    // body sleeps.
    for (int i = 0; i < 150; ++i) engine->RunFrame(0.02f);
    const size_t a0 = bench_support::Allocations();
    int64_t frames = 0;
    for (auto _ : state) {
        engine->RunFrame(0.02f);
        ++frames;
    }
    const size_t allocs = bench_support::Allocations() - a0;
    for (Rigidbody* b : boxes)
        if (!b->IsSleeping()) {
            state.SkipWithError("a resting box is awake");
            return;
        }
    state.counters["bodies"] = static_cast<double>(boxes.size());
    state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocs) / static_cast<double>(frames) : 0.0;
    // As an inverted rate this is time / (frames * bodies): 1,000 frames of 2,025 bodies in 0.2025
    // s show as 100 ns.
    state.counters["per_body"] = benchmark::Counter(static_cast<double>(frames) * static_cast<double>(boxes.size()),
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SleepingBoxes)->Unit(benchmark::kMicrosecond);

// A settled pile for the query benchmarks.
struct SettledPile {
    std::unique_ptr<Engine> engine = MakeEngine();
    SettledPile() {
        BuildOurs(engine->world());
        for (int i = 0; i < 50; ++i) engine->RunFrame(0.02f);
    }
};

// A repeatable spread instead of random numbers: x covers -8 to 8 in 101 values and z covers -6 to
// 6 in 97, so a pair recurs only after 9,797 probes. Probe 1 is (-2.08, 12, 1.625).
Vector3 Probe(int64_t i) {
    float u = static_cast<float>((i * 37) % 101) / 100.0f, v = static_cast<float>((i * 61) % 97) / 96.0f;
    return {u * 16.0f - 8.0f, 12.0f, v * 12.0f - 6.0f};
}

void BM_Raycast(benchmark::State& state) {
    SettledPile pile;
    int64_t i = 0, hits = 0;
    size_t a0 = bench_support::Allocations();
    for (auto _ : state) {
        RaycastHit hit;
        // From y 12 a 20 m ray passes the ground's top at 0, and the probes stay inside its 60 m
        // square, so each ray has something to hit.
        hits += Physics::Raycast(Probe(i++), {0, -1, 0}, hit, 20.0f);
        benchmark::DoNotOptimize(hit);
    }
    state.counters["allocs_per_query"] =
        i ? static_cast<double>(bench_support::Allocations() - a0) / static_cast<double>(i) : 0.0;
    state.counters["hit_rate"] = i ? static_cast<double>(hits) / static_cast<double>(i) : 0.0;
    state.SetItemsProcessed(i);
}
BENCHMARK(BM_Raycast);

void BM_OverlapSphere(benchmark::State& state) {
    SettledPile pile;
    Collider* buffer[32];
    int64_t i = 0, found = 0;
    size_t a0 = bench_support::Allocations();
    for (auto _ : state) {
        Vector3 p = Probe(i++);
        // Brought down from 12 so that the 1 m sphere reaches the ground's top at y 0 and whatever
        // lies near it.
        p.y = 0.5f;
        found += Physics::OverlapSphere(p, 1.0f, buffer, 32);
    }
    state.counters["allocs_per_query"] =
        i ? static_cast<double>(bench_support::Allocations() - a0) / static_cast<double>(i) : 0.0;
    state.counters["found_per_query"] = i ? static_cast<double>(found) / static_cast<double>(i) : 0.0;
    state.SetItemsProcessed(i);
}
BENCHMARK(BM_OverlapSphere);

}  // namespace
