// Id and consume triggers: tagged deliveries counted toward a target with their analytics events
// and text, completion and reset, the saved progress replayed at the next start, once-only score
// hooks and objects removed for good.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/Rigidbody.h"
#include "engine/sdk/ScriptedSdks.h"
#include "engine/sdk/Services.h"
#include "engine/ui/Graphic.h"
#include "game/GameComponents.h"
#include "game/analytics/AnalyticsSender.h"
#include "game/core/world/ConsumeTriggerCompleteSaver.h"
#include "game/core/world/CousumeTrigger.h"
#include "game/core/world/OnConsumeTriggerScored.h"
#include "game/core/world/SaveDestroy.h"
#include "game/core/world/TriggerCollisionById.h"
#include "game/core/world/TriggerId.h"
#include "game/core/world/TriggerObjectById.h"
#include "tests/support/TestWorld.h"

namespace {

// Runs both registrations while the globals are initialised, before a fixture creates its world.
bool registered = (testing_support::AddRegistrar(&RegisterGameComponents),
                   testing_support::AddRegistrar(&eng::RegisterPhysicsComponents), true);

struct ConsumeTriggerTest : ::testing::Test {
    void SetUp() override {
        // The sender keeps static state that would carry over from an earlier test, so it is
        // cleared on both sides of each test.
        AnalyticsSender::ResetStatics();
        // Handed over as the CustomEvents interface, while the fixture keeps the scripted type and
        // can read what was sent.
        eng::sdk::Services::Install(std::static_pointer_cast<eng::sdk::CustomEvents>(events));
        tw.engine().AddModule<eng::PhysicsModule>();
    }
    void TearDown() override {
        eng::sdk::Services::Reset();
        AnalyticsSender::ResetStatics();
    }

    // A bin: an id trigger accepting "Can" feeding a consume trigger of the given target, with a
    // text; one "start" of the game scene when `saveId` is given (a saver, then one step).
    struct Bin {
        TriggerObjectById* source = nullptr;
        CousumeTrigger* trigger = nullptr;
        eng::ui::Text* text = nullptr;
        int completions = 0, resets = 0;
        std::vector<int> scores;
    };
    // The listeners are not attached here: they hold the address of the Bin, so Listen has to be
    // called on the caller's own variable.
    Bin MakeBin(const std::string& name, int target, const std::string& saveId = "") {
        Bin b;
        b.text = tw.Create(name + "Text")->AddComponent<eng::ui::Text>();
        eng::GameObject* o = tw.Create(name);
        o->SetActive(false);  // settings first, creation at activation
        auto* box = o->AddComponent<eng::BoxCollider>();
        box->SetTrigger(true);
        b.source = o->AddComponent<TriggerObjectById>();
        // Two accepted ids, so a test can show that a match on either one is enough.
        b.source->_keys = {"Bottle", "Can"};
        b.source->_trigger = box;
        b.trigger = o->AddComponent<CousumeTrigger>();
        b.trigger->Trigger = b.source;
        b.trigger->_targetCount = target;
        b.trigger->_textField = b.text;
        // Activation is where the trigger picks up its source, target count and text; the first
        // test reads "0/3" right after it.
        o->SetActive(true);
        if (!saveId.empty()) {
            // The saver gets its trigger and id after being added, and acts on the next step,
            // which is left to the caller. That leaves room to call Listen before a saved
            // completion is replayed.
            auto* saver = tw.Create(name + "Saver")->AddComponent<ConsumeTriggerCompleteSaver>();
            saver->_consumeTrigger = b.trigger;
            saver->_saveId = saveId;
        }
        return b;
    }
    void Listen(Bin& b) {
        // Captures `b` by reference, so the Bin must stay in place for as long as its trigger can
        // still raise notifications.
        b.trigger->OnCompleted.Add(&b, [&b] { ++b.completions; });
        b.trigger->OnReseted.Add(&b, [&b] { ++b.resets; });
        b.trigger->OnScore.Add(&b, [&b](int n) { b.scores.push_back(n); });
    }
    // A tagged object (its collider on a child, as on a prop with a separate mesh collider).
    eng::Collider* Tagged(const std::string& name, const std::string& id) {
        eng::GameObject* o = tw.Create(name);
        // An empty id means no TriggerId component at all, which is a different case from an id
        // that is not accepted.
        if (!id.empty()) o->AddComponent<TriggerId>()->Id = id;
        // With the collider on the child and the id on the parent, the trigger has to search
        // upwards from the collider it is given.
        eng::GameObject* child = tw.Create(name + "/mesh", o);
        return child->AddComponent<eng::BoxCollider>();
    }
    // Names in sending order, so a comparison checks the order as well as the content.
    std::vector<std::string> Sent() const {
        std::vector<std::string> names;
        for (const auto& s : events->sent) names.push_back(s.name);
        return names;
    }

    // Declared before the world and therefore destroyed after it, so the event service outlasts
    // the objects that send through it.
    std::shared_ptr<eng::sdk::ScriptedCustomEvents> events = std::make_shared<eng::sdk::ScriptedCustomEvents>();
    testing_support::TestWorld tw;
};

TEST_F(ConsumeTriggerTest, ThreeDeliveriesScoreCompleteAndRemoveTheObjects) {
    Bin b = MakeBin("Bin", 3);
    Listen(b);
    EXPECT_EQ(b.text->text, "0/3");
    std::vector<std::string> texts;
    std::vector<eng::Collider*> cans;
    for (int i = 0; i < 3; ++i) {
        cans.push_back(Tagged("Can" + std::to_string(i), "Can"));
        // Called directly instead of through physics: no time passes, and the three deliveries
        // fall in the same frame.
        b.source->OnTriggerEnter(*cans.back());
        texts.push_back(b.text->text);
    }
    // The third delivery sends the completion event in place of a "Scored_3".
    EXPECT_EQ(Sent(), (std::vector<std::string>{"ConsumeScored_Bin_1", "ConsumeScored_Bin_2", "ConsumeComplete_Bin"}));
    // The text is read after each call has returned. The third delivery has by then completed and
    // reset the count, so it reads "0/3" and not "3/3".
    EXPECT_EQ(texts, (std::vector<std::string>{"1/3", "2/3", "0/3"}));
    // The third delivery raises two scores: 3 for itself, then 0 when the completion clears the
    // count.
    EXPECT_EQ(b.scores, (std::vector<int>{1, 2, 3, 0})) << "the completion raises a score of 0";
    EXPECT_EQ(b.completions, 1);
    EXPECT_EQ(b.trigger->Count(), 0);

    // Removal is due 1 s after delivery, so 0.9 s is just before it and the further 0.2 s just
    // after. All three share the deadline because no time passed between them.
    tw.StepSeconds(0.9f);
    EXPECT_NE(tw.FindInScene("Can0"), nullptr) << "a delivered object stays for a second";
    tw.StepSeconds(0.2f);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(tw.FindInScene("Can" + std::to_string(i)), nullptr) << i;
}

TEST_F(ConsumeTriggerTest, OnlyTaggedObjectsWithAnAcceptedIdCount) {
    // A target of 1 makes a single accepted object complete the bin, so a wrongly counted one
    // would show up as an event at once.
    Bin b = MakeBin("Big Bin", 1);
    Listen(b);
    b.source->OnTriggerEnter(*Tagged("Rock", "Rock"));
    b.source->OnTriggerEnter(*Tagged("Stick", ""));
    EXPECT_EQ(b.trigger->Count(), 0);
    EXPECT_TRUE(Sent().empty());
    // The first entry of the key list, where the other tests use the second.
    b.source->OnTriggerEnter(*Tagged("Bottle", "Bottle"));
    EXPECT_EQ(Sent(), (std::vector<std::string>{"ConsumeComplete_Big_Bin"})) << "spaces of the name become _";
    EXPECT_EQ(b.completions, 1);
}

TEST_F(ConsumeTriggerTest, ACooldownClosesTheSourceSoOneBodyCountsOnce) {
    Bin b = MakeBin("Bin", 5);
    // Longer than the time the upper collider needs to follow the lower one into the box.
    b.source->_triggerCooldown = 0.5f;
    eng::GameObject* can = tw.Create("Can");
    can->AddComponent<TriggerId>()->Id = "Can";
    can->transform().SetPosition({0, 1.2f, 0});
    // One rigidbody for the can and its lid, so the two colliders fall together and could each
    // report an entry.
    can->AddComponent<eng::Rigidbody>();
    can->AddComponent<eng::BoxCollider>()->SetSize({0.2f, 0.2f, 0.2f});
    eng::GameObject* lid = tw.Create("Lid", can);  // a second collider on the same body
    // The can reaches 0.1 above its centre and the lid spans 0.1 to 0.2, so the lid sits right on
    // top and enters a moment later.
    lid->transform().SetLocalPosition({0, 0.15f, 0});
    lid->AddComponent<eng::BoxCollider>()->SetSize({0.2f, 0.1f, 0.2f});
    // Long enough for the can to drop in and short enough to look while the 0.5 s cooldown is
    // still running.
    tw.StepSeconds(0.4f);
    EXPECT_EQ(b.trigger->Count(), 1) << "the body fell into the box once";
    EXPECT_FALSE(b.source->_trigger->Enabled()) << "closed during the cooldown";
    // The entry came within the first 0.4 s, so the cooldown ends by 0.9 s at the latest, and this
    // looks at 1.0 s.
    tw.StepSeconds(0.6f);
    EXPECT_TRUE(b.source->_trigger->Enabled()) << "open again after the cooldown";
}

TEST_F(ConsumeTriggerTest, TheLastAllowedCompletionSwitchesTheTriggerOffAndAResetAllowsMore) {
    Bin b = MakeBin("Bin", 1);
    Listen(b);
    // With a target of 1, every accepted delivery is a completion and uses up one of the two.
    b.trigger->_totalUsingCount = 2;
    b.source->OnTriggerEnter(*Tagged("A", "Can"));
    EXPECT_TRUE(b.trigger->Enabled());
    b.source->OnTriggerEnter(*Tagged("B", "Can"));
    EXPECT_FALSE(b.trigger->Enabled()) << "two of two completions used";
    // The source still passes deliveries on, because switching the trigger off does not detach it
    // from the source.
    b.source->OnTriggerEnter(*Tagged("C", "Can"));
    EXPECT_EQ(b.completions, 3) << "switched off, it still counts";
    EXPECT_EQ(b.trigger->UsingCount(), 3);

    // Clears the number of completions used and switches the trigger back on, so the limit of two
    // starts afresh.
    b.trigger->ResetTrigger();
    EXPECT_EQ(b.resets, 1);
    EXPECT_TRUE(b.trigger->Enabled());
    EXPECT_EQ(b.trigger->UsingCount(), 0);

    // An inactive trigger resets only when it becomes active again.
    b.trigger->gameObject().SetActive(false);
    // On an inactive object the reset is only noted as pending; no notification goes out until
    // activation carries it out.
    b.trigger->ResetTrigger();
    EXPECT_EQ(b.resets, 1);
    EXPECT_TRUE(b.trigger->ResetPending());
    b.trigger->gameObject().SetActive(true);
    EXPECT_EQ(b.resets, 2);
    EXPECT_FALSE(b.trigger->ResetPending());
}

TEST_F(ConsumeTriggerTest, SavedProgressAndCompletionComeBackAtTheNextStart) {
    {
        // The blocks play successive starts in one world. The bins have different names but share
        // the save id, so what passes from one to the next is the saved values alone.
        Bin b = MakeBin("Bin", 3, "bin");
        tw.Step();
        b.source->OnTriggerEnter(*Tagged("A", "Can"));
        b.source->OnTriggerEnter(*Tagged("B", "Can"));
        // Progress is stored under the save id with a "C" added, completion under the plain id.
        EXPECT_EQ(eng::Prefs::GetInt("binC", -1), 2);
        EXPECT_FALSE(eng::Prefs::HasKey("bin")) << "not completed, not written";
    }
    {
        Bin b = MakeBin("Bin2", 3, "bin");
        // Before the step, since the saver restores during it and a completion raised then would
        // otherwise be missed.
        Listen(b);
        tw.Step();
        EXPECT_EQ(b.trigger->Count(), 2) << "a saved progress of 2 starts at 2";
        EXPECT_EQ(b.text->text, "2/3");
        EXPECT_EQ(b.completions, 0);
        // The restored 2 plus this one reach 3: the completion is written as 1 and the progress
        // goes back to 0.
        b.source->OnTriggerEnter(*Tagged("C", "Can"));
        EXPECT_EQ(eng::Prefs::GetInt("bin", -1), 1);
        EXPECT_EQ(eng::Prefs::GetInt("binC", -1), 0);
    }
    {
        Bin b = MakeBin("Bin3", 3, "bin");
        Listen(b);
        tw.Step();
        EXPECT_EQ(b.completions, 1) << "a saved completion is replayed at start";
        // The replayed completion leaves the count at 0, as a real one does, so the bin looks
        // newly emptied.
        EXPECT_EQ(b.trigger->Count(), 0);
        EXPECT_EQ(b.text->text, "0/3");
        b.trigger->ResetTrigger();
        EXPECT_EQ(eng::Prefs::GetInt("bin", -1), 0) << "a reset clears the saved completion";
    }
}

TEST_F(ConsumeTriggerTest, AOnceOnlyScoreHookWithASaveIdFiresOnceEverAndAPlainOneOnEveryScore) {
    Bin b = MakeBin("Bin", 2);
    // Builds the hook inactive and switches it on once its fields are set, so it reads its save id
    // with the right value. `fired` is held by reference and must outlive the hook.
    auto hook = [&](bool once, const std::string& id, int& fired) {
        eng::GameObject* o = tw.Create("Hook");
        o->SetActive(false);
        auto* h = o->AddComponent<OnConsumeTriggerScored>();
        h->_trigger = b.trigger;
        h->_triggerOnce = once;
        h->_saveId = id;
        h->OnInvoke.Add(&fired, [&fired] { ++fired; });
        o->SetActive(true);
        return h;
    };
    int once = 0, every = 0;
    hook(true, "firstCan", once);
    hook(false, "", every);
    b.source->OnTriggerEnter(*Tagged("A", "Can"));
    // The second can meets the target of 2, so it raises a score of 2 and then the completion's 0,
    // while the first raised just 1.
    b.source->OnTriggerEnter(*Tagged("B", "Can"));
    EXPECT_EQ(once, 1);
    EXPECT_EQ(every, 3) << "scores 1, 2 and the completion's 0";
    EXPECT_EQ(eng::Prefs::GetInt("firstCan", -1), 1);

    int again = 0;
    // Shares the save id already stored as 1, so it switches itself off on activation and the next
    // can does not reach it.
    OnConsumeTriggerScored* later = hook(true, "firstCan", again);
    b.source->OnTriggerEnter(*Tagged("C", "Can"));
    EXPECT_EQ(again, 0) << "done in an earlier run";
    EXPECT_FALSE(later->Enabled());
}

TEST_F(ConsumeTriggerTest, ASaveDestroyObjectLivesUntilFirstDestroyedThenIsRemovedAtEveryStart) {
    // Stands for one start of the scene: the id is set while the object is inactive, and
    // activation then checks the saved value.
    auto make = [&] {
        eng::GameObject* o = tw.Create("Wall");
        o->SetActive(false);
        o->AddComponent<SaveDestroy>()->_saveId = "wallGone";
        o->SetActive(true);
        return o;
    };
    eng::GameObject* first = make();
    // With nothing saved the wall has to survive its first frame, and merely existing must not
    // write the key.
    tw.Step();
    EXPECT_EQ(tw.FindInScene("Wall"), first);
    EXPECT_FALSE(eng::Prefs::HasKey("wallGone"));
    // Saves the flag and requests the removal, which has taken effect after the next step.
    first->GetComponent<SaveDestroy>()->DestroyThis();
    tw.Step();
    EXPECT_EQ(eng::Prefs::GetInt("wallGone", -1), 1);
    // Twice, because removing the wall at a start must leave the saved flag in place for the start
    // after it.
    for (int start = 0; start < 2; ++start) {
        make();
        tw.Step();
        EXPECT_EQ(tw.FindInScene("Wall"), nullptr) << "start " << start;
    }
}

TEST_F(ConsumeTriggerTest, ASolidPlateReportsATaggedBodyStrikingItWithItsAnalyticsEvent) {
    eng::GameObject* plate = tw.Create("Plate");
    // Solid, not a trigger: the bodies land on it and are reported by collision. Its top is at y =
    // 0.1.
    plate->AddComponent<eng::BoxCollider>()->SetSize({4, 0.2f, 4});
    auto* source = plate->AddComponent<TriggerCollisionById>();
    source->_keys = {"Ball"};
    std::vector<std::string> reported;
    // The notification passes the tagged object itself, so the name recorded is that of the ball
    // and not of the plate.
    source->GetOnTriggered().Add(&reported, [&reported](eng::GameObject* o) { reported.push_back(o->Name()); });
    auto drop = [&](const std::string& name, const std::string& id, float x) {
        eng::GameObject* o = tw.Create(name);
        if (!id.empty()) o->AddComponent<TriggerId>()->Id = id;
        // The drops are 1 m apart in x and the spheres 0.4 m wide, so they do not touch each other
        // on the way down.
        o->transform().SetPosition({x, 1, 0});
        o->AddComponent<eng::Rigidbody>();
        o->AddComponent<eng::SphereCollider>()->SetRadius(0.2f);
    };
    drop("Red Ball", "Ball", -1);
    drop("Rock", "Rock", 0);
    drop("Stone", "", 1);
    // From y = 1 a sphere of radius 0.2 has 0.7 m to fall, which takes about 0.4 s under normal
    // gravity.
    tw.StepSeconds(1.0f);
    EXPECT_EQ(reported, (std::vector<std::string>{"Red Ball"}));
    // The event is named after the striking object, with its space turned into an underscore.
    EXPECT_EQ(Sent(), (std::vector<std::string>{"TriggerWithCollision_Red_Ball"}));
}

}  // namespace
