// A trigger's cooldown started again while it runs: the collider stays off for the whole delay
// from the last start (an older wait does not reopen it early).
#include <gtest/gtest.h>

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
};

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
