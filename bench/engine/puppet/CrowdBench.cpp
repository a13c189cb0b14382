// Crowds of ragdoll puppets, as bots, explosions and grab guns will leave them in a scene:
// (a) 10, 50 and 200 puppets walking apart with the lab's gait, standing on their muscles;
// (b) the same numbers of limp puppets dropped in piles of ten. The piles are first timed while
//     they fall and pile up, step by step against the same bodies and joints copied into a
//     world on Bullet alone (ratio = ours / raw per body-step, goal at most 1.10), for the whole
//     frame and for our physics layer's steps alone; then they come to rest and sleep, and
//     their steady frames are timed (asleep, they should cost next to nothing, the same per
//     puppet at any count).
// Counters: time per frame, cost per puppet, heap allocations per steady frame (goal 0). Each
// bench checks that its scene does what it claims and fails otherwise.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "bench/support/AllocCounter.h"
#include "engine/animation/HumanoidRig.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ik/IkModule.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/puppet/PuppetLab.h"
#include "engine/puppet/PuppetModule.h"
#include "engine/puppet/RagdollPuppet.h"

using namespace eng;

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kPileSize = 10;
constexpr float kLyingHips = 0.09f;  // hips height of a puppet lying on the floor
constexpr float kSettleLimit = 20;   // seconds after death by which every pile must sleep

std::unique_ptr<Engine> MakeEngine() {
    Log::SetEcho(false);
    EngineOptions o;
    o.dataDir = (std::filesystem::temp_directory_path() / "bench-crowds").string();
    o.openPrefs = false;
    o.logFile = false;
    auto e = std::make_unique<Engine>(o);
    e->AddModule<PhysicsModule>();
    e->AddModule<IkModule>();
    e->AddModule<PuppetModule>();
    GameObject* floor = e->world().CreateObject("Floor");
    floor->transform().SetPosition({0, -0.5f, 0});
    floor->AddComponent<BoxCollider>()->SetSize({400, 1, 400});
    return e;
}

RagdollPuppet* AddPuppet(World& w, const Vector3& pos, const Quaternion& rot, GameObject** character = nullptr) {
    GameObject* root = w.CreateObject("PuppetRoot");
    GameObject* c = humanoid::Build(w, "Character", &root->transform());
    c->transform().SetPositionAndRotation(pos, rot);
    GameObject* p = w.CreateObject("Puppet");
    p->transform().SetParent(&root->transform(), false);
    if (character) *character = c;
    return p->AddComponent<RagdollPuppet>();
}

Rigidbody* Hips(const RagdollPuppet* p) { return p->Muscles().empty() ? nullptr : p->Muscles()[0].body.Get(); }

void Report(benchmark::State& state, int puppets, int64_t frames, double micros, size_t allocs) {
    const double f = frames ? static_cast<double>(frames) : 1.0;
    state.counters["puppets"] = puppets;
    state.counters["us_per_frame"] = micros / f;
    state.counters["us_per_puppet"] = micros / f / puppets;
    state.counters["allocs_per_frame"] = static_cast<double>(allocs) / f;
    state.counters["manifolds"] = PhysicsWorld::Current()->bullet().getDispatcher()->getNumManifolds();
}

// ---- walking apart ----

void BM_WalkingPuppets(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    auto engine = MakeEngine();
    World& w = engine->world();
    std::vector<RagdollPuppet*> puppets;
    const int columns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
    for (int i = 0; i < n; ++i) {
        const Vector3 centre{static_cast<float>(i % columns) * 9.0f - 60, 0, static_cast<float>(i / columns) * 9.0f - 60};
        GameObject* character = nullptr;
        RagdollPuppet* p = AddPuppet(w, centre, QuatIdentity(), &character);
        auto* walker = character->AddComponent<PuppetLabWalker>();
        walker->center = centre;
        character->transform().SetPosition(centre + Vector3{0, 0, walker->radius});
        puppets.push_back(p);
    }
    for (int i = 0; i < 90; ++i) engine->RunFrame(1.0f / 60.0f);  // stand up and get going
    std::vector<Vector3> start;
    for (RagdollPuppet* p : puppets) start.push_back(Hips(p)->transform().Position());

    const size_t a0 = bench_support::Allocations();
    double micros = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        engine->RunFrame(1.0f / 60.0f);
        micros += std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
        ++frames;
    }
    const size_t allocs = bench_support::Allocations() - a0;

    // Every walker still stands on its muscles and went some way round its circle.
    int standing = 0, moved = 0;
    for (size_t i = 0; i < puppets.size(); ++i) {
        const Vector3 hips = Hips(puppets[i])->transform().Position();
        standing += hips.y > 0.75f;
        moved += Distance(hips, start[i]) > 0.3f;
    }
    if (standing < n || moved < n) {
        state.SkipWithError("the walkers are not all standing and moving");
        return;
    }
    Report(state, n, frames, micros, allocs);
}
BENCHMARK(BM_WalkingPuppets)->Arg(10)->Arg(50)->Arg(200)->Iterations(120)->Unit(benchmark::kMillisecond);

// ---- limp piles ----

// The bodies and joints of our Bullet world copied into a world of Bullet's own, sharing the
// shapes: the same piles, stepped without our layer.
struct RawCopy {
    // With our pool sizes, so neither side allocates where the other does not.
    static btDefaultCollisionConstructionInfo Pools() {
        btDefaultCollisionConstructionInfo info;
        info.m_defaultMaxPersistentManifoldPoolSize = PhysicsSettings::Get().pools.contactManifolds;
        info.m_defaultMaxCollisionAlgorithmPoolSize = PhysicsSettings::Get().pools.collisionAlgorithms;
        return info;
    }
    btDefaultCollisionConfiguration config{Pools()};
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btCollisionObject>> statics;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btTypedConstraint>> joints;

    explicit RawCopy(btDiscreteDynamicsWorld& ours) {
        world.setGravity(ours.getGravity());
        // Ours averages frictions of 0.6; Bullet multiplies them.
        constexpr float kFriction = 0.7745967f;
        std::unordered_map<const btRigidBody*, btRigidBody*> copies;
        const btCollisionObjectArray& objects = ours.getCollisionObjectArray();
        for (int i = 0; i < objects.size(); ++i) {
            const btCollisionObject* o = objects[i];
            const btRigidBody* rb = btRigidBody::upcast(o);
            if (!rb || rb->getInvMass() == 0) {
                auto s = std::make_unique<btCollisionObject>();
                s->setCollisionShape(const_cast<btCollisionShape*>(o->getCollisionShape()));
                s->setWorldTransform(o->getWorldTransform());
                s->setFriction(kFriction);
                world.addCollisionObject(s.get());
                statics.push_back(std::move(s));
                continue;
            }
            const btVector3 inv = rb->getInvInertiaDiagLocal();
            const btVector3 inertia(inv.x() ? 1 / inv.x() : 0, inv.y() ? 1 / inv.y() : 0, inv.z() ? 1 / inv.z() : 0);
            btRigidBody::btRigidBodyConstructionInfo info(1 / rb->getInvMass(), nullptr,
                                                          const_cast<btCollisionShape*>(rb->getCollisionShape()), inertia);
            info.m_startWorldTransform = rb->getCenterOfMassTransform();
            auto copy = std::make_unique<btRigidBody>(info);
            copy->setDamping(rb->getLinearDamping(), rb->getAngularDamping());
            copy->setFriction(kFriction);
            copy->setSleepingThresholds(rb->getLinearSleepingThreshold(), rb->getAngularSleepingThreshold());
            copy->setLinearVelocity(rb->getLinearVelocity());
            copy->setAngularVelocity(rb->getAngularVelocity());
            world.addRigidBody(copy.get());
            copies[rb] = copy.get();
            bodies.push_back(std::move(copy));
        }
        for (int i = 0; i < ours.getNumConstraints(); ++i) {
            if (ours.getConstraint(i)->getConstraintType() != CONETWIST_CONSTRAINT_TYPE) continue;
            auto* c = static_cast<btConeTwistConstraint*>(ours.getConstraint(i));
            auto j = std::make_unique<btConeTwistConstraint>(*copies[&c->getRigidBodyA()], *copies[&c->getRigidBodyB()],
                                                             c->getAFrame(), c->getBFrame());
            j->setLimit(c->getSwingSpan1(), c->getSwingSpan2(), c->getTwistSpan(), c->getLimitSoftness(),
                        c->getBiasFactor(), c->getRelaxationFactor());
            world.addConstraint(j.get(), true);
            joints.push_back(std::move(j));
        }
    }
    ~RawCopy() {
        for (auto& j : joints) world.removeConstraint(j.get());
        for (auto& b : bodies) world.removeRigidBody(b.get());
        for (auto& s : statics) world.removeCollisionObject(s.get());
    }
};

// The physics layer's own steps (Bullet's step with our syncs, drives and write-back, the contact
// pass, interpolation), timed apart from the rest of the frame: the puppets' pose mapping and
// muscles are not physics, and the raw copy has no rigs to map.
void TimePhysics(void* user, const std::string& step, double micros) {
    if (step == "PhysicsSimulate" || step == "PhysicsContacts" || step == "PhysicsInterpolation")
        *static_cast<double*>(user) += micros;
}

// Apart, so a profiler's counts of the falling steps split into ours and Bullet's alone.
[[gnu::noinline]] void StepOurs(Engine& e, float dt) { e.RunFrame(dt); }
[[gnu::noinline]] void StepRaw(btDiscreteDynamicsWorld& w, float dt) { w.stepSimulation(dt, 0, dt); }

void BM_LimpPiles(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const int piles = n / kPileSize;
    auto engine = MakeEngine();
    World& w = engine->world();
    std::vector<RagdollPuppet*> puppets;
    std::vector<Vector3> centres;
    const int columns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(piles))));
    for (int k = 0; k < piles; ++k) {
        const Vector3 c{static_cast<float>(k % columns) * 6.0f - 30, 0, static_cast<float>(k / columns) * 6.0f - 30};
        centres.push_back(c);
        // Lying, each a little turned from the one below, one above the other.
        for (int i = 0; i < kPileSize; ++i) {
            const Quaternion lying = Euler(90, static_cast<float>(i) * 37.0f, 0);
            const Vector3 hips = c + Vector3{0, 0.4f + 0.45f * static_cast<float>(i), 0};
            puppets.push_back(AddPuppet(w, hips - lying * Vector3{0, humanoid::kHipsHeight, 0}, lying));
        }
    }
    const float dt = 0.02f;
    engine->RunFrame(dt);  // builds the puppets' bodies
    for (RagdollPuppet* p : puppets) p->Kill();
    engine->RunFrame(dt);
    size_t bodies = 0;
    for (RagdollPuppet* p : puppets) bodies += p->Muscles().size();

    // Falling and piling up: ours against the same bodies on Bullet alone, one step each.
    double ours = 0, raw = 0, oursPhysics = 0;
    {
        RawCopy copy(PhysicsWorld::Current()->bullet());
        engine->SetStepTimer(&TimePhysics, &oursPhysics);
        for (int i = 0; i < 100; ++i) {
            const auto t0 = Clock::now();
            StepOurs(*engine, dt);
            const auto t1 = Clock::now();
            StepRaw(copy.world, dt);
            const auto t2 = Clock::now();
            ours += std::chrono::duration<double, std::micro>(t1 - t0).count();
            raw += std::chrono::duration<double, std::micro>(t2 - t1).count();
        }
        engine->SetStepTimer(nullptr, nullptr);
    }
    // The piles come to rest and sleep, as heaps of bodies do within seconds.
    auto allAsleep = [&] {
        for (const RagdollPuppet* p : puppets)
            if (!p->IsAsleep()) return false;
        return true;
    };
    float settle = 101 * dt;  // the step after the deaths and the falling steps
    for (; settle < kSettleLimit && !allAsleep(); settle += dt) engine->RunFrame(dt);

    const size_t a0 = bench_support::Allocations();
    double micros = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        engine->RunFrame(1.0f / 60.0f);
        micros += std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
        ++frames;
    }
    const size_t allocs = bench_support::Allocations() - a0;

    // Piled: each pile lies near its spot, its top puppet on the others.
    int scattered = 0;
    float lowestTop = 100;
    size_t asleep = 0;
    for (int k = 0; k < piles; ++k) {
        float top = 0;
        for (int i = 0; i < kPileSize; ++i) {
            const RagdollPuppet* p = puppets[static_cast<size_t>(k * kPileSize + i)];
            const Vector3 hips = Hips(p)->transform().Position();
            top = std::max(top, hips.y);
            const Vector3 off = hips - centres[static_cast<size_t>(k)];
            scattered += off.x * off.x + off.z * off.z > 2.5f * 2.5f;
            for (const Muscle& m : p->Muscles()) asleep += m.body.Get()->IsSleeping();
        }
        lowestTop = std::min(lowestTop, top);
    }
    if (scattered > 0 || lowestTop < 1.5f * kLyingHips) {
        state.SkipWithError(("the puppets are not piled: " + std::to_string(scattered) + " scattered, lowest top " +
                             std::to_string(lowestTop) + " m").c_str());
        return;
    }
    int limp = 0;
    for (const RagdollPuppet* p : puppets) limp += p->State() == PuppetState::Dead;
    if (limp < n || asleep < bodies) {
        state.SkipWithError(("the piles are not limp and asleep: " + std::to_string(limp) + " limp, " +
                             std::to_string(asleep) + " of " + std::to_string(bodies) + " bodies asleep " +
                             std::to_string(settle) + " s after death").c_str());
        return;
    }
    Report(state, n, frames, micros, allocs);
    state.counters["pile_top_m"] = lowestTop;
    state.counters["asleep_after_s"] = settle;
    state.counters["falling_ours_us_per_step"] = ours / 100;
    state.counters["falling_raw_us_per_step"] = raw / 100;
    state.counters["falling_ratio"] = raw > 0 ? ours / raw : 0;
    state.counters["falling_physics_us_per_step"] = oursPhysics / 100;
    state.counters["falling_physics_ratio"] = raw > 0 ? oursPhysics / raw : 0;
}
BENCHMARK(BM_LimpPiles)->Arg(10)->Arg(50)->Arg(200)->Iterations(120)->Unit(benchmark::kMillisecond);

}  // namespace
