/*
 * Checks events authored in scene text as a list of calls, each with a target component, an
 * operation name and, where needed, an argument. A helper wraps such a list in a scene holding a
 * Counter, which logs the operations it receives, and a Trigger, which owns the event. Bad calls
 * must be refused while loading, and good ones run in order when the event is invoked and survive
 * being dumped and loaded again.
 */
#include <gtest/gtest.h>

#include "engine/core/SceneEvent.h"
#include "engine/core/SceneLoader.h"
#include "tests/support/TestWorld.h"

using namespace eng;

namespace {
class Counter : public Component {
    ENG_COMPONENT(Counter, Component)
public:
    std::vector<std::string> log;
    static void Describe(Schema<Counter>& s) {
        // Scene text reaches an operation through these strings, so a method left out here can't
        // be called from an event.
        s.Op("Bump", &Counter::Bump).Op("Add", &Counter::Add).Op("Say", &Counter::Say).Op("Scale", &Counter::Scale);
    }
    void Bump() { log.push_back("bump"); }
    void Add(int v) { log.push_back("add" + std::to_string(v)); }
    void Say(const std::string& s) { log.push_back(s); }
    // Logging ten times the value as an integer keeps decimals out of the text: an argument of 1
    // becomes "scale10".
    void Scale(float f) { log.push_back("scale" + std::to_string(static_cast<int>(f * 10))); }
};

class Trigger : public Component {
    ENG_COMPONENT(Trigger, Component)
public:
    SceneEvent onFire;
    static void Describe(Schema<Trigger>& s) { s.Field("onFire", &Trigger::onFire); }
};
// The comma operator evaluates both TypeOf calls for their effect and discards the results, so the
// types are known before a scene names them.
const bool kTypes = (TypeOf<Counter>(), TypeOf<Trigger>(), true);

// The calls are spliced in unescaped, so they must already form a valid JSON array.
std::string SceneWith(const std::string& calls) {
    return R"({"objects":[{"id":"c","name":"C","components":[{"type":"Counter"}]},
               {"id":"t","name":"T","components":[{"type":"Trigger","onFire":)" +
           calls + "}]}]}";
}
}  // namespace

TEST(SceneEvent, InvokesCallsInOrderWithTheirArguments) {
    ASSERT_TRUE(kTypes);
    testing_support::TestWorld tw;
    tw.LoadSceneText(SceneWith(R"([{"target":{"ref":"c","component":"Counter"},"op":"Add","arg":2},
                                  {"target":{"ref":"c","component":"Counter"},"op":"Bump"},
                                  {"target":{"ref":"c","component":"Counter"},"op":"Say","arg":"hi"},
                                  {"target":{"ref":"c","component":"Counter"},"op":"Scale","arg":1}])"));
    auto* t = tw.FindInScene("T")->GetComponent<Trigger>();
    auto* c = tw.FindInScene("C")->GetComponent<Counter>();
    int runtime = 0;
    // The handler captures a local by reference, so the event must not be invoked after this
    // test's scope ends.
    t->onFire.runtime += [&] { ++runtime; };
    t->onFire.Invoke();
    EXPECT_EQ(c->log, (std::vector<std::string>{"add2", "bump", "hi", "scale10"}));
    EXPECT_EQ(runtime, 1);
    // A destroyed target is skipped.
    Destroy(&c->gameObject());
    // No frame has passed since the destroy, so the event itself must skip the dead target and
    // still reach the runtime handler.
    t->onFire.Invoke();
    EXPECT_EQ(runtime, 2);
}

TEST(SceneEvent, UnknownOperationOrWrongArgumentFailsTheLoad) {
    testing_support::TestWorld tw;
    EXPECT_THROW(tw.LoadSceneText(SceneWith(R"([{"target":{"ref":"c","component":"Counter"},"op":"Nope"}])")),
                 SceneError);
    // Add takes an int, and the text argument is refused at load instead of when the event fires.
    EXPECT_THROW(tw.LoadSceneText(SceneWith(R"([{"target":{"ref":"c","component":"Counter"},"op":"Add","arg":"x"}])")),
                 SceneError);
    // Arguments the operation's int or float can't hold.
    for (const char* arg : {"10000000000", "-10000000000", "1e39"})
        EXPECT_THROW(tw.LoadSceneText(SceneWith(std::string(R"([{"target":{"ref":"c","component":"Counter"},"op":"Scale","arg":)") +
                                                arg + "}]")),
                     SceneError)
            << arg;
}

TEST(SceneEvent, RoundTripsThroughTheDump) {
    testing_support::TestWorld tw;
    tw.LoadSceneText(SceneWith(R"([{"target":{"ref":"c","component":"Counter"},"op":"Add","arg":3}])"));
    Json dump = DumpScenes(tw.world());
    testing_support::TestWorld tw2;
    tw2.LoadSceneText(dump.dump());
    tw2.FindInScene("T")->GetComponent<Trigger>()->onFire.Invoke();
    // The logged "add3" needs the target, the operation and the argument all to have survived the
    // dump.
    EXPECT_EQ(tw2.FindInScene("C")->GetComponent<Counter>()->log, (std::vector<std::string>{"add3"}));
}
