// The bot population as the world keeps it: the autospawner's first group, top-ups, freeze and
// shock-bot ticks, the followers replaced on death, the limiter retiring the oldest, the refilling
// population keeper, the one-shot drop and the zone clean-up.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/physics/PhysicsModule.h"
#include "engine/pool/PoolModule.h"
#include "game/bots/AgroToPlayer.h"
#include "game/bots/BotAutospawner.h"
#include "game/bots/BotBehaviour.h"
#include "game/bots/BotHealth.h"
#include "game/bots/BotLimiter.h"
#include "game/bots/DestroyBotsInStaticZone.h"
#include "game/bots/PopulationController.h"
#include "game/bots/ShockBotBase.h"
#include "game/bots/Spawner.h"
#include "game/building/BuildingBotsLimit.h"
#include "game/building/BuildingController.h"
#include "game/core/GlobalFreezer.h"
#include "tests/support/TestWorld.h"

namespace {

using eng::Vector3;

// These values are static and shared by all tests in the process: the building and spawner state,
// the limiter's queue with its cap, and the freeze flag. One test lowers the cap to 3 and another
// sets the freeze, so both are put back here.
void ClearStatics() {
    BuildingController::ResetStatics();
    BotAutospawner::ResetStatics();
    BotLimiter::Clear();
    BotLimiter::MaxBotsCount = 10;
    GlobalFreezer::IsFreezed = false;
}
struct StaticsGuard {
    StaticsGuard() { ClearStatics(); }
    ~StaticsGuard() { ClearStatics(); }
};

// Templates live under an inactive holder, so only their copies come alive. The keepers start
// inactive so each check's clock starts when it switches one on.
const char* kScene = R"({"objects":[
  {"id":"sys","name":"BuildSystem","components":[
    {"type":"BuildingController","BotsLimit":{"ref":"sys","component":"BuildingBotsLimit"}},{"type":"BuildingBotsLimit"}]},
  {"name":"Templates","active":false,"children":[
    {"id":"botT","name":"Bot","components":[{"type":"BotBehaviour"},{"type":"BotHealth","HP":100}]},
    {"id":"shockT","name":"Shock"},
    {"id":"spiderT","name":"Spider","components":[{"type":"BotHealth","HP":50}]}]},
  {"id":"p1","name":"P1","position":[-4,0,0]},
  {"id":"p2","name":"P2","position":[4,0,0]},
  {"id":"spiderPoint","name":"SpiderPoint","position":[0,0,9]},
  {"id":"auto","name":"Autospawner","active":false,"components":[
    {"type":"BotAutospawner","SpawnPrefab":[{"ref":"botT"}],"_spawnPoints":[{"ref":"p1"},{"ref":"p2"}],
     "_shockSpawnPoints":[{"ref":"p2"}]}]},
  {"id":"keeper","name":"Keeper","active":false,"components":[
    {"type":"PopulationController","_targetPopulation":3,"_spawnable":[{"ref":"botT"}],"_spawnPoints":[{"ref":"p1"}]}]},
  {"id":"zone","name":"Zone","position":[-4,1,0],"components":[
    {"type":"BoxCollider","isTrigger":true,"size":[3,3,3]},
    {"type":"DestroyBotsInStaticZone","_collider":{"ref":"zone","component":"BoxCollider"}}]}
]})";

// Loads a scene whose spawner and keeper are inactive, so a test can set templates and limits
// first. Start then switches the spawner on, and Until moves the world to a given second after
// that.
struct Population : ::testing::Test {
    // Declared before tw, so it is built first and destroyed last. The statics are cleared before
    // the world exists, and again after its objects are gone.
    StaticsGuard guard;
    testing_support::TestWorld tw;
    BuildingBotsLimit* limit = nullptr;
    BotAutospawner* spawner = nullptr;

    Population() {
        tw.engine().AddModule<eng::PhysicsModule>();
        tw.engine().AddModule<eng::PoolModule>();
    }
    void SetUp() override {
        tw.LoadSceneText(kScene);
        limit = tw.FindInScene("BuildSystem")->GetComponent<BuildingBotsLimit>();
        spawner = Object("Autospawner")->GetComponent<BotAutospawner>();
    }
    eng::GameObject* Object(const char* name) { return tw.FindInScene(name); }
    // Spawn times in the tests count from this call, so prefabs and spawn points have to be
    // assigned before it.
    void Start() {
        Object("Autospawner")->SetActive(true);
        spawner = Object("Autospawner")->GetComponent<BotAutospawner>();
    }
    // The sleeping template is not found, which is why the tests expect 0 before the first group.
    // A bot that is dying but not yet removed is still included.
    std::vector<BotBehaviour*> Bots() {
        std::vector<BotBehaviour*> v;
        tw.world().FindObjectsOfType(v);
        return v;
    }
    // Live copies of a template, by name (the template itself sleeps under its holder).
    int Count(const char* name) {
        int n = 0;
        // The comparison adds 1 for each match. Copies carry their template's name, so the check
        // for being active is what leaves the template itself out.
        tw.world().ForEachObject([&](eng::GameObject& g) { n += g.Name() == name && g.ActiveInHierarchy(); });
        return n;
    }
    // Game seconds since the keeper was switched on, stepped at 10 Hz where only timing matters.
    float clock = 0;
    // Takes a point in time, not a duration: Until(2.9f) followed by Until(3.1f) steps only 0.2 s
    // the second time. Times must rise from call to call, as clock is set to t even if nothing was
    // stepped.
    void Until(float t, float dt = 1.0f / 60.0f) {
        if (t > clock) tw.StepSeconds(t - clock, dt);
        clock = t;
    }
};

TEST_F(Population, FourBotsComeTogetherAtThreeSecondsThenOneEveryFiveUpToTheMinimum) {
    Start();
    Until(2.9f);
    EXPECT_EQ(Bots().size(), 0u);
    Until(3.1f);
    EXPECT_EQ(Bots().size(), 4u);
    EXPECT_EQ(limit->CurrentBotsCount, 4);
    // The bots are checked soon after they arrive, while they still stand exactly on P1 or P2.
    for (BotBehaviour* b : Bots()) {
        const Vector3 p = b->transform().Position();
        EXPECT_TRUE(p == Vector3(-4, 0, 0) || p == Vector3(4, 0, 0)) << "not at a spawn point";
    }
    Until(7.9f);
    EXPECT_EQ(Bots().size(), 4u) << "the fifth came before its tick";
    // The ticks continue every 5 s after the first group at 3 s, so the fifth bot is due at 8 s.
    Until(8.2f);
    EXPECT_EQ(Bots().size(), 5u);
    // Further ticks pass at 13, 18, 23 and 28 s, and with five bots counted none of them may add
    // another.
    Until(30);
    EXPECT_EQ(Bots().size(), 5u) << "the spawner went past its minimum";
}

TEST_F(Population, BotsThatGoAreReplacedOnePerTickUntilTheMinimum) {
    Start();
    Until(9);
    std::vector<BotBehaviour*> bots = Bots();
    ASSERT_EQ(bots.size(), 5u);
    eng::Destroy(&bots[0]->gameObject());
    eng::Destroy(&bots[1]->gameObject());
    // Destroying a bot without killing it must lower the count as well: 5 - 2 leaves 3. The ticks
    // at 13 s and 18 s then bring back one bot each.
    Until(9.2f);
    EXPECT_EQ(limit->CurrentBotsCount, 3);
    Until(13.2f);  // the tick at 13 s
    EXPECT_EQ(Bots().size(), 4u) << "only one bot a tick";
    Until(18.2f);
    EXPECT_EQ(Bots().size(), 5u);
    Until(25);
    EXPECT_EQ(Bots().size(), 5u);
}

TEST_F(Population, AFrozenWorldGetsTheFirstGroupButNoTopUps) {
    GlobalFreezer::IsFreezed = true;
    Start();
    Until(3.1f);
    EXPECT_EQ(Bots().size(), 4u);
    // The ticks at 8, 13 and 18 s have gone by without a spawn. After the flag is cleared, the
    // next one at 23 s adds the fifth bot; the missed ones are not made up.
    Until(18.2f);
    EXPECT_EQ(Bots().size(), 4u);
    GlobalFreezer::IsFreezed = false;
    Until(23.2f);
    EXPECT_EQ(Bots().size(), 5u);
}

TEST_F(Population, TheLimiterRetiresTheOldestWhenTheQueueIsFull) {
    // With room for three, the fourth bot of the first group pushes one out on arrival.
    BotLimiter::MaxBotsCount = 3;
    Start();
    Until(3.1f);
    std::vector<BotBehaviour*> bots = Bots();
    ASSERT_EQ(bots.size(), 4u);
    // The retired bot is marked as dead and leaves the queue at once, but its object stays for a
    // moment. That is why four bots are found while the limiter counts three.
    const int dying = static_cast<int>(std::count_if(bots.begin(), bots.end(), [](BotBehaviour* b) { return b->IsDeath; }));
    EXPECT_EQ(dying, 1) << "one bot is taken out per arrival";
    EXPECT_EQ(BotLimiter::Count(), 3);
    // Held as a Ref so that it reads as empty once the object is destroyed; a plain pointer could
    // not be tested after that.
    const eng::Ref<BotBehaviour> oldest = *std::find_if(bots.begin(), bots.end(), [](BotBehaviour* b) { return b->IsDeath; });
    // The lowest Index belongs to the bot that arrived first, which is the one the limiter must
    // pick.
    const auto first = std::min_element(bots.begin(), bots.end(), [](BotBehaviour* a, BotBehaviour* b) { return a->Index.Index < b->Index.Index; });
    EXPECT_EQ(oldest.Get(), *first) << "not the first to arrive";
    Until(3.7f);
    EXPECT_FALSE(oldest.Get()) << "the retired bot is still there";
}

TEST_F(Population, AShockBotEveryFifteenSecondsWhileAtMostFourAreCounted) {
    spawner->ShockPrefab = {tw.FindInScene("Shock")};
    Start();
    Until(17.9f, 0.1f);
    EXPECT_EQ(Count("Shock"), 0);
    Until(18.1f, 0.1f);
    EXPECT_EQ(Count("Shock"), 1);
    // Shock bots come at 18, 33, 48, 63 and 78 s. At 93 s five are already counted, so that tick
    // adds none.
    Until(94, 0.1f);
    EXPECT_EQ(spawner->ShockBotsCount(), 5);
    EXPECT_EQ(Count("Shock"), 5) << "a sixth came while five were counted";
    // Raising the event lowers the count to 4 but removes no object. The tick at 108 s may
    // therefore spawn again, and six shock bots then exist while five are counted.
    ShockBotBase::OnDeleted.Raise();  // a shock bot blew up or was removed
    EXPECT_EQ(spawner->ShockBotsCount(), 4);
    Until(108.1f, 0.1f);
    EXPECT_EQ(Count("Shock"), 6);
    // Ten decreases against a count of five: it must stop at 0, since a negative count would let
    // too many through later.
    for (int i = 0; i < 10; ++i) spawner->DecreaseShockBot();
    EXPECT_EQ(spawner->ShockBotsCount(), 0) << "the count went below zero";
    // Switched off, it no longer hears the removals.
    spawner->SetEnabled(false);
    // A direct call still spawns and counts while the spawner is off. The event raised next must
    // not take that 1 away.
    spawner->SpawnShock();
    ShockBotBase::OnDeleted.Raise();
    EXPECT_EQ(spawner->ShockBotsCount(), 1);
}

TEST_F(Population, AFollowerThatDiesIsReplacedAtOnceAndAPutAwayOneComesBack) {
    eng::GameObject* point = tw.FindInScene("SpiderPoint");
    spawner->SpiderBotPrefab = tw.FindInScene("Spider");
    spawner->_spiderBotSpawnPoint = &point->transform();
    Start();
    // Read right after Start without a step: followers don't wait for the 3 s of the first group.
    eng::GameObject* first = BotAutospawner::SpiderBot.Get();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->transform().Position(), Vector3(0, 0, 9));
    EXPECT_EQ(BotAutospawner::PlagueBot.Get(), nullptr) << "no plague template: no plague follower";
    first->GetComponent<BotHealth>()->Kill();
    eng::GameObject* second = BotAutospawner::SpiderBot.Get();
    ASSERT_TRUE(second);
    EXPECT_NE(second, first);
    // Revives the old follower so that it can die a second time. If the spawner still listened to
    // it, this death would replace the second follower with a third.
    first->GetComponent<BotHealth>()->ResetHP();
    first->GetComponent<BotHealth>()->Kill();
    EXPECT_EQ(BotAutospawner::SpiderBot.Get(), second) << "the old follower's death still spawns";

    // Put away here means deactivated, not destroyed. Switching the spawner off and on must wake
    // this same object and not create a new one.
    second->SetActive(false);
    spawner->SetEnabled(false);
    spawner->SetEnabled(true);
    EXPECT_EQ(BotAutospawner::SpiderBot.Get(), second);
    EXPECT_TRUE(second->ActiveInHierarchy()) << "the put-away follower was not brought back";
}

TEST_F(Population, TheZoneClearsTheBotsInItsBoxAndKeepsTheQueueOrderOfTheRest) {
    spawner->SpiderBotPrefab = tw.FindInScene("Spider");
    // The box is 3 wide around (-4, 1, 0), so it covers x from -5.5 to -2.5. P1 and the follower
    // lie inside it, P2 at x = 4 outside.
    spawner->_spiderBotSpawnPoint = &Object("P1")->transform();  // inside the zone
    Start();
    Until(3.1f);
    std::vector<eng::Ref<BotBehaviour>> before(BotLimiter::Bots().begin(), BotLimiter::Bots().end());
    ASSERT_EQ(before.size(), 4u);
    eng::GameObject* zoneObject = Object("Zone");
    zoneObject->transform().SetPosition({40, 0, 0});  // the box stays where it was when created
    std::vector<eng::Ref<BotBehaviour>> outside;
    // Picks the bots at P2 in queue order; the limiter's queue must match this list exactly after
    // the clean-up.
    for (auto& b : before)
        if (b->transform().Position().x > 0) outside.push_back(b);
    // Both points must have received a bot. With all of them on one side, the clean-up would have
    // nothing to remove or nothing to keep.
    ASSERT_GT(outside.size(), 0u);
    ASSERT_LT(outside.size(), 4u);

    zoneObject->GetComponent<DestroyBotsInStaticZone>()->Destroy();
    tw.Step();
    EXPECT_EQ(std::vector<eng::Ref<BotBehaviour>>(BotLimiter::Bots().begin(), BotLimiter::Bots().end()), outside);
    EXPECT_EQ(Bots().size(), outside.size());
    EXPECT_EQ(limit->CurrentBotsCount, static_cast<int>(outside.size()));
    eng::GameObject* spider = BotAutospawner::SpiderBot.Get();
    ASSERT_TRUE(spider) << "the follower is put away, not destroyed";
    EXPECT_FALSE(spider->ActiveInHierarchy());
}

TEST_F(Population, TheKeeperRefillsToItsTargetAfterDeathsAndCountsOnlyDeaths) {
    eng::GameObject* keeperObject = Object("Keeper");
    keeperObject->SetActive(true);
    auto* keeper = keeperObject->GetComponent<PopulationController>();
    // Three bots appear by other means; two die in one frame.
    eng::GameObject* tmpl = tw.FindInScene("Bot");
    std::vector<eng::GameObject*> made;
    // The keeper counts bots it did not spawn itself, so these three already meet its target.
    for (int i = 0; i < 3; ++i) made.push_back(tw.world().Instantiate(tmpl, Vector3{10, 0, 0}, eng::QuatIdentity()));
    EXPECT_EQ(keeper->PopulationCounter(), 3);
    // Each death takes the counter to 2, and the refill within the same call brings it back to 3.
    made[0]->GetComponent<BotHealth>()->Kill();
    made[1]->GetComponent<BotHealth>()->Kill();
    EXPECT_EQ(keeper->PopulationCounter(), 3) << "each death's refill comes at once";
    tw.StepSeconds(3);
    EXPECT_EQ(keeper->PopulationCounter(), 3) << "the two refills overshot";
    EXPECT_EQ(Count("Bot"), 5);  // two dead bodies wait for their removal beside the three
    // A bot removed without dying is never subtracted: nothing refills it.
    eng::Destroy(made[2]);
    // The counter stays at 3 though one of the counted bots is gone, because only a death lowers
    // it.
    tw.StepSeconds(3);
    EXPECT_EQ(keeper->PopulationCounter(), 3);
}

TEST_F(Population, TheDropLeavesItsBotsTurnedOnThePlayerAndGoesAwayTwoSecondsLater) {
    eng::GameObject* drop = tw.Create("Drop");
    drop->transform().SetPosition({3, 0, 5});
    auto* s = drop->AddComponent<Spawner>();
    s->_buildingPrefabs = {tw.FindInScene("Bot")};
    s->_count = 3;
    // The drop destroys itself later, and the Ref shows that by turning empty.
    const eng::Ref<eng::GameObject> dropRef = drop;
    // All three bots appear within this call, at the drop's own position.
    s->Activate();
    std::vector<BotBehaviour*> bots = Bots();
    ASSERT_EQ(bots.size(), 3u);
    for (BotBehaviour* b : bots) {
        EXPECT_EQ(b->transform().Position(), Vector3(3, 0, 5));
        EXPECT_TRUE(b->GetComponent<AgroToPlayer>());
    }
    // The removal is due after 2 s, so the drop must still exist at 1.9 s and be gone at 2.1 s,
    // while its bots remain.
    tw.StepSeconds(1.9f);
    EXPECT_TRUE(dropRef.Get());
    tw.StepSeconds(0.2f);
    EXPECT_FALSE(dropRef.Get()) << "the used payload stayed";
    EXPECT_EQ(Bots().size(), 3u);

    // A payload with nothing to drop still goes away cleanly.
    eng::GameObject* empty = tw.Create("Empty");
    const eng::Ref<eng::GameObject> emptyRef = empty;
    empty->AddComponent<Spawner>()->Activate();
    tw.StepSeconds(2.1f);
    EXPECT_FALSE(emptyRef.Get());
}

}  // namespace
