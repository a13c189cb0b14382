// A trigger's cooldown: its collider is off from the entry (or the call) for the delay, 1 s when
// the delay is negative, and back on after it; a new start restarts the wait.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsModule.h"
#include "game/core/world/AbstractCharacterTrigger.h"
#include "game/core/world/TriggerCooldown.h"
#include "tests/support/TestWorld.h"

namespace {

struct Pad {
    testing_support::TestWorld tw;
    eng::BoxCollider* collider = nullptr;
    AbstractCharacterTrigger* trigger = nullptr;
    TriggerCooldown* cooldown = nullptr;

    explicit Pad(float delay) {
        tw.engine().AddModule<eng::PhysicsModule>();
        eng::GameObject* o = tw.Create("Pad");
        collider = o->AddComponent<eng::BoxCollider>();
        collider->SetTrigger(true);
        trigger = o->AddComponent<AbstractCharacterTrigger>();
        cooldown = o->AddComponent<TriggerCooldown>();
        cooldown->_trigger = trigger;
        cooldown->_collider = collider;
        cooldown->delay = delay;
        cooldown->SetEnabled(false);  // listens from its enabling on, as when loaded with its settings
        cooldown->SetEnabled(true);
        tw.Step();
    }
    // Seconds the collider stays off after `start` runs.
    float OffFor(const std::function<void()>& start) {
        start();
        EXPECT_FALSE(collider->Enabled());
        const double t0 = eng::Time::GameTime();
        for (int i = 0; i < 600 && !collider->Enabled(); ++i) tw.Step();
        return static_cast<float>(eng::Time::GameTime() - t0);
    }
};

TEST(TriggerCooldown, EachEntryClosesTheColliderForTheDelay) {
    struct Case {
        float delay;
        float off;
    };
    for (Case c : {Case{-1, 1.0f}, Case{0, 1.0f / 60}, Case{2.5f, 2.5f}}) {
        SCOPED_TRACE("delay " + std::to_string(c.delay));
        Pad pad(c.delay);
        EXPECT_NEAR(pad.OffFor([&] { pad.trigger->OnTriggerEntered.Raise(); }), c.off, 1.5f / 60);
        EXPECT_NEAR(pad.OffFor([&] { pad.cooldown->StartCooldown(); }), c.off, 1.5f / 60);
    }
}

TEST(TriggerCooldown, ASecondStartRestartsTheWait) {
    Pad pad(1);
    pad.cooldown->StartCooldown();
    pad.tw.StepSeconds(0.6f);
    pad.cooldown->StartCooldown();
    pad.tw.StepSeconds(0.6f);
    EXPECT_FALSE(pad.collider->Enabled()) << "the first wait reopened it";
    pad.tw.StepSeconds(0.5f);
    EXPECT_TRUE(pad.collider->Enabled());
}

}  // namespace
