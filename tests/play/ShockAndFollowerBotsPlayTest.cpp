// The east yard's bots as a player meets them: the shock bots stand harmless until hurt, a hurt
// kamikaze hunts the player down and its blast takes the hit points its falloff says; the two
// friendly followers walk up to the player and keep within 7 m while the player walks.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Rigidbody.h"
#include "game/bots/BotBehaviour.h"
#include "game/bots/BotHealth.h"
#include "game/bots/BotStates.h"
#include "game/player/WeaponController.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Graphic.h"
#include "game/bots/FollowerBotBehaviour.h"
#include "game/bots/MineralBot.h"
#include "game/bots/PlagueBotBehaviour.h"
#include "game/bots/ShockBotBehaviour.h"
#include "game/bots/ShockBotExplosion.h"
#include "game/bots/ShockBotMachinegun.h"
#include "game/bots/SpiderBotBehaviour.h"
#include "game/core/damage/StaticExploder.h"
#include "tests/play/PlaySession.h"

using eng::Vector3;
using eng::input::Key;

namespace {

// Both heights are set to 0, so a difference in pivot height never counts towards the metre limits
// below. For example (3, 5, 4) and the origin are 5 apart here, not about 7.07.
float Flat(Vector3 a, Vector3 b) { return eng::Distance(Vector3{a.x, 0, a.z}, Vector3{b.x, 0, b.z}); }

// Edits the scene's JSON before it is loaded, by rebuilding the yard's child list without the
// entries whose name starts with "Shock". `find` gives 0 only for a match at the very start, so a
// name with "Shock" further in, or no name at all, is kept.
void DropShockBots(eng::Json& scene) {
    for (eng::Json& o : scene["objects"])
        if (o.value("id", "") == "eastYard") {
            eng::Json kept = eng::Json::array();
            for (eng::Json& c : o["children"])
                if (c.value("name", "").find("Shock") != 0) kept.push_back(c);
            o["children"] = kept;
        }
}

// The complement of DropShockBots: only children whose name starts with "Shock" stay, so
// everything else under the yard goes too, not just the followers.
void DropFollowers(eng::Json& scene) {
    for (eng::Json& o : scene["objects"])
        if (o.value("id", "") == "eastYard") {
            eng::Json kept = eng::Json::array();
            for (eng::Json& c : o["children"])
                if (c.value("name", "").find("Shock") == 0) kept.push_back(c);
            o["children"] = kept;
        }
}

TEST(PlayShockBots, TheyStandHarmlessUntilHurt) {
    play::PlaySession s;
    std::vector<ShockBotBase*> shock;
    s.world().world().FindObjectsOfType(shock);
    ASSERT_EQ(shock.size(), 2u);
    // The player walks past both of them.
    s.Seconds(20);
    EXPECT_EQ(s.Hp(), 100);
    // The pointers gathered at the start could refer to destroyed bots after 20 s, so the list is
    // emptied and searched again before any of them is dereferenced.
    shock.clear();
    s.world().world().FindObjectsOfType(shock);
    EXPECT_EQ(shock.size(), 2u);
    for (ShockBotBase* b : shock) EXPECT_TRUE(b->IsActive);
}

TEST(PlayShockBots, AKamikazeHurtByThePlayerHuntsItAndItsBlastTakesTheFalloffDamage) {
    play::PlaySession s([](eng::Json& scene) {
        DropFollowers(scene);
        play::PlacePlayer(scene, {18, 0, 14});
    });
    // With two shock bots in the yard, the one wanted is picked by its object name. Both
    // components are read here, while the bot surely exists; radius and damage are copied out
    // because the bot destroys itself later.
    auto* kamikaze = s.world().FindInScene("ShockBot")->GetComponent<ShockBotBehaviour>();
    const ShockBotExplosion* blast = kamikaze->GetComponent<ShockBotExplosion>();
    const float radius = blast->Radius();
    const int damage = blast->Damage();
    // The player's shot.
    Health* botHealth = kamikaze->GetComponent<Health>();
    // The source is set before the damage, so the hit already counts as the player's when the
    // damage is handled. No frame runs before the state check, so the switch to FindTarget has to
    // happen inside these two calls.
    botHealth->SetDamageSource(DamageSource::Player, s.Position());
    botHealth->ApplyDamage(10);
    ASSERT_EQ(kamikaze->CurrentState, ShockBotBehaviour::ShockStates::FindTarget);

    // The player's bodies as the blast goes off, and the damage each would be dealt.
    std::vector<int> possible;
    int hpBefore = s.Hp();
    // -1 means "not yet" for both the hit points at the blast and the fuse distance; neither can
    // be negative once measured.
    int hpAtBlast = -1;
    float fuseDistance = -1;
    // The bot is deleted while the test is still polling it, so the poll goes through a Ref that
    // can be tested, not the raw pointer. The starting position is copied for the same reason.
    eng::Ref<ShockBotBehaviour> bot = kamikaze;
    const Vector3 blastBefore = kamikaze->transform().Position();
    // OnDeleted is shared by all shock bots, and the handler captures locals by reference; the
    // address of `possible` is the key for removing it again. The hit points are read inside the
    // event, so the test counts on the blast's damage having been dealt by then.
    ShockBotBase::OnDeleted.Add(&possible, [&] {
        hpAtBlast = s.Hp();
        std::vector<eng::Rigidbody*> bodies;
        s.mover->GetComponentInParent<Health>()->GetComponentsInChildren(bodies);
        const Vector3 at = bot->transform().Position();
        // The player has several bodies at different distances from the blast, and the test does
        // not fix which one takes the damage. Each body within the radius therefore adds one
        // candidate, and the loss must equal one of them.
        for (eng::Rigidbody* b : bodies)
            if (eng::Distance(at, b->transform().Position()) <= radius)
                possible.push_back(StaticExploder::FalloffDamage(static_cast<float>(damage),
                                                                 eng::Distance(at, b->transform().Position()), radius));
    });
    const bool detonated = s.Until(
        [&] {
            // The `< 0` test keeps only the first distance seen with the fuse lit; later polls,
            // when the gap may have changed, do not overwrite it.
            if (bot && bot->InExplosion() && fuseDistance < 0)
                fuseDistance = Flat(bot->transform().Position(), s.Position());
            // Refreshed on every poll until the blast, so the difference taken afterwards holds
            // only what was lost since the last poll before it.
            if (hpAtBlast < 0) hpBefore = s.Hp();
            return hpAtBlast >= 0;
        },
        15);
    // Removed before the first ASSERT that can leave the test, because the shared event would
    // otherwise keep a handler pointing at dead locals.
    ShockBotBase::OnDeleted.Remove(&possible);
    ASSERT_TRUE(detonated) << "the kamikaze never went off";
    EXPECT_GT(Flat(blastBefore, s.Position()), 5) << "it ran to the player first";
    // If the fuse was never seen burning, the distance is still -1, which would pass the upper
    // limit below; this check rules that out.
    EXPECT_GE(fuseDistance, 0);
    EXPECT_LE(fuseDistance, 2.5f + 0.5f) << "the fuse lights at 2.5 m from the player's centre";
    ASSERT_FALSE(possible.empty()) << "the player stood out of the blast";
    const int lost = hpBefore - hpAtBlast;
    EXPECT_NE(std::find(possible.begin(), possible.end(), lost), possible.end()) << "lost " << lost;
    EXPECT_GE(lost, damage / 2);
    s.Frames(2);
    EXPECT_EQ(s.world().FindInScene("ShockBot"), nullptr) << "the kamikaze is gone";
}

TEST(PlayFollowers, TheFriendsWalkUpToThePlayerAndKeepWithinSevenMetresWhileItWalks) {
    play::PlaySession s([](eng::Json& scene) { play::PlacePlayer(scene, {21, 0, -8}); });
    std::vector<FollowerBotBehaviour*> followers;
    s.world().world().FindObjectsOfType(followers);
    ASSERT_EQ(followers.size(), 2u);
    for (auto* f : followers) EXPECT_TRUE(f->IsBefriended);
    // Takes the larger of the two gaps, so one limit covers both followers. It gives 0 for an
    // empty list, which would pass every upper limit, hence the ASSERT on the count above.
    auto farthest = [&] {
        float d = 0;
        for (auto* f : followers) d = std::max(d, Flat(f->transform().Position(), s.Position()));
        return d;
    };
    EXPECT_GT(farthest(), 15);
    // The lambda is called on the spot to build the message, and runs only when the wait has
    // failed. It lists each follower's position and state.
    ASSERT_TRUE(s.Until([&] { return farthest() <= 7.2f; }, 8)) << "they never came up" << [&] {
        std::string w;
        for (auto* f : followers) w += f->gameObject().Name() + " " + std::to_string(f->transform().Position().x) + "," + std::to_string(f->transform().Position().z) + " state " + std::to_string(static_cast<int>(f->CurrentState)) + "; ";
        return w + " player " + std::to_string(s.Position().x) + "," + std::to_string(s.Position().z);
    }();
    const Vector3 start = s.Position();
    float worst = 0;
    s.Hold(Key::W);
    // The callback samples the gap throughout the walk, so `worst` is the largest one and not just
    // the last. Moving followers are allowed 9 m; after 3 s of standing the gap must be back
    // within 7.3 m.
    s.Seconds(4, [&] { worst = std::max(worst, farthest()); });
    s.Release(Key::W);
    EXPECT_GT(Flat(s.Position(), start), 8) << "the player walked";
    EXPECT_LT(worst, 9) << "they keep up";
    s.Seconds(3);
    EXPECT_LE(farthest(), 7.3f);
    for (auto* f : followers) {
        EXPECT_GT(Flat(f->transform().Position(), s.Position()), 1.0f) << "they stop short of the player";
        EXPECT_EQ(f->CurrentState, FollowerStates::FollowPlayer);
    }
    EXPECT_EQ(s.Hp(), 100);
}

TEST(PlayFollowers, TheFriendsTurnOnWhatThePlayerShootsButNotOnWhatTheToolGunTouches) {
    play::PlaySession s([](eng::Json& j) {
        DropShockBots(j);
        play::PlacePlayer(j, {-12, 0, 3});
        for (eng::Json& o : j["objects"]) {
            if (o.value("id", "") == "range") o["children"] = eng::Json::array();  // no crates in the way
            // Same x as the player and z 10 against 3, so the bot stands 7 m away along z, with
            // the crates between them removed by the line above.
            if (o.value("id", "") == "bots") o["children"][0]["position"] = eng::Json::array({-12, 0, 10});
        }
    });
    std::vector<FollowerBotBehaviour*> followers;
    s.world().world().FindObjectsOfType(followers);
    ASSERT_EQ(followers.size(), 2u);
    auto* bot = s.world().FindInScene("HumanoidBot")->GetComponent<BotBehaviour>();
    bot->GetComponent<BotStates>()->Stop(States::Idle);
    BotHealth* botHealth = bot->GetComponent<BotHealth>();
    ASSERT_TRUE(s.Until(
        [&] {
            for (auto* f : followers)
                if (Flat(f->transform().Position(), s.Position()) > 7.2f) return false;
            return true;
        },
        10))
        << "the friends never came up";
    // A hit reported while the tool gun is in hand gives them nothing to shoot.
    botHealth->SetDamageSource(DamageSource::Player, s.Position());
    // Only the source was reported, without damage, and the player still holds the weapon it
    // started with; the rifle is created just below.
    for (auto* f : followers) EXPECT_EQ(f->FriendlyShootTarget(), nullptr);
    // The rifle's hits do.
    auto* slot = s.world().FindInScene("Player")->GetComponent<WeaponController>();
    slot->CreateAndChangeWeapon(s.world().world().LoadTemplate("templates/Rifle.json"), false);
    s.Frames(2);
    s.DragCamera({0, 24});  // the view on the bot's legs
    s.Hold(Key::LeftCtrl);
    // Waiting on the first follower is enough, since the loop after it requires both to have the
    // same target: the centre of the bot that was hit.
    ASSERT_TRUE(s.Until([&] { return followers[0]->FriendlyShootTarget() != nullptr; }, 2)) << "the rifle never hit the bot";
    s.Release(Key::LeftCtrl);
    for (auto* f : followers) EXPECT_EQ(f->FriendlyShootTarget(), botHealth->Center.Get());
    // The dead bot may be destroyed before the next poll, so the Ref is tested first and an empty
    // one counts as dead.
    eng::Ref<BotHealth> target = botHealth;
    ASSERT_TRUE(s.Until([&] { return !target || target->IsDead; }, 15)) << "the friends never brought the bot down";
    s.Frames(2);
    for (auto* f : followers) {
        EXPECT_EQ(f->FriendlyShootTarget(), nullptr);
        EXPECT_EQ(f->CurrentState, FollowerStates::FollowPlayer);
    }
}

TEST(PlayFollowers, TheFriendPanelShowsEachFriendsHealthAndSaysWhenItLeaves) {
    play::PlaySession s;
    eng::GameObject* plaguePanel = s.world().FindInScene("PlagueFriend");
    eng::GameObject* spiderPanel = s.world().FindInScene("SpiderFriend");
    ASSERT_TRUE(plaguePanel && spiderPanel);
    EXPECT_TRUE(plaguePanel->ActiveInHierarchy());
    EXPECT_TRUE(spiderPanel->ActiveInHierarchy());
    auto* spider = s.world().FindInScene("SpiderBot")->GetComponent<SpiderBotBehaviour>();
    auto* bar = spiderPanel->transform().Find("Bar")->gameObject().GetComponent<eng::ui::RectTransform>();
    const float full = bar->sizeDelta().x;
    // A quarter of the total is taken: from 100 hit points 25 go, 75 remain and the bar shrinks to
    // 0.75 of its width. The tolerance absorbs the integer division's remainder. No frame runs in
    // between, so the bar must follow the damage call directly.
    spider->BotHealth->ApplyDamage(spider->BotHealth->TotalHP / 4);
    EXPECT_NEAR(bar->sizeDelta().x, full * 0.75f, 0.5f) << "the bar follows the friend's health";
    // Compares whole strings, so a text that merely contains the message does not count.
    auto shown = [&](const std::string& text) {
        std::vector<eng::ui::Text*> texts;
        s.world().world().FindObjectsOfType(texts);
        for (auto* t : texts)
            if (t->text == text) return true;
        return false;
    };
    auto* plague = s.world().FindInScene("PlagueBot")->GetComponent<PlagueBotBehaviour>();
    plague->ResetFriendly();
    s.Frames(2);
    EXPECT_FALSE(plague->IsBefriended);
    EXPECT_FALSE(plaguePanel->ActiveInHierarchy());
    EXPECT_TRUE(spiderPanel->ActiveInHierarchy());
    // The two waits straddle the 700 ms delay: about 0.6 s after the reset the message must still
    // be absent, and about 0.8 s after it must be there.
    s.Seconds(0.6f);
    EXPECT_FALSE(shown("The plague follower has left you."));
    s.Seconds(0.2f);
    EXPECT_TRUE(shown("The plague follower has left you.")) << "700 ms after the friendship ends";
}

TEST(PlayMineralCreature, AKamikazePushedIntoItsMouthIsEatenAndACrystalComesOut) {
    play::PlaySession s;
    auto* creature = s.world().FindInScene("MineralBot")->GetComponent<MineralBot>();
    eng::Ref<ShockBotBase> kamikaze = s.world().FindInScene("ShockBot")->GetComponent<ShockBotBase>();
    // Only active objects are counted, so an inactive MineralResource in the scene does not pass
    // for a crystal that came out.
    auto crystals = [&] {
        int n = 0;
        s.world().world().ForEachObject([&](const eng::GameObject& o) { n += o.Name() == "MineralResource" && o.ActiveInHierarchy(); });
        return n;
    };
    s.Seconds(2);
    EXPECT_TRUE(creature->StateMachine.IsInState<MineralBot::Idle>()) << "nothing lures it on its own";
    // Shoved in front of its jaw, as a grab gun would carry it there.
    const Vector3 mouth = creature->transform().Position() + creature->transform().Forward() * 2.2f;
    kamikaze->GetComponent<eng::NavMeshAgent>()->Warp(mouth);
    s.Frames(2);
    // Checks where the warp really put the bot, so a bad landing shows up here and not as a
    // swallow that never happens.
    ASSERT_LT(Flat(kamikaze->transform().Position(), mouth), 0.3f) << "not in front of the jaw";
    // Being swallowed can end in a destroyed object, so the Ref is tested before IsDeath is called
    // on it.
    ASSERT_TRUE(s.Until([&] { return !kamikaze || kamikaze->IsDeath(); }, 6)) << "it was never swallowed";
    EXPECT_EQ(s.Hp(), 100);
    ASSERT_TRUE(s.Until([&] { return crystals() == 1; }, 8)) << "no crystal came out";
    s.Seconds(3);
    EXPECT_EQ(s.world().FindInScene("ShockBot"), nullptr) << "the eaten bot is gone, without a blast";
    EXPECT_TRUE(creature->StateMachine.IsInState<MineralBot::Idle>());
}

}  // namespace
