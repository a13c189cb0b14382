/*
 * Checks how a bot reacts to damage: a hit swaps the materials of body and head for a shared one
 * and later restores their own, a killing hit skips the flash, and each death is announced once.
 * The fixture joins the static spawn and destroy events before it loads the scene, so that the
 * bot's own spawn is counted. A separate test covers the push on ragdoll parts.
 */
#include <gtest/gtest.h>

#include "engine/render/Renderer.h"
#include "game/bots/BotHealth.h"
#include "game/bots/BotRagdollPart.h"
#include "tests/support/TestWorld.h"

namespace {

struct BotHealthFlash : ::testing::Test {
    testing_support::TestWorld tw;
    BotHealth* health = nullptr;
    eng::Renderer* body = nullptr;
    eng::Renderer* head = nullptr;
    int spawned = 0, destroyed = 0;

    void SetUp() override {
        BotHealth::OnBotSpawned.Add(this, [this] { ++spawned; });
        BotHealth::OnBotDestroyed.Add(this, [this] { ++destroyed; });
        tw.LoadSceneText(R"({"objects":[{"id":"bot","name":"Bot","components":[
            {"type":"MeshRenderer","mesh":"box","color":[0.2,0.3,0.6,1]},
            {"type":"BotHealth","HP":100,"_renderer":{"ref":"bot","component":"MeshRenderer"},
             "_renderers":[{"ref":"head","component":"MeshRenderer"}]}],
            "children":[{"id":"head","name":"Head","components":[{"type":"MeshRenderer","mesh":"sphere"}]}]}]})");
        health = tw.FindInScene("Bot")->GetComponent<BotHealth>();
        body = tw.FindInScene("Bot")->GetComponent<eng::Renderer>();
        head = tw.FindInScene("Head")->GetComponent<eng::Renderer>();
    }
    void TearDown() override {
        // The events are static and the handlers capture this fixture, so they must go before it
        // does.
        BotHealth::OnBotSpawned.Remove(this);
        BotHealth::OnBotDestroyed.Remove(this);
    }
};

TEST_F(BotHealthFlash, AHitFlashesEveryRendererAndTheirOwnMaterialsComeBack) {
    EXPECT_EQ(spawned, 1);
    auto bodyOwn = body->SharedMaterial();
    auto headOwn = head->SharedMaterial();
    health->ApplyDamage(10);
    EXPECT_NE(body->SharedMaterial(), bodyOwn);
    EXPECT_EQ(head->SharedMaterial(), body->SharedMaterial());
    // The flash still holds after 0.1 s and is over by 0.2 s.
    tw.StepSeconds(0.1f);
    EXPECT_NE(body->SharedMaterial(), bodyOwn);
    tw.StepSeconds(0.1f);
    EXPECT_EQ(body->SharedMaterial(), bodyOwn);
    EXPECT_EQ(head->SharedMaterial(), headOwn);
}

TEST_F(BotHealthFlash, AKillingHitShowsNoFlashAndTheDeathIsAnnouncedOnce) {
    auto bodyOwn = body->SharedMaterial();
    health->ApplyDamage(150);
    EXPECT_EQ(body->SharedMaterial(), bodyOwn);
    EXPECT_EQ(destroyed, 1);
    health->ApplyDamage(10);
    health->Kill();
    EXPECT_EQ(body->SharedMaterial(), bodyOwn);
    EXPECT_EQ(destroyed, 1);
    // Refilling the health starts a new life, so the next kill is announced again.
    health->ResetHP();
    health->Kill();
    EXPECT_EQ(destroyed, 2);  // once per death
}

TEST(BotKnock, ThePushGrowsWithTheStrikingSpeedAndStopsAtEight) {
    struct Case { float speed, push; };
    // The push rises by 2 per unit of speed, from 4 to 8, and then stays there: a speed of 10
    // gives 8, not 22.
    for (Case c : {Case{1, 4}, Case{2, 6}, Case{3, 8}, Case{10, 8}})
        EXPECT_FLOAT_EQ(BotRagdollPart::KnockForce(c.speed), c.push) << c.speed;
}

}  // namespace
