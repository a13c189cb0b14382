/*
 * Gives a test its own engine with physics loaded before the test creates anything, since the test
 * framework builds a new fixture for each test. The builders make an object, place it, and return
 * the object or its body for the test to adjust. Steps then moves the simulation on, and a
 * ContactLog put on an object turns the callbacks it gets meanwhile into entries the test can
 * count or inspect.
 */
#pragma once
// A fresh engine with the physics module, and builders for the usual test geometry.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Joints.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/Rigidbody.h"
#include "tests/support/TestWorld.h"

namespace physics_test {

using namespace eng;

// Records every contact callback its object receives.
class ContactLog : public Component {
    ENG_COMPONENT(ContactLog, Component)
public:
    struct Entry {
        std::string kind;
        // Held as text, so an entry can still be read after the other object is destroyed.
        std::string other;
        // Left default for the trigger kinds, whose callbacks bring only a collider.
        Collision collision;
    };
    std::vector<Entry> entries;
    // Optional. Runs inside the callback, so a test can change the world in the middle of it.
    std::function<void(const std::string&, Collider&)> hook;

    // Matches the whole string, so a misspelt kind gives 0 rather than an error.
    int Count(const std::string& kind) const {
        int n = 0;
        for (auto& e : entries) n += e.kind == kind;
        return n;
    }
    void OnCollisionEnter(const Collision& c) override { Add("CollisionEnter", c); }
    void OnCollisionStay(const Collision& c) override { Add("CollisionStay", c); }
    void OnCollisionExit(const Collision& c) override { Add("CollisionExit", c); }
    void OnTriggerEnter(Collider& c) override { Add("TriggerEnter", c); }
    void OnTriggerStay(Collider& c) override { Add("TriggerStay", c); }
    void OnTriggerExit(Collider& c) override { Add("TriggerExit", c); }

private:
    void Add(const std::string& kind, const Collision& c) {
        // Stored before the hook runs, so a hook that calls Count finds the current contact
        // included.
        entries.push_back({kind, c.gameObject->Name(), c});
        if (hook) hook(kind, *c.collider);
    }
    void Add(const std::string& kind, Collider& c) {
        entries.push_back({kind, c.gameObject().Name(), {}});
        if (hook) hook(kind, c);
    }
};

class PhysicsTest : public ::testing::Test {
protected:
    PhysicsTest() { tw.engine().AddModule<PhysicsModule>(); }

    // The box is 1 thick and centred half a unit below top: top 2 puts the centre at 1.5 and the
    // upper face at 2.
    GameObject* Ground(float top = 0.0f) {
        GameObject* g = tw.Create("Ground");
        g->transform().SetPosition({0, top - 0.5f, 0});
        g->AddComponent<BoxCollider>()->SetSize({100, 1, 100});
        return g;
    }
    // size is the full edge length, so a default box at z 5 spans 4.5 to 5.5. It has no Rigidbody,
    // so hits on it report a null body.
    GameObject* StaticBox(const std::string& name, const Vector3& pos, const Vector3& size = {1, 1, 1}, int layer = 0) {
        GameObject* g = tw.Create(name);
        g->SetLayer(layer);
        g->transform().SetPosition(pos);
        g->AddComponent<BoxCollider>()->SetSize(size);
        return g;
    }
    GameObject* Trigger(const std::string& name, const Vector3& pos, float radius = 1.0f, int layer = 0) {
        GameObject* g = tw.Create(name);
        g->SetLayer(layer);
        g->transform().SetPosition(pos);
        auto* s = g->AddComponent<SphereCollider>();
        s->SetRadius(radius);
        s->SetTrigger(true);
        return g;
    }
    // The collider keeps its default size; only the mass can be chosen.
    Rigidbody* BodyBox(const std::string& name, const Vector3& pos, float mass = 1.0f) {
        GameObject* g = tw.Create(name);
        g->transform().SetPosition(pos);
        auto* rb = g->AddComponent<Rigidbody>();
        rb->SetMass(mass);
        g->AddComponent<BoxCollider>();
        return rb;
    }
    Rigidbody* BodySphere(const std::string& name, const Vector3& pos, float radius = 0.5f) {
        GameObject* g = tw.Create(name);
        g->transform().SetPosition(pos);
        auto* rb = g->AddComponent<Rigidbody>();
        g->AddComponent<SphereCollider>()->SetRadius(radius);
        return rb;
    }
    // Runs n physics steps exactly (one per frame).
    void Steps(int n) { tw.Step(n, 0.02f); }

    testing_support::TestWorld tw;
};

}  // namespace physics_test
