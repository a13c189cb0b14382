// Play zones: opening, closing, entering and exiting switch the zone's objects and raise each
// notification once; the switcher moves the current zone; zone-bound objects follow their zone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/feedback/FeedbackPlayer.h"
#include "game/GameComponents.h"
#include "game/core/world/ActiveWhileInsideZone.h"
#include "game/core/world/InstantiateOnOpenZone.h"
#include "game/core/world/PlayZone.h"
#include "game/core/world/PlayZoneSwitcher.h"
#include "tests/support/TestWorld.h"

namespace {

// Runs the registration while the globals are initialised, before a test creates its world.
// Physics is not needed, as zones are entered by direct calls.
bool registered = (testing_support::AddRegistrar(&RegisterGameComponents), true);

// A zone with one object in each of its four lists, counting its notifications.
struct Zone {
    PlayZone* zone = nullptr;
    // Not owned; the world that made them keeps them, and the constructor fills in all four.
    eng::GameObject *onEnter, *offEnter, *onOpen, *offOpen;
    int opens = 0, enters = 0, exits = 0;

    // The listeners capture `this`, so a Zone must stay where it was built and should not be
    // copied or moved.
    Zone(testing_support::TestWorld& tw, const std::string& name) {
        eng::GameObject* o = tw.Create(name);
        zone = o->AddComponent<PlayZone>();
        onEnter = tw.Create(name + "/onEnter");
        offEnter = tw.Create(name + "/offEnter");
        onOpen = tw.Create(name + "/onOpen");
        offOpen = tw.Create(name + "/offOpen");
        // The two "on" objects start hidden and the two "off" objects shown, so Shown() begins as
        // "0101".
        onEnter->SetActive(false);
        onOpen->SetActive(false);
        zone->_enableOnEnter = {onEnter};
        zone->_disableOnEnter = {offEnter};
        zone->_enableOnOpen = {onOpen};
        zone->_disableOnOpen = {offOpen};
        zone->OnOpen.Add(this, [this] { ++opens; });
        zone->OnEnter.Add(this, [this] { ++enters; });
        zone->OnExit.Add(this, [this] { ++exits; });
    }
    // Which of onEnter, offEnter, onOpen, offOpen are active, as four letters (1 active, 0 not).
    std::string Shown() const {
        // Positions 1 and 2 follow enter and exit, positions 3 and 4 follow open and close, so a
        // wrong digit tells which list was switched.
        std::string s;
        for (auto* o : {onEnter, offEnter, onOpen, offOpen}) s += o->ActiveSelf() ? '1' : '0';
        return s;
    }
};

// A feedback player whose one step shows a marker: the marker is shown once it has played.
eng::FeedbackPlayer* MarkerPlayer(testing_support::TestWorld& tw, const std::string& name, eng::GameObject*& marker) {
    // Handed back through the reference. It starts hidden, so seeing it active proves that the
    // player ran.
    marker = tw.Create(name + "Marker");
    marker->SetActive(false);
    auto* p = tw.Create(name)->AddComponent<eng::FeedbackPlayer>();
    eng::FeedbackStep step;
    step.Kind = eng::FeedbackKind::SetActive;
    step.Target = marker;
    step.Active = true;
    p->Steps.push_back(step);
    return p;
}

struct PlayZoneTest : ::testing::Test {
    // A new world for each test; a Zone declared in the test body is destroyed before it.
    testing_support::TestWorld tw;
};

TEST_F(PlayZoneTest, EachStepSwitchesItsOwnListsAndRaisesItsNotificationOnce) {
    Zone z(tw, "Cave");
    EXPECT_FALSE(z.zone->IsOpened());
    EXPECT_FALSE(z.zone->IsEntered);
    eng::Log::Capture(true);

    eng::GameObject* opened = nullptr;
    z.zone->OnOpenPlayer = MarkerPlayer(tw, "OpenFx", opened);
    z.zone->Open();
    // Hidden again by hand, so that a second play of the feedback would be visible.
    opened->SetActive(false);
    z.zone->Open();
    EXPECT_FALSE(opened->ActiveSelf()) << "the open feedback plays once";
    // From "0101", opening flips the last two digits and leaves the enter lists alone.
    EXPECT_EQ(z.Shown(), "0110") << "open shows the open list and hides the other";
    EXPECT_EQ(z.opens, 1) << "a repeated open does nothing";
    EXPECT_TRUE(z.zone->IsOpened());

    z.zone->Enter();
    z.zone->Enter();
    // Entering flips the first two digits of "0110" and leaves the open lists as they were.
    EXPECT_EQ(z.Shown(), "1010");
    EXPECT_EQ(z.enters, 1) << "a repeated enter does nothing";

    z.zone->Exit();
    // Leaving puts the first pair back to "01"; the zone stays open, so the second pair keeps
    // "10".
    EXPECT_EQ(z.Shown(), "0110");
    EXPECT_EQ(z.exits, 1);
    EXPECT_FALSE(z.zone->IsEntered);

    z.zone->Close();
    // Closing restores the second pair, which brings all four back to the starting state.
    EXPECT_EQ(z.Shown(), "0101");
    EXPECT_FALSE(z.zone->IsOpened());
    EXPECT_TRUE(eng::Log::Contains("Zone open Cave"));
    EXPECT_TRUE(eng::Log::Contains("Enter zone Cave"));
    EXPECT_TRUE(eng::Log::Contains("Exit zone Cave"));
    EXPECT_TRUE(eng::Log::Contains("Close zone Cave"));
    eng::Log::Capture(false);

    // Closing also clears the guard against repeated opening, so this one counts.
    z.zone->Open();
    EXPECT_EQ(z.opens, 2) << "closed again, it opens again";
}

TEST_F(PlayZoneTest, CloseAndExitRunOnAZoneThatWasNeverOpenedOrEntered) {
    Zone z(tw, "Yard");
    eng::GameObject* closed = nullptr;
    z.zone->OnClosePlayer = MarkerPlayer(tw, "CloseFx", closed);
    // Sets the objects against their resting state, "0011", so that Close and Exit have something
    // to change even though neither Open nor Enter ran.
    z.onOpen->SetActive(true);
    z.offEnter->SetActive(false);
    z.zone->Close();
    z.zone->Exit();
    EXPECT_TRUE(closed->ActiveSelf()) << "the close feedback played";
    // Close turns the second pair from "11" to "01", and Exit turns the first from "00" to "01".
    EXPECT_EQ(z.Shown(), "0101") << "closing hides the open list, exiting shows the enter-hidden list";
    EXPECT_EQ(z.exits, 1) << "exit is not guarded";
}

TEST_F(PlayZoneTest, TheSwitcherExitsEveryOtherZoneInOrderThenEntersTheNewOne) {
    Zone a(tw, "A"), b(tw, "B"), c(tw, "C");
    // One journal for the three zones, so the order between zones can be checked and not just the
    // counts.
    std::vector<std::string> order;
    for (Zone* z : {&a, &b, &c}) {
        const std::string n = z->zone->gameObject().Name();
        z->zone->OnEnter.Add(&order, [&order, n] { order.push_back("enter " + n); });
        z->zone->OnExit.Add(&order, [&order, n] { order.push_back("exit " + n); });
    }
    auto* sw = tw.Create("Switcher")->AddComponent<PlayZoneSwitcher>();
    // The order of this list is the order in which the other zones are exited.
    sw->_zones = {a.zone, b.zone, c.zone};

    sw->GoToZone(b.zone);
    // A and C are exited although they were never entered, because Exit has no guard. Both come
    // before B is entered, so two zones are not entered at once.
    EXPECT_EQ(order, (std::vector<std::string>{"exit A", "exit C", "enter B"}));
    EXPECT_EQ(sw->CurrentZone(), b.zone);
    order.clear();
    sw->GoToZone(b.zone);
    EXPECT_TRUE(order.empty()) << "going to the current zone does nothing";
    sw->GoToZone(a.zone);
    // C is exited a second time: the switcher goes through all the other zones, not just the one
    // it is leaving.
    EXPECT_EQ(order, (std::vector<std::string>{"exit B", "exit C", "enter A"}));
    EXPECT_TRUE(a.zone->IsEntered);
    EXPECT_FALSE(b.zone->IsEntered);
    EXPECT_EQ(b.Shown().substr(0, 2), "01") << "B's enter list hidden again";

    // Opening and closing do not depend on the current zone, which is A here.
    sw->OpenZone(c.zone);
    EXPECT_TRUE(c.zone->IsOpened());
    sw->CloseZone(c.zone);
    EXPECT_FALSE(c.zone->IsOpened());
}

TEST_F(PlayZoneTest, AnObjectBoundToAZoneIsHiddenUntilItIsEnteredAndFollowsItWhileHidden) {
    Zone z(tw, "Hall");
    eng::GameObject* lamp = tw.Create("Lamp");
    lamp->SetActive(false);
    // The zone is set while the lamp is inactive, because activation is when the component reads
    // the zone's state.
    lamp->AddComponent<ActiveWhileInsideZone>()->_zone = z.zone;
    lamp->SetActive(true);
    // The activation one line earlier is undone at once by the component itself.
    EXPECT_FALSE(lamp->ActiveSelf()) << "the zone is not entered at start";
    z.zone->Enter();
    EXPECT_TRUE(lamp->ActiveSelf());
    z.zone->Exit();
    EXPECT_FALSE(lamp->ActiveSelf());
    z.zone->Enter();
    // The component has to keep listening while its object is inactive, otherwise the lamp could
    // not come back after its first hiding.
    EXPECT_TRUE(lamp->ActiveSelf()) << "still following the zone after being hidden";

    eng::GameObject* other = tw.Create("Sign");
    other->SetActive(false);
    other->AddComponent<ActiveWhileInsideZone>()->_zone = z.zone;
    other->SetActive(true);
    // For a zone entered earlier no notification will come, so the state has to be read at
    // activation.
    EXPECT_TRUE(other->ActiveSelf()) << "a zone already entered keeps it shown";

    eng::Destroy(lamp);
    // The destruction is carried out during the step, so the zone is then notified with one
    // follower gone and one left.
    tw.Step();
    z.zone->Exit();
    z.zone->Enter();  // a destroyed follower is dropped, not called
    EXPECT_TRUE(other->ActiveSelf());
}

TEST_F(PlayZoneTest, EveryOpeningAddsOneCopyUnderTheOriginalsParentAtItsPose) {
    Zone z(tw, "Arena");
    eng::GameObject* parent = tw.Create("Spawned");
    parent->transform().SetPosition({1, 0, -2});  // world and local poses differ
    eng::GameObject* crate = tw.Create("Crate", parent);
    // Under the parent at (1, 0, -2) this world position is the local (2, 1, 4). A copy that
    // confused the two would land several metres away.
    crate->transform().SetPosition({3, 1, 2});
    // The original stays hidden, so an active copy shows that `_activateAfterSpawn` was applied to
    // it.
    crate->SetActive(false);
    eng::GameObject* s = tw.Create("Spawner");
    s->SetActive(false);
    auto* spawner = s->AddComponent<InstantiateOnOpenZone>();
    spawner->_zone = z.zone;
    spawner->_target = &crate->transform();
    spawner->_activateAfterSpawn = true;
    // Activated with zone, target and flag in place, so it listens before the first Open below.
    s->SetActive(true);
    z.zone->Open();
    z.zone->Open();  // guarded: no second copy
    // Needed between the two openings, since an open zone ignores Open and would add no copy.
    z.zone->Close();
    z.zone->Open();
    // One original and two effective openings make 3; the repeated Open would have made it 4.
    ASSERT_EQ(parent->transform().ChildCount(), 3) << "the original and one copy per opening";
    // Index 0 is the original, as copies are added after it.
    for (int i = 1; i < 3; ++i) {
        eng::Transform* copy = parent->transform().GetChild(i);
        EXPECT_TRUE(copy->gameObject().ActiveSelf());
        // Compares world positions, which a copy keeps only if its local pose under the shared
        // parent matches the original's.
        EXPECT_LT(eng::Distance(copy->Position(), {3, 1, 2}), 1e-4f);
    }
}

}  // namespace
