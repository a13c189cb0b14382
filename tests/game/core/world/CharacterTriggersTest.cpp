// The player's triggers: which contacts count, the delayed interaction with its fill bar, the
// cooldown that reopens a trigger, show-and-hide volumes and volumes lent to another trigger.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiModule.h"
#include "game/GameComponents.h"
#include "game/core/IInteractable.h"
#include "game/core/IShowHide.h"
#include "game/core/world/CharacterTriggerEvent.h"
#include "game/core/world/CharacterTriggerProvider.h"
#include "game/core/world/CharaterTriggerSceneEvent.h"
#include "game/core/world/InteractionDelayIndicator.h"
#include "game/core/world/TriggerCooldown.h"
#include "game/core/world/TriggerInteraction.h"
#include "game/core/world/TriggerInteractionDelayed.h"
#include "game/core/world/TriggerShowHide.h"
#include "game/player/CharacterPuppet.h"
#include "tests/support/TestWorld.h"

namespace {

// Runs the three registrations while the globals are initialised, UI included because the delayed
// trigger drives an Image.
bool registered = (testing_support::AddRegistrar(&RegisterGameComponents),
                   testing_support::AddRegistrar(&eng::RegisterPhysicsComponents),
                   testing_support::AddRegistrar(&eng::ui::RegisterUiComponents), true);

// A loot box stand-in: counts its uses.
class CountingBox : public eng::Component, public IInteractable {
    ENG_COMPONENT(CountingBox, eng::Component)
public:
    int uses = 0;
    void Interact() override { ++uses; }
};

// Writes "name+" and "name-" into a shared journal.
class JournalShowHide : public eng::Component, public IShowHide {
    ENG_COMPONENT(JournalShowHide, eng::Component)
public:
    // Not owned; must be set before the first Show or Hide, which write through it unchecked.
    std::vector<std::string>* journal = nullptr;
    void Show() override { journal->push_back(gameObject().Name() + "+"); }
    void Hide() override { journal->push_back(gameObject().Name() + "-"); }
};

// Outside both volumes used here: the trigger at the origin and the lent one at z = 8.
const eng::Vector3 kAway{20, 0, 0};

// A 2 m trigger box at the origin and bodies that are teleported in and out of it.
struct Room {
    testing_support::TestWorld tw;
    eng::GameObject* trigger = nullptr;

    Room() {
        tw.engine().AddModule<eng::PhysicsModule>();
        // Left without a trigger component, so that a test can add the kind it examines.
        trigger = Volume("Trigger", {0, 0, 0});
    }
    eng::GameObject* Volume(const std::string& name, eng::Vector3 at) {
        eng::GameObject* g = tw.Create(name);
        g->transform().SetPosition(at);
        auto* box = g->AddComponent<eng::BoxCollider>();
        box->SetSize({2, 2, 2});
        box->SetTrigger(true);
        return g;
    }
    // A kinematic ball away from the trigger; with `puppet` under an object carrying the mover.
    eng::GameObject* Body(int layer, bool isTrigger = false, bool puppet = false) {
        // A puppet has its rigidbody and mover on the parent while the collider sits on the child,
        // so a trigger has to look past the collider's own object to find the mover.
        eng::GameObject* parent = nullptr;
        if (puppet) {
            parent = tw.Create("PlayerRoot");
            parent->transform().SetPosition(kAway);
            parent->AddComponent<eng::Rigidbody>()->SetKinematic(true);
            parent->AddComponent<CharacterPuppet>();
        }
        eng::GameObject* b = tw.Create("Body", parent);
        b->SetLayer(layer);
        b->transform().SetPosition(kAway);
        // Without a parent the body carries its own rigidbody; with one, the parent's serves, and
        // a second would split the pair into two bodies.
        if (!puppet) b->AddComponent<eng::Rigidbody>()->SetKinematic(true);
        auto* s = b->AddComponent<eng::SphereCollider>();
        s->SetRadius(0.25f);
        s->SetTrigger(isTrigger);
        // Lets physics see the body at its distant place first, so that the later teleport counts
        // as an entry.
        tw.Step(2);
        return b;
    }
    // The object to teleport: the parent that holds the rigidbody when there is one, otherwise the
    // body itself.
    eng::GameObject* Mover(eng::GameObject* b) {
        eng::GameObject* p = b->transform().Parent() ? &b->transform().Parent()->gameObject() : b;
        return p;
    }
    void Enter(eng::GameObject* b, eng::Vector3 at = {0, 0, 0}) {
        // Parent first, then child. Moving the parent carries the child along, so in the opposite
        // order the child would be shifted twice. For a plain body both lines write the same
        // position.
        Mover(b)->transform().SetPosition(at);
        b->transform().SetPosition(at);
        // Three frames, about 0.05 s at 60 frames a second, for the contact to be reported. The
        // timed tests below count this in.
        tw.Step(3);
    }
    void Leave(eng::GameObject* b) {
        Mover(b)->transform().SetPosition(kAway);
        b->transform().SetPosition(kAway);
        tw.Step(3);
    }
};

TEST(CharacterTrigger, OnlySolidCollidersOfThePlayerLayerCount) {
    // `counted` is the expected number of uses, entries and exits alike for one visit: 1 when the
    // collider passes the filter, 0 when it does not.
    struct Case {
        const char* what;
        int layer;
        bool isTrigger, onlyCharacter, puppet;
        int counted;
    };
    // The last two rows differ only in `puppet`: the same layer 8 collider is refused as a prop
    // and accepted as part of the mover.
    const Case cases[] = {
        {"a solid player collider", 8, false, false, false, 1},
        {"a trigger collider of the player", 8, true, false, false, 0},
        {"a collider on another layer", 0, false, false, false, 0},
        {"a prop on layer 8 when only the mover body counts", 8, false, true, false, 0},
        {"the mover's body when only it counts", 8, false, true, true, 1},
    };
    for (const Case& c : cases) {
        // A fresh world for each row, so no body or listener from the previous row can add to the
        // counts.
        Room room;
        auto* trigger = room.trigger->AddComponent<TriggerInteraction>();
        auto* box = room.tw.Create("Box")->AddComponent<CountingBox>();
        trigger->_targetInteractable = box;
        trigger->_onlyCharacter = c.onlyCharacter;
        int entered = 0, exited = 0;
        // The counter's address serves as the listener's key.
        trigger->OnTriggerEntered.Add(&entered, [&] { ++entered; });
        trigger->OnTriggerExited.Add(&exited, [&] { ++exited; });
        eng::GameObject* body = room.Body(c.layer, c.isTrigger, c.puppet);
        room.Enter(body);
        room.Leave(body);
        // One visit gives one use: entering triggers the interaction and leaving does not add
        // another.
        EXPECT_EQ(box->uses, c.counted) << c.what;
        EXPECT_EQ(entered, c.counted) << c.what;
        EXPECT_EQ(exited, c.counted) << c.what;
    }
}

TEST(CharacterTrigger, AProviderVolumeFeedsItsTargetWithTheSameFilter) {
    Room room;
    auto* trigger = room.trigger->AddComponent<TriggerInteraction>();
    auto* box = room.tw.Create("Box")->AddComponent<CountingBox>();
    trigger->_targetInteractable = box;
    // Boxes are 2 m wide, so this one covers z from 7 to 9 and the trigger's own from -1 to 1. A
    // body at z = 8 touches just the lent volume, and a use can only arrive through the provider.
    eng::GameObject* far = room.Volume("FarVolume", {0, 0, 8});
    far->AddComponent<CharacterTriggerProvider>()->_target = trigger;
    // One frame for the provider to start before a body walks in.
    room.tw.Step();
    // Layer 0 must be refused through the provider as well, which shows the target's filter is not
    // bypassed.
    eng::GameObject* prop = room.Body(0);
    room.Enter(prop, {0, 0, 8});
    room.Leave(prop);
    EXPECT_EQ(box->uses, 0) << "a prop is not the player there either";
    eng::GameObject* player = room.Body(8);
    room.Enter(player, {0, 0, 8});
    EXPECT_EQ(box->uses, 1) << "walking into the lent volume uses the target's box";
}

TEST(CharacterTrigger, TheAnalyticsTriggerReportsOncePerDelay) {
    Room room;
    auto* trigger = room.trigger->AddComponent<CharacterTriggerEvent>();
    trigger->_delay = 2;
    trigger->_analMessage = "Gate";
    room.tw.Step();
    eng::Log::Capture(true);
    eng::GameObject* player = room.Body(8);
    // Counts the captured log lines that carry the message. A repeated report adds a line, so the
    // count tells one report from two.
    auto reports = [] {
        int n = 0;
        for (const std::string& l : eng::Log::Captured()) n += l.find("Triggered Gate") != std::string::npos;
        return n;
    };
    // Two visits of six frames each take about 0.2 s, far less than the delay of 2 s, so the
    // second falls inside it.
    room.Enter(player);
    room.Leave(player);
    room.Enter(player);
    room.Leave(player);
    EXPECT_EQ(reports(), 1) << "a second visit within the delay is not reported";
    // Together with the frames of the earlier visits this passes the 2 s since the first report,
    // and the next entry is reported again.
    room.tw.StepSeconds(2.0f);
    room.Enter(player);
    EXPECT_EQ(reports(), 2);
    eng::Log::Capture(false);
}

// A delayed interaction of 1 s with its fill bar and the objects it switches.
struct DelayedPad : Room {
    // Room is built first, so its trigger volume already exists when the delayed interaction is
    // added to it.
    TriggerInteractionDelayed* pad = nullptr;
    CountingBox* box = nullptr;
    InteractionDelayIndicator* indicator = nullptr;
    eng::ui::Image* fill = nullptr;
    eng::GameObject* hint = nullptr;     // shown while it counts
    eng::GameObject* prompt = nullptr;   // hidden while it counts
    eng::GameObject* player = nullptr;

    DelayedPad() {
        box = tw.Create("Box")->AddComponent<CountingBox>();
        pad = trigger->AddComponent<TriggerInteractionDelayed>();
        pad->_delay = 1.0f;
        pad->_targetInteractable = box;
        eng::GameObject* ui = tw.Create("Indicator");
        fill = tw.Create("Fill", ui)->AddComponent<eng::ui::Image>();
        // Starts hidden so that a test can see the indicator switch it on at entry.
        fill->gameObject().SetActive(false);
        hint = tw.Create("Hint", ui);
        hint->SetActive(false);
        prompt = tw.Create("Prompt", ui);
        indicator = ui->AddComponent<InteractionDelayIndicator>();
        indicator->_delayedTrigger = pad;
        indicator->_fillImage = fill;
        indicator->_enableOnInteraction.push_back(hint);
        indicator->_disableOnInteraction.push_back(prompt);
        // Listening starts at enabling: set up, then switched on again as a scene would load it.
        indicator->SetEnabled(false);
        // The fields were filled in after the component was added; enabling it again makes it
        // subscribe to the pad that is now set.
        indicator->SetEnabled(true);
        // Made last because Body steps the world, and by then the pad and indicator are complete.
        player = Body(8);
    }
};

TEST(TriggerInteractionDelayed, StayingForTheWholeDelayUsesTheTargetOnceWhileTheBarFills) {
    DelayedPad p;
    p.Enter(p.player);
    EXPECT_TRUE(p.hint->ActiveSelf());
    EXPECT_FALSE(p.prompt->ActiveSelf());
    EXPECT_TRUE(p.fill->gameObject().ActiveSelf());
    // The three frames of Enter add 0.05 s, giving 0.5 s of the 1 s delay and a fill of 0.5. The
    // tolerance of 0.08 allows for about five frames.
    p.tw.StepSeconds(0.45f);
    EXPECT_NEAR(p.fill->fillAmount(), 0.5f, 0.08f) << "half the delay, half the bar";
    EXPECT_EQ(p.box->uses, 0);
    // 0.05 + 0.45 + 0.6 = 1.1 s, just past the delay.
    p.tw.StepSeconds(0.6f);
    EXPECT_EQ(p.box->uses, 1);
    EXPECT_FALSE(p.hint->ActiveSelf()) << "switched back once full";
    EXPECT_TRUE(p.prompt->ActiveSelf());
    // Three more delays' worth of standing inside: the count must not restart without a new entry.
    p.tw.StepSeconds(3.0f);
    EXPECT_EQ(p.box->uses, 1) << "standing on does not use it again";
}

TEST(TriggerInteractionDelayed, LeavingJustBeforeTheEndCancelsAndResetsTheBar) {
    DelayedPad p;
    p.Enter(p.player);
    p.tw.StepSeconds(0.85f);  // with the entry's frames: 0.1 s before the end
    // 0.05 + 0.85 = 0.9 s of 1 s, so the fill should be near 0.9.
    EXPECT_GT(p.fill->fillAmount(), 0.8f);
    // Leave runs three frames, which brings the clock to about 0.95 s. The exit is therefore
    // reported before the delay runs out.
    p.Leave(p.player);
    EXPECT_FALSE(p.pad->Counting());
    EXPECT_EQ(p.fill->fillAmount(), 0.0f);
    EXPECT_FALSE(p.hint->ActiveSelf());
    EXPECT_TRUE(p.prompt->ActiveSelf());
    p.tw.StepSeconds(2.0f);
    EXPECT_EQ(p.box->uses, 0);
    EXPECT_EQ(p.fill->fillAmount(), 0.0f) << "the stopped bar does not go on filling";
    p.Enter(p.player);
    // With the entry's frames this is 1.15 s from the new start. The 0.9 s of the cancelled visit
    // must not be carried over, nor block the new one.
    p.tw.StepSeconds(1.1f);
    EXPECT_EQ(p.box->uses, 1) << "a new visit counts from its own start";
}

TEST(TriggerInteractionDelayed, WithoutAnInteractableItFiresIntoNothing) {
    DelayedPad p;
    // The target slot accepts any component. A collider does not implement IInteractable, so there
    // is nothing to call when the delay ends.
    p.pad->_targetInteractable = p.tw.Create("NotABox")->AddComponent<eng::BoxCollider>();
    p.Enter(p.player);
    // Past the 1 s delay, so the countdown has ended by itself rather than by the player leaving.
    p.tw.StepSeconds(1.2f);
    EXPECT_EQ(p.box->uses, 0);
    EXPECT_FALSE(p.pad->Counting());
}

TEST(TriggerCooldown, TheColliderReopensAfterItsDelay) {
    struct Case {
        float delay;
        float closedFor;  // seconds the collider stays off
    };
    // The first row expects a negative delay to mean 1 s; the second is taken as given; zero
    // closes the collider for a single frame.
    for (const Case c : {Case{-1, 1.0f}, Case{0.5f, 0.5f}, Case{0, 0}}) {
        Room room;
        auto* trigger = room.trigger->AddComponent<CharaterTriggerSceneEvent>();
        auto* collider = room.trigger->GetComponent<eng::BoxCollider>();
        auto* cooldown = room.trigger->AddComponent<TriggerCooldown>();
        cooldown->_trigger = trigger;
        cooldown->_collider = collider;
        cooldown->delay = c.delay;
        // Off and on again so that the cooldown subscribes with its trigger, collider and delay
        // already set.
        cooldown->SetEnabled(false);
        cooldown->SetEnabled(true);
        int entries = 0;
        trigger->OnTriggerEntered.Add(&entries, [&] { ++entries; });
        eng::GameObject* player = room.Body(8);
        // Placed by hand instead of with Enter, whose three frames would hide a collider that
        // reopens after one.
        player->transform().SetPosition({0, 0, 0});
        // Frame by frame until the entry, then count frames until the collider is back.
        for (int i = 0; i < 10 && entries == 0; ++i) room.tw.Step();
        // Stops the row here if no entry came, as the closing checked below depends on it.
        ASSERT_EQ(entries, 1) << c.delay;
        EXPECT_FALSE(collider->Enabled()) << c.delay;
        int frames = 0;
        // The cap of 200 frames is over 3 s, well beyond the longest expected 1 s, and keeps a
        // collider that stays shut from hanging the test.
        while (!collider->Enabled() && frames < 200) {
            room.tw.Step();
            ++frames;
        }
        // Zero is checked to the frame; the other delays may be off by 2.5 frames, about 0.04 s.
        if (c.closedFor == 0) EXPECT_EQ(frames, 1) << "delay 0 reopens on the next frame";
        else EXPECT_NEAR(frames / 60.0f, c.closedFor, 2.5f / 60.0f) << c.delay;
        // The player has not moved, so the second entry comes from the collider being switched on
        // around it.
        room.tw.Step(3);
        EXPECT_EQ(entries, 2) << "a player still inside enters again once it reopens (delay " << c.delay << ")";
    }
}

TEST(TriggerShowHide, AnythingOnThePlayerLayerShowsAndHidesTheTargetsInOrder) {
    Room room;
    std::vector<std::string> journal;
    auto* showHide = room.trigger->AddComponent<TriggerShowHide>();
    for (const char* name : {"A", "B"}) {
        auto* t = room.tw.Create(name)->AddComponent<JournalShowHide>();
        t->journal = &journal;
        showHide->Targets.push_back(t);
        // Puts a component without IShowHide between A and B. B must still be reached, so such an
        // entry is skipped and does not end the walk through the list.
        if (name[0] == 'A') showHide->Targets.push_back(room.tw.Create("Plain")->AddComponent<eng::BoxCollider>());
    }
    eng::GameObject* prop = room.Body(0);
    room.Enter(prop);
    room.Leave(prop);
    EXPECT_TRUE(journal.empty()) << "another layer shows nothing";
    // Unlike the interaction triggers above, this one accepts a trigger collider as long as the
    // layer is 8.
    eng::GameObject* sensor = room.Body(8, true);
    room.Enter(sensor);
    EXPECT_EQ(journal, (std::vector<std::string>{"A+", "B+"})) << "a trigger of the player counts here";
    room.Leave(sensor);
    // Hiding runs in list order too, not in reverse.
    EXPECT_EQ(journal, (std::vector<std::string>{"A+", "B+", "A-", "B-"}));
}

}  // namespace
