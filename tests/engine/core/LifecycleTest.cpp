/*
 * Follows objects and components from creation to destruction and checks which steps run, in what
 * order and how often. Probe components write their steps to a shared log and count frames by tag,
 * so the results can be read after the components are gone. Small helper components disturb the
 * tree from inside their own steps by destroying, moving or creating objects. Destroying takes
 * effect for handles and lookups at once, but the disabling and destruction steps are checked only
 * after a further world step. The later tests cover scene loads, templates and persistent objects.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Paths.h"
#include "engine/core/World.h"
#include "tests/support/TestWorld.h"

using namespace eng;

namespace {
// Shared by all components in the program, in the order their steps ran; the fixture empties it
// before each test.
std::vector<std::string> g_log;
std::map<std::string, int> g_frames;  // outlives destroyed probes

class Probe : public Component {
    ENG_COMPONENT(Probe, Component)
    std::string tag = "p";
    int frames = 0;
    // The tag is described so that it can be read and copied as data. The Instantiate test depends
    // on the copy having it before its creation step.
    static void Describe(Schema<Probe>& s) { s.Field("tag", &Probe::tag); }

protected:
    void OnCreate() override { g_log.push_back(tag + ":create"); }
    void OnEnable() override { g_log.push_back(tag + ":enable"); }
    void OnStart() override { g_log.push_back(tag + ":start"); }
    void OnFrame() override {
        ++frames;
        ++g_frames[tag];
    }
    void OnDisable() override { g_log.push_back(tag + ":disable"); }
    void OnDestroy() override { g_log.push_back(tag + ":destroy"); }
};

// Destroys a sibling list entry while the frame list is walked.
class Killer : public Component {
    ENG_COMPONENT(Killer, Component)
public:
    // Reads as empty once the object is destroyed, so the check in OnFrame keeps later frames from
    // destroying it again.
    Ref<GameObject> victim;
    static void Describe(Schema<Killer>& s) { s.Field("victim", &Killer::victim); }

protected:
    void OnFrame() override {
        if (victim) Destroy(victim.Get());
    }
};

// Stands for the engine's own parts (a camera, a body): registers with its system when enabled.
class Beacon : public Component {
    ENG_COMPONENT(Beacon, Component)
    static constexpr bool RegistersEarly = true;
    // Built on first use and shared by every world in the program, so a test's count is right only
    // if earlier beacons were disabled.
    static std::vector<Beacon*>& Live() {
        static std::vector<Beacon*> v;
        return v;
    }

protected:
    void OnEnable() override { Live().push_back(this); }
    // Needs a matching OnEnable before it, because erasing at end() is undefined.
    void OnDisable() override { Live().erase(std::find(Live().begin(), Live().end(), this)); }
};

// A game component that looks the system up in its creation step.
class Seeker : public Component {
    ENG_COMPONENT(Seeker, Component)
public:
    // A start value no test expects, so a creation step that never ran cannot pass as a count.
    size_t seenAtCreate = 99;

protected:
    void OnCreate() override {
        seenAtCreate = Beacon::Live().size();
        g_log.push_back("seeker:create");
    }
    void OnStart() override { g_log.push_back("seeker:start"); }
};
// Scene text refers to these types by name, so they are touched during static initialization,
// before any text is loaded.
const bool kLookupsRegistered = (TypeOf<Beacon>(), TypeOf<Seeker>(), true);

// Makes objects from its destruction step: at the root of the active scene and under its own object.
class Spawner : public Component {
    ENG_COMPONENT(Spawner, Component)
public:
    // Static, because the spawner is gone by the time the test looks at what it made.
    static inline Ref<GameObject> madeAtRoot, madeBelow;

protected:
    void OnDestroy() override {
        madeAtRoot = World::Get().CreateObject("made at unload");
        madeAtRoot->AddComponent<Probe>()->tag = "root";
        GameObject* below = World::Get().CreateObject("made below");
        below->AddComponent<Probe>()->tag = "below";
        // Attached while this object is already being destroyed, so it has to be taken down along
        // with it.
        below->transform().SetParent(&transform(), false);
        madeBelow = below;
    }
};
const bool kSpawnerRegistered = (TypeOf<Spawner>(), true);

// Takes its object's first child out to the scene root when the object's destruction is asked for.
class Releaser : public Component {
    ENG_COMPONENT(Releaser, Component)
public:
    static void Describe(Schema<Releaser>&) {}
    // Lets the test tell when the question was asked: at the destroy call or when the delay ran
    // out.
    int calls = 0;
    void OnBeforeDestroy() override {
        ++calls;
        // Takes only the first child; what hangs below that child moves along with it.
        if (transform().ChildCount() > 0) transform().GetChild(0)->SetParent(nullptr, true);
    }
};

// Moves another object under a new parent from its enabling step, in the middle of a walk.
class Mover : public Component {
    ENG_COMPONENT(Mover, Component)
public:
    static void Describe(Schema<Mover>&) {}
    Ref<GameObject> what, into;

protected:
    void OnEnable() override {
        // Both references must be set before the object becomes active. On an active object this
        // step would run inside AddComponent, find them empty and do nothing.
        if (what && into) what->transform().SetParent(&into->transform(), false);
    }
};

struct Lifecycle : ::testing::Test {
    testing_support::TestWorld tw;
    void SetUp() override {
        // The log and the frame counts are globals, so entries from an earlier test would
        // otherwise mix with this one's.
        g_log.clear();
        g_frames.clear();
    }
};
}  // namespace

TEST_F(Lifecycle, OrderFromCreationToDestruction) {
    GameObject* g = tw.Create("a");
    auto* p = g->AddComponent<Probe>();
    // Creation and enabling have already run when AddComponent returns, while the start step waits
    // for the first frame.
    EXPECT_EQ(g_log, (std::vector<std::string>{"p:create", "p:enable"}));
    tw.Step();
    EXPECT_EQ(g_log.back(), "p:start");
    EXPECT_EQ(p->frames, 1);
    Destroy(g);
    // The handle is empty although the component's memory must last until the step below has run
    // its disabling and destruction steps.
    EXPECT_FALSE(Ref<Probe>(p)) ;
    tw.Step();
    EXPECT_EQ(g_log, (std::vector<std::string>{"p:create", "p:enable", "p:start", "p:disable", "p:destroy"}));
}

TEST_F(Lifecycle, HandleReadsMissingFromTheDestroyCall) {
    GameObject* g = tw.Create("a");
    auto* p = g->AddComponent<Probe>();
    Ref<Probe> r(p);
    Ref<GameObject> ro(g);
    Destroy(g);
    EXPECT_FALSE(r);
    EXPECT_FALSE(ro);
    Destroy(g);  // twice is harmless
    tw.Step();
    EXPECT_FALSE(r);
    // Counts the entries, since a second destroy call that was queued again would show up as a
    // second destruction step.
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "p:destroy"), 1);
}

TEST_F(Lifecycle, InactiveObjectIsNeverCreatedUntilActivated) {
    GameObject* g = tw.Create("a");
    g->SetActive(false);
    g->AddComponent<Probe>();
    tw.Step(3);
    // Even creation waits for activation, and then runs inside SetActive, before the next step.
    EXPECT_TRUE(g_log.empty());
    g->SetActive(true);
    EXPECT_EQ(g_log, (std::vector<std::string>{"p:create", "p:enable"}));
    tw.Step();
    EXPECT_EQ(g_log.back(), "p:start");
}

TEST_F(Lifecycle, DisabledComponentIsCreatedButNotStartedUntilEnabled) {
    GameObject* g = tw.Create("a");
    g->SetActive(false);
    auto* p = g->AddComponent<Probe>();
    // Disabled while the object is inactive, so activation finds it off and runs creation without
    // enabling.
    p->SetEnabled(false);
    g->SetActive(true);
    tw.Step(2);
    EXPECT_EQ(g_log, (std::vector<std::string>{"p:create"}));
    EXPECT_EQ(p->frames, 0);
    p->SetEnabled(true);
    tw.Step();
    EXPECT_EQ(g_log, (std::vector<std::string>{"p:create", "p:enable", "p:start"}));
    EXPECT_EQ(p->frames, 1);
}

TEST_F(Lifecycle, DeactivatingAParentDisablesChildrenAndActivatingAgainReenables) {
    GameObject* parent = tw.Create("parent");
    GameObject* child = tw.Create("child", parent);
    auto* p = child->AddComponent<Probe>();
    p->tag = "c";
    tw.Step();
    // Drops the first entries, which were logged under the default tag because the tag is set
    // after AddComponent.
    g_log.clear();
    parent->SetActive(false);
    // The log below holds a single disable, which shows that the repeated call did not reach the
    // child.
    parent->SetActive(false);  // no-op
    EXPECT_EQ(g_log, (std::vector<std::string>{"c:disable"}));
    EXPECT_FALSE(child->ActiveInHierarchy());
    parent->SetActive(true);
    EXPECT_EQ(g_log, (std::vector<std::string>{"c:disable", "c:enable"}));
}

TEST_F(Lifecycle, EveryObjectOfAWideTreeIsEnabledAndDisabledOnceWhileAStepRearrangesIt) {
    // Wide levels under deep ones, so a walk's inner levels outgrow what the outer ones hold; the
    // first branch's enabling step moves the last branch under the middle one mid-walk.
    GameObject* root = tw.Create("root");
    // Inactive while the tree is built, so no probe logs anything until the whole tree is switched
    // on in one walk.
    root->SetActive(false);
    std::vector<Probe*> probes;
    GameObject* branch[3] = {};
    for (int b = 0; b < 3; ++b) {
        branch[b] = tw.Create("branch", root);
        for (int i = 0; i < 40; ++i) {
            GameObject* leaf = tw.Create("leaf", branch[b]);
            probes.push_back(leaf->AddComponent<Probe>());
            probes.back()->tag = std::to_string(b) + "/" + std::to_string(i);
            GameObject* below = tw.Create("below", leaf);
            probes.push_back(below->AddComponent<Probe>());
            // The probe just added is last, so the entry before it belongs to the leaf above. The
            // tags come out as "1/7" and "1/7/below", each of them unique.
            probes.back()->tag = probes[probes.size() - 2]->tag + "/below";
        }
    }
    auto* mover = branch[0]->AddComponent<Mover>();
    mover->what = branch[2];
    // The new parent is the first leaf of the middle branch, so the moved branch ends up a level
    // deeper, in a place the walk has yet to reach.
    mover->into = &branch[1]->transform().GetChild(0)->gameObject();
    // Counts each log line that ends in the given step, which leaves out the creation lines logged
    // during the same activation.
    auto count = [&](const std::string& step) {
        std::map<std::string, int> n;
        for (const std::string& line : g_log)
            if (line.size() > step.size() && line.compare(line.size() - step.size(), step.size(), step) == 0) ++n[line];
        return n;
    };
    for (const char* step : {":enable", ":disable"}) {
        SCOPED_TRACE(step);
        g_log.clear();
        root->SetActive(std::string(step) == ":enable");
        const std::map<std::string, int> n = count(step);
        // 3 branches * 40 leaves * 2 probes = 240 different lines, so a missed probe makes the map
        // too small, while a probe visited twice shows as a count above 1.
        EXPECT_EQ(n.size(), probes.size());
        for (const auto& [line, times] : n) EXPECT_EQ(times, 1) << line;
    }
    // Confirms that the move really happened; otherwise the counts would prove nothing about a
    // tree changed during the walk.
    EXPECT_EQ(branch[2]->transform().Parent(), &mover->into->transform());
}

TEST_F(Lifecycle, DestroyDuringIterationSkipsTheVictimAndKeepsOthers) {
    GameObject* a = tw.Create("a");
    GameObject* b = tw.Create("b");
    GameObject* c = tw.Create("c");
    // On the object created first, so its frame step comes before those of the two probes.
    auto* killer = a->AddComponent<Killer>();
    Ref<Probe> pb(b->AddComponent<Probe>());
    c->AddComponent<Probe>()->tag = "c";
    pb->tag = "b";
    killer->victim = b;
    tw.Step();
    EXPECT_EQ(g_frames["b"], 0);  // destroyed before its turn
    EXPECT_EQ(g_frames["c"], 1);
    EXPECT_FALSE(pb);
    // The victim reference is empty by now, so the killer does nothing and the remaining probe
    // gets its second frame.
    tw.Step();
    EXPECT_EQ(g_frames["c"], 2);
}

TEST_F(Lifecycle, InstantiateRunsCreationBeforeReturningAndRemapsReferences) {
    GameObject* tmpl = tw.Create("tmpl");
    GameObject* inner = tw.Create("inner", tmpl);
    GameObject* outside = tw.Create("outside");
    auto* k = tmpl->AddComponent<Killer>();
    // One reference points inside the copied tree and the other outside it, because only the first
    // may be redirected to the copy.
    k->victim = inner;
    auto* k2 = inner->AddComponent<Killer>();
    k2->victim = outside;
    // Both killers are switched off so that no frame can destroy their victims; the copy must be
    // off as well.
    k->SetEnabled(false);
    k2->SetEnabled(false);
    g_log.clear();
    tmpl->AddComponent<Probe>()->tag = "t";
    // Cleared once more, because the template's own probe has just logged its steps as "p".
    g_log.clear();
    GameObject* copy = tw.world().Instantiate(tmpl, Vector3(1, 2, 3), QuatIdentity());
    // The entries say "t" and not the default "p", so the fields were copied before the creation
    // step ran.
    EXPECT_EQ(g_log, (std::vector<std::string>{"t:create", "t:enable"}));
    ASSERT_NE(copy, tmpl);
    auto* ck = copy->GetComponent<Killer>();
    ASSERT_NE(ck, nullptr);
    EXPECT_FALSE(ck->Enabled());
    EXPECT_EQ(ck->victim.Get(), &copy->transform().GetChild(0)->gameObject());
    EXPECT_NE(ck->victim.Get(), inner);
    auto* ck2 = copy->transform().GetChild(0)->gameObject().GetComponent<Killer>();
    EXPECT_EQ(ck2->victim.Get(), outside);  // outside the copied tree: kept
    EXPECT_EQ(copy->GetComponent<Probe>()->tag, "t");
    EXPECT_EQ(copy->transform().Position(), Vector3(1, 2, 3));
}

TEST_F(Lifecycle, PendingStartOfAComponentDisabledBeforeItsFirstFrame) {
    GameObject* g = tw.Create("a");
    auto* p = g->AddComponent<Probe>();
    // The probe was enabled when it was added and is waiting for its start step. Disabling it must
    // hold that step back, not lose it: it runs once after enabling.
    p->SetEnabled(false);
    tw.Step();
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "p:start"), 0);
    p->SetEnabled(true);
    tw.Step();
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "p:start"), 1);
}

TEST_F(Lifecycle, DestroyComponentAloneLeavesTheObject) {
    GameObject* g = tw.Create("a");
    auto* p = g->AddComponent<Probe>();
    Destroy(p);
    // Missing from lookups at once, though its destruction step is only checked after the next
    // step.
    EXPECT_EQ(g->GetComponent<Probe>(), nullptr);
    tw.Step();
    EXPECT_EQ(g_log.back(), "p:destroy");
    EXPECT_TRUE(Ref<GameObject>(g));
}

// What a component takes out of the tree when the destruction is asked for stays alive and
// untouched (no disabling step); a delayed destroy asks when it comes due.
TEST_F(Lifecycle, ChildrenTakenOutBeforeDestroyOutliveTheirParent) {
    // The same checks run for an immediate and a delayed destroy, which differ only in when the
    // releaser is asked.
    for (float delay : {0.0f, 0.3f}) {
        g_log.clear();
        GameObject* parent = tw.Create("parent");
        auto* r = parent->AddComponent<Releaser>();
        GameObject* kept = tw.Create("kept", parent);
        kept->AddComponent<Probe>()->tag = "kept";
        GameObject* lost = tw.Create("lost", kept);  // goes with the kept child: not the parent's
        Ref<GameObject> keptRef(kept), lostRef(lost), parentRef(parent);
        Destroy(parent, delay);
        if (delay > 0) {
            EXPECT_EQ(r->calls, 0) << "asked only when due";
            // Steps 0.35 seconds, just past the delay of 0.3, so the destroy has come due.
            tw.StepSeconds(delay + 0.05f);
        }
        tw.Step();
        EXPECT_FALSE(parentRef);
        EXPECT_TRUE(keptRef);
        EXPECT_TRUE(lostRef);
        EXPECT_EQ(kept->transform().Parent(), nullptr);
        // A child that was disabled and enabled again on its way out would also be alive here; the
        // log shows that it was left alone.
        EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "kept:disable"), 0);
        // It now stands at the scene root, where nothing else removes it before the next round of
        // the loop.
        tw.world().DestroyImmediate(kept);
    }
}

TEST_F(Lifecycle, DelayedDestroyWaitsGameSeconds) {
    GameObject* g = tw.Create("a");
    Ref<GameObject> r(g);
    Destroy(g, 0.5f);
    // 0.4 seconds is still short of 0.5; the next call brings the total to 0.6.
    tw.StepSeconds(0.4f);
    EXPECT_TRUE(r);
    tw.StepSeconds(0.2f);
    EXPECT_FALSE(r);
}

TEST_F(Lifecycle, PersistentObjectSurvivesASingleSceneLoad) {
    GameObject* keep = tw.Create("keep");
    GameObject* lose = tw.Create("lose");
    tw.world().MarkPersistent(keep);
    Ref<GameObject> rk(keep), rl(lose);
    std::string next = tw.DataDir() + "/Next.json";
    std::ofstream(next) << R"({"objects":[{"name":"fromNext"}]})";
    // Leads every scene name to this file. The path is captured by value, because the world
    // belongs to the fixture and outlives this local string.
    tw.world().SetSceneResolver([next](const std::string&) { return next; });
    tw.world().LoadScene("Next");
    tw.Step();
    EXPECT_TRUE(rk);
    EXPECT_FALSE(rl);
    EXPECT_NE(tw.FindInScene("fromNext"), nullptr);
}

TEST_F(Lifecycle, EngineComponentsRegisterBeforeAnyGameComponentIsCreated) {
    ASSERT_TRUE(kLookupsRegistered);
    // The seeker comes first in the file, its beacon later, one more under an inactive object.
    tw.LoadSceneText(R"({"objects": [
        {"name": "S", "components": [{"type": "Seeker"}]},
        {"name": "Off", "active": false, "components": [{"type": "Beacon"}]},
        {"name": "B", "children": [{"name": "C", "components": [{"type": "Beacon"}]}]}]})");
    // One beacon: the one on C, although it comes later in the text than the seeker. The beacon on
    // the inactive object does not register.
    EXPECT_EQ(tw.FindInScene("S")->GetComponent<Seeker>()->seenAtCreate, 1u);
    tw.Step();
    EXPECT_EQ(g_log, (std::vector<std::string>{"seeker:create", "seeker:start"}));

    // Instantiating a template does the same, whatever the order of its objects.
    std::string old = Paths::AssetsDir();
    std::filesystem::create_directories(tw.DataDir() + "/templates");
    std::ofstream(tw.DataDir() + "/templates/Rig.json")
        << R"({"name": "Rig", "components": [{"type": "Seeker"}],
               "children": [{"name": "Eye", "components": [{"type": "Beacon"}]}]})";
    // The assets directory is global, so it is redirected for this one load and put back straight
    // away.
    Paths::SetAssetsDir(tw.DataDir());
    GameObject* tmpl = tw.world().LoadTemplate("templates/Rig.json");
    Paths::SetAssetsDir(old);
    EXPECT_EQ(Beacon::Live().size(), 1u);  // the template's own beacon never registers
    GameObject* copy = tw.world().Instantiate(tmpl);
    ASSERT_NE(copy, nullptr);
    // The scene's beacon plus the copy's own make 2, although the seeker sits on the root and the
    // beacon on its child.
    EXPECT_EQ(copy->GetComponent<Seeker>()->seenAtCreate, 2u);
}

TEST_F(Lifecycle, ObjectsMadeByDestructionStepsDuringASingleLoadJoinTheNewScene) {
    ASSERT_TRUE(kSpawnerRegistered);
    tw.Create("old")->AddComponent<Spawner>();
    std::string next = tw.DataDir() + "/Next.json";
    std::ofstream(next) << R"({"objects":[{"name":"fromNext"}]})";
    tw.world().SetSceneResolver([next](const std::string&) { return next; });
    // Loading the scene destroys the old one, and the spawner's destruction step then creates
    // objects in the middle of the change.
    tw.world().LoadScene("Next");
    tw.Step();
    ASSERT_TRUE(Spawner::madeAtRoot);
    EXPECT_EQ(Spawner::madeAtRoot->GetScene(), tw.world().ActiveScene());
    EXPECT_EQ(tw.world().ActiveScene()->Name(), "Next");
    EXPECT_TRUE(Spawner::madeAtRoot->ActiveInHierarchy());
    // The one made under the dying object went with it, its steps run.
    EXPECT_FALSE(Spawner::madeBelow);
    // Being missing is not enough: the log shows that its destruction step ran exactly once.
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "below:destroy"), 1);
    tw.Step();
    // Two steps have passed, but it got a frame in only one of them.
    EXPECT_EQ(g_frames["root"], 1);
    // And once more when the active scene is unloaded on its own.
    Spawner::madeAtRoot = nullptr;
    // This spawner lives in the scene that is about to be unloaded, so its object must end up in
    // whichever scene is active afterwards.
    tw.Create("spawner")->AddComponent<Spawner>();
    tw.world().UnloadScene("Next");
    tw.Step();
    ASSERT_TRUE(Spawner::madeAtRoot);
    EXPECT_NE(tw.world().ActiveScene()->Name(), "Next");
    EXPECT_EQ(Spawner::madeAtRoot->GetScene(), tw.world().ActiveScene());
    // The handle is static and would otherwise outlive this test's world.
    Spawner::madeAtRoot = nullptr;
}
