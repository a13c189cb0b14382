/*
 * Pins down what an Event does when its handler list changes, above all while it is being raised.
 * A raise works on the list as it stood at the start, so additions, removals and clearing show up
 * in the next raise. Handlers are removed by owner, and those of a destroyed component are
 * dropped. The handlers add to counters, so each expected total tells exactly which of them ran.
 */
#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "tests/support/TestWorld.h"

using namespace eng;

namespace {
class Listener : public Component {
    ENG_COMPONENT(Listener, Component)
public:
    int hits = 0;
    // Sums the values, so with Raise(1) the total equals the number of calls.
    void OnHit(int v) { hits += v; }
};
}  // namespace

TEST(Event, DuplicatesAndOneCopyRemoval) {
    testing_support::TestWorld tw;
    auto* l = tw.Create()->AddComponent<Listener>();
    Event<int> e;
    e.Add(l, &Listener::OnHit);
    e.Add(l, &Listener::OnHit);
    e.Raise(1);
    EXPECT_EQ(l->hits, 2);
    // Takes away one of the two equal entries, so the next raise adds 1 to the earlier 2.
    e.Remove(l, &Listener::OnHit);
    e.Raise(1);
    EXPECT_EQ(l->hits, 3);
    e.Remove(l, &Listener::OnHit);
    e.Remove(l, &Listener::OnHit);  // nothing left: harmless
    e.Raise(1);
    EXPECT_EQ(l->hits, 3);
}

TEST(Event, ChangesDuringARaiseCountFromTheNextRaise) {
    Event<> e;
    int a = 0, b = 0;
    // Only the addresses of these are used, as owner keys that are not components.
    int keyA = 0, keyB = 0;
    e.Add(&keyA, [&] {
        ++a;
        e.Remove(&keyB);
        e.Add(&keyA, [&] { ++a; });
    });
    e.Add(&keyB, [&] { ++b; });
    e.Raise();
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);  // removed during the raise, still called this time
    e.Raise();
    EXPECT_EQ(b, 1);
    // The second raise runs the original handler and the one added in the first, so a goes from 1
    // to 3. The handler that the original adds this time has to wait again.
    EXPECT_EQ(a, 1 + 1 + 1);  // the original and the one added during the first raise
}

TEST(Event, HandlerOfADestroyedOwnerIsSkippedAndDropped) {
    testing_support::TestWorld tw;
    GameObject* g = tw.Create();
    auto* l = g->AddComponent<Listener>();
    Event<int> e;
    e.Add(l, &Listener::OnHit);
    int other = 0;
    e += [&](int v) { other += v; };
    Destroy(g);
    // Raised between the destroy call and the next step, so the owner must already count as gone.
    // The count of 1 shows that its entry was also removed, leaving the handler without an owner.
    e.Raise(5);
    EXPECT_EQ(other, 5);
    EXPECT_EQ(e.Count(), 1u);
    tw.Step();
    e.Raise(5);
    EXPECT_EQ(other, 10);
}

TEST(Event, EmptyRaiseAndCopiesShareNothingAfterChange) {
    Event<int> e;
    e.Raise(1);  // no handlers: fine
    int n = 0;
    e += [&](int v) { n += v; };
    Event<int> copy = e;
    // Both lists hold a handler that changes the same n. The original adds 1, then the copy adds 1
    // + 10, which makes 12.
    copy += [&](int v) { n += 10 * v; };
    e.Raise(1);
    EXPECT_EQ(n, 1);
    copy.Raise(1);
    EXPECT_EQ(n, 12);
}

TEST(Event, ClearOrANestedRaiseDuringARaiseLeavesThatRaiseWhole) {
    Event<> e;
    int a = 0, b = 0, nested = 0;
    int keyA = 0, keyB = 0;
    e.Add(&keyA, [&] {
        // Only the first call nests, or the raise would recurse without end. The inner raise
        // brings a to 2 and b to 1; after the clear, the outer one still reaches the second
        // handler and brings b to 2.
        if (++a == 1) {
            e.Raise();  // walks the same list: a again, then b
            ++nested;
            e.Clear();
        }
    });
    e.Add(&keyB, [&] { ++b; });
    e.Raise();
    EXPECT_EQ(nested, 1);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 2) << "cleared during the raise, still called this time";
    e.Raise();
    EXPECT_EQ(a + b, 4) << "nothing left";
    e.Add(&keyB, [&] { ++b; });  // the cleared list takes handlers again
    e.Raise();
    EXPECT_EQ(b, 3);
}
