// Syringes in the game scene, used as a player would: a health card at level 2 on the player, a
// shrinking dose on the player and on a bot (their ragdolls still hold together when knocked
// down), and darts from the syringe gun fired at a bot standing in front of the player.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "engine/core/Json.h"
#include "engine/core/Prefs.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Button.h"
#include "game/arsenal/CharacterSyringeApplier.h"
#include "game/arsenal/SelectSyringe.h"
#include "game/arsenal/SyringeManager.h"
#include "game/arsenal/SyringeProjectile.h"
#include "game/bots/BotBehaviour.h"
#include "game/bots/BotHealth.h"
#include "game/bots/BotMovement.h"
#include "game/bots/BotRagdoll.h"
#include "game/bots/BotSyringeApplier.h"
#include "game/bots/RagdollPart.h"
#include "game/player/WeaponController.h"
#include "game/progression/Inventory.h"
#include "tests/play/PlaySession.h"

using eng::Vector3;
using eng::input::Key;

namespace {

using T = SyringeType;

// Stock saved before the game starts, so the player's stock loads it.
play::SceneEdit WithStock(int health, int size) {
    return [=](eng::Json&) {
        eng::Prefs::SetInt("HealthBoost", health);
        eng::Prefs::SetInt("Increasing", size);
    };
}

SelectSyringe* Card(play::PlaySession& s, const char* kind) {
    eng::GameObject* o = s.world().FindInScene(std::string(kind) + "Card");
    return o ? o->GetComponent<SelectSyringe>() : nullptr;
}

// Lengths across two joints, hips to thigh and thigh to shin: what a torn ragdoll would change.
struct Span {
    float hip, knee;
};
Span PlayerSpan(play::PlaySession& s) {
    const auto& m = s.puppet->Muscles();
    const Vector3 thigh = m[7].body->Position();
    return {eng::Distance(m[0].body->Position(), thigh), eng::Distance(thigh, m[8].body->Position())};
}
Span BotSpan(BotRagdoll& r) {
    auto find = [&](const char* name) -> Vector3 {
        for (auto& p : r.RagdollParts())
            if (p && p->gameObject().Name() == name) return p->transform().Position();
        ADD_FAILURE() << "no limb " << name;
        return {};
    };
    const Vector3 thigh = find("LeftUpperLeg");
    return {eng::Distance(find("Hips"), thigh), eng::Distance(thigh, find("LeftLowerLeg"))};
}

TEST(PlaySyringes, AHealthCardAtLevelTwoDoublesTheTotalForTenMinutes) {
    play::PlaySession s(WithStock(3, 0));
    s.Frames(10);
    SelectSyringe* card = Card(s, "HealthBoost");
    ASSERT_TRUE(card);
    card->Boost();  // level 2
    card->SelectToSelf();
    EXPECT_EQ(s.health->TotalHP, 200);
    EXPECT_EQ(s.Hp(), 200);
    EXPECT_EQ(SyringeManager::Instance->GetSyringeCount(T::HealthBoost), 1);
    s.Frames(1);  // saved at the end of the frame
    EXPECT_EQ(eng::Prefs::GetInt("HealthBoost", -1), 1);
    card->SelectToSelf();  // 1 dose left, level 2 costs 2: nothing
    EXPECT_EQ(SyringeManager::Instance->GetSyringeCount(T::HealthBoost), 1);
    // Ten minutes of game time on a fast clock, without the walking boss, who would be out for
    // most of them and strike the idle player.
    if (eng::GameObject* boss = s.world().FindInScene("BossActivator")) boss->SetActive(false);
    s.world().StepSeconds(598, 0.25f);
    EXPECT_EQ(s.health->TotalHP, 200);
    s.world().StepSeconds(4, 0.25f);
    EXPECT_EQ(s.health->TotalHP, 100);
    EXPECT_EQ(s.Hp(), 100);
    EXPECT_FALSE(s.Dead());
}

TEST(PlaySyringes, AShrinkingDoseScalesThePlayerWhoseRagdollStillHoldsTogetherWhenKnockedDown) {
    play::PlaySession s(WithStock(0, 2));
    s.Frames(30);
    const Span before = PlayerSpan(s);
    SelectSyringe* card = Card(s, "Increasing");
    ASSERT_TRUE(card);
    card->Boost();  // shrink
    card->SelectToSelf();
    EXPECT_NEAR(s.mover->transform().LocalScale().y, 0.85f, 1e-5f);
    s.Seconds(1);
    const Span small = PlayerSpan(s);
    EXPECT_NEAR(small.hip / before.hip, 0.85f, 0.03f);
    EXPECT_NEAR(small.knee / before.knee, 0.85f, 0.03f);
    // Knocked down by a heavy box: the limbs stay at the small body's lengths.
    eng::GameObject* box = s.world().Create("Dropped Box");
    box->transform().SetPosition(s.puppet->Muscles()[2].body->Position() + Vector3{0, 2.5f, 0});
    box->transform().SetLocalScale({0.6f, 0.6f, 0.6f});
    box->AddComponent<eng::BoxCollider>();
    box->AddComponent<eng::Rigidbody>()->SetMass(60);
    ASSERT_TRUE(s.Until([&] { return s.Down(); }, 3)) << "the box did not knock the player down";
    s.Seconds(1);
    const Span down = PlayerSpan(s);
    EXPECT_NEAR(down.hip / before.hip, 0.85f, 0.03f);
    EXPECT_NEAR(down.knee / before.knee, 0.85f, 0.03f);
    EXPECT_TRUE(s.Until([&] { return !s.Down(); }, 10)) << "never got up";
}

// The bot nearest a point.
eng::GameObject* BotNear(play::PlaySession& s, Vector3 at) {
    std::vector<BotBehaviour*> bots;
    s.world().world().FindObjectsOfType(bots);
    eng::GameObject* best = nullptr;
    for (BotBehaviour* b : bots)
        if (!best || eng::Distance(b->transform().Position(), at) < eng::Distance(best->transform().Position(), at))
            best = &b->gameObject();
    return best;
}

// A bot 4 m ahead of the player, facing it.
void BotAhead(eng::Json& scene) {
    for (eng::Json& group : scene["objects"])
        if (group.value("id", "") == "bots") {
            eng::Json& bot = group["children"][0];
            bot["position"] = eng::Json::array({0, 0, 4});
            bot["rotation"] = eng::Json::array({0, 180, 0});
        }
}

TEST(PlaySyringes, AShrinkingDoseOnABotKeepsItsRagdollWhole) {
    play::PlaySession s([](eng::Json& j) {
        BotAhead(j);
        play::WithoutEastYard(j);  // no follower walks into the fallen bot
    });
    s.Frames(30);
    eng::GameObject* botObj = BotNear(s, {0, 0, 4});
    ASSERT_TRUE(botObj);
    auto* ragdoll = botObj->GetComponent<BotRagdoll>();
    const Span before = BotSpan(*ragdoll);
    SyringeManager::Instance->ChangeSyringeLevel(T::Increasing);  // shrink
    botObj->GetComponent<BotSyringeApplier>()->ApplyProcess(T::Increasing, -1, nullptr);
    EXPECT_NEAR(botObj->transform().LocalScale().y, 0.85f, 1e-5f);
    s.Frames(5);
    botObj->GetComponent<BotBehaviour>()->DeactivateWithRagdollTime(5);
    s.Seconds(2);
    const Span down = BotSpan(*ragdoll);
    EXPECT_NEAR(down.hip / before.hip, 0.85f, 0.03f);
    EXPECT_NEAR(down.knee / before.knee, 0.85f, 0.03f);
}

TEST(PlaySyringes, DartsFromTheSyringeGunStickInABotAndRaiseItsHealth) {
    play::PlaySession s([](eng::Json& j) {
        BotAhead(j);
        eng::Prefs::SetInt("HealthBoost", 4);
    });
    s.Frames(10);
    SelectSyringe* card = Card(s, "HealthBoost");
    ASSERT_TRUE(card);
    card->SelectAsAGun();
    auto* slot = s.world().FindInScene("Player")->GetComponent<WeaponController>();
    ASSERT_TRUE(slot->Weapon);
    EXPECT_EQ(slot->Weapon->InventoryName, "SyringeGun");
    eng::GameObject* botObj = BotNear(s, {0, 0, 4});
    auto* botHealth = botObj->GetComponent<BotHealth>();
    ASSERT_EQ(botHealth->TotalHP, 100);
    // The shot goes where the player aims: stand the bot on that line, 5 m out.
    s.DragCamera({0, 40});
    s.Hold(Key::LeftShift);
    s.Frames(30);
    s.Release(Key::LeftShift);
    const Vector3 muzzle = slot->Weapon->AimPosition();
    const Vector3 ahead = muzzle + slot->Weapon->AimForward() * 5.0f;
    botObj->transform().SetPosition({ahead.x, botObj->transform().Position().y, ahead.z});
    // Held on the line of fire: its wander picks depend on every draw of the shared random
    // numbers, so anything new in the scene could send it off before the darts arrive.
    botObj->GetComponent<BotMovement>()->Agent()->Stop();
    s.Frames(2);
    s.Hold(Key::LeftCtrl);
    const bool hit = s.Until([&] { return botHealth->TotalHP != 100; }, 3);
    s.Release(Key::LeftCtrl);
    ASSERT_TRUE(hit) << "no dart reached the bot";
    EXPECT_EQ(botHealth->TotalHP, 150);
    EXPECT_EQ(botHealth->HP, 150);
    EXPECT_LT(SyringeManager::Instance->GetSyringeCount(T::HealthBoost), 4);
    std::vector<SyringeProjectile*> darts;
    s.world().world().FindObjectsOfType(darts);
    int stuck = 0;
    for (auto* d : darts) stuck += d->IsStuck();
    EXPECT_GE(stuck, 1);
    // The bot dies and goes: its darts fall off and go back to the pool; nothing dangles.
    botHealth->Kill();
    s.Seconds(12);
    std::vector<BotHealth*> alive;
    s.world().world().FindObjectsOfType(alive);
    for (BotHealth* h : alive) EXPECT_NE(h, botHealth) << "the dead bot is still there";
    darts.clear();
    s.world().world().FindObjectsOfType(darts);
    for (auto* d : darts) EXPECT_FALSE(d->IsStuck());
}

// The real game: accept the first-play popup, click the ad button (its reward id names the health
// kind); the saved stock holds 5 doses afterwards.
TEST(PlaySyringes, ARewardedAdAddsFiveSavedDoses) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("play-syringe-ad-" + std::to_string(std::random_device{}()));
    fs::create_directories(dir / "data");
    std::ofstream(dir / "input.json") << R"([
        {"t": 3.6, "mouse": [640, 235]}, {"t": 3.7, "mouseButton": "left", "down": true},
        {"t": 3.8, "mouseButton": "left", "down": false},
        {"t": 5.0, "mouse": [1130, 660]}, {"t": 5.1, "mouseButton": "left", "down": true},
        {"t": 5.2, "mouseButton": "left", "down": false}])";
    const std::string cmd = std::string("\"") + GAME_BINARY + "\" --headless --seconds 12 --input-script \"" +
                            (dir / "input.json").string() + "\" --data-dir \"" + (dir / "data").string() + "\" > \"" +
                            (dir / "out.txt").string() + "\" 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << "the game failed; its output is in " << (dir / "out.txt");
    std::ifstream in(dir / "data" / "prefs.json");
    const eng::Json prefs = eng::Json::parse(in);
    ASSERT_TRUE(prefs.contains("HealthBoost")) << prefs.dump();
    EXPECT_EQ(prefs["HealthBoost"]["int"].get<int>(), 5);
    std::ifstream o(dir / "out.txt");
    const std::string out((std::istreambuf_iterator<char>(o)), std::istreambuf_iterator<char>());
    EXPECT_NE(out.find("AddRewardedSyringe HealthBoost"), std::string::npos);
    std::error_code ec;
    fs::remove_all(dir, ec);
}

}  // namespace
