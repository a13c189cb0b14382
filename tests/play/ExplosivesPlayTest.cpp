// The game scene's explosives corner, played: a rocket into the barrel cluster, crates at known
// distances from a blast, a grenade thrown into a frozen world, the mine, and a picture of a blast.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Devices.h"
#include "engine/physics/Collider.h"
#include "engine/pool/ObjectPool.h"
#include "engine/render/Png.h"
#include "engine/render/RenderModule.h"
#include "engine/render/gl/Offscreen.h"
#include "game/core/damage/ExplosionCaster.h"
#include "game/arsenal/DefaultDirectionalRocket.h"
#include "game/arsenal/PhysicalProjectile.h"
#include "game/bots/BotBehaviour.h"
#include "game/core/GlobalFreezer.h"
#include "game/core/damage/Explosible.h"
#include "game/core/damage/MineTrigger.h"
#include "game/core/damage/Placeable.h"
#include "game/core/damage/StaticExploder.h"
#include "tests/play/PlaySession.h"

using eng::Vector3;

namespace {

eng::Json V(Vector3 v) { return eng::Json::array({v.x, v.y, v.z}); }

// Depth-first search through the nested "children" arrays. The result points into the scene JSON
// itself, so an edit through it changes the scene, and it stays usable only until the array
// holding it grows or shrinks. A missing id gives nullptr.
eng::Json* Find(eng::Json& objects, const std::string& id) {
    for (eng::Json& o : objects) {
        if (o.value("id", "") == id) return &o;
        if (o.contains("children"))
            if (eng::Json* c = Find(o["children"], id)) return c;
    }
    return nullptr;
}

// The barrels of the cluster, in scene order.
std::vector<Explosible*> Cluster(play::PlaySession& s) {
    std::vector<Explosible*> out;
    eng::Transform& root = s.world().FindInScene("Explosives")->transform();
    for (int i = 0; i < root.ChildCount(); ++i) {
        eng::GameObject& o = root.GetChild(i)->gameObject();
        // Only direct children of "Explosives" are looked at, and the x limit keeps out barrels
        // that stand elsewhere in the corner. Child order is kept, so index 0 is the barrel the
        // rocket is aimed at.
        if (o.Name() == "Barrel" && o.transform().Position().x < -20) out.push_back(o.GetComponent<Explosible>());
    }
    return out;
}

// A rocket from the launcher's template, fired from 3 m in front of the first barrel into it.
eng::GameObject* FireRocketAtFirstBarrel(play::PlaySession& s, eng::GameObject*& rocketTemplate) {
    // The template goes back to the caller because the pool counts its free objects per template.
    // Launched at 25 along +z, the rocket needs about 3 / 25 = 0.12 s to cover the 3 m.
    rocketTemplate = s.world().world().LoadTemplate("templates/Rocket.json");
    eng::GameObject* rocket = eng::ObjectPool::Take(rocketTemplate, {-24, 0.5f, 11}, eng::QuatIdentity());
    rocket->GetComponent<DefaultDirectionalRocket>()->Launch({0, 0, 1}, 25);
    return rocket;
}

TEST(PlayExplosives, OneRocketSetsOffEachBarrelOfTheClusterOnceInOneFrame) {
    play::PlaySession s;
    // Handles: the barrels are freed after their blasts.
    std::vector<eng::Ref<Explosible>> barrels;
    for (Explosible* b : Cluster(s)) barrels.emplace_back(b);
    // The checks below index barrels 0 to 2, so a smaller cluster has to end the test here.
    ASSERT_GE(barrels.size(), 3u);
    std::vector<uint64_t> frameOf(barrels.size(), 0);
    std::vector<int> deaths(barrels.size(), 0);
    for (size_t i = 0; i < barrels.size(); ++i)
        barrels[i]->_health->OnDeath.Add(&s, [&deaths, i] { ++deaths[i]; });
    eng::GameObject* rocketTemplate = nullptr;
    FireRocketAtFirstBarrel(s, rocketTemplate);
    // Each barrel's first exploded frame is noted, with 0 meaning "not yet". Waiting stops in the
    // frame where barrel 0 is seen exploded, after all the barrels have been scanned, so one that
    // would go off a frame later keeps its 0 and fails the comparison below.
    s.Until(
        [&] {
            for (size_t i = 0; i < barrels.size(); ++i)
                if (barrels[i] && barrels[i]->IsExploded() && !frameOf[i]) frameOf[i] = eng::Time::FrameCount();
            return frameOf[0] != 0;
        },
        2);
    ASSERT_NE(frameOf[0], 0u) << "the rocket reached the first barrel";
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(frameOf[i], frameOf[0]) << "barrel " << i << " goes off in the same frame";
        EXPECT_EQ(deaths[i], 1) << "barrel " << i;
    }
    // A second after the blasts the barrels are gone and the rocket is back in its pool.
    s.Seconds(1.2f);
    for (const eng::Ref<Explosible>& b : barrels) EXPECT_FALSE(b) << "scene barrels are removed after the blast";
    EXPECT_EQ(eng::ObjectPool::FreeCount(rocketTemplate), 1);
    EXPECT_EQ(StaticExploder::Depth(), 0);
}

TEST(PlayExplosives, CratesAtZeroFourAndTenMetresTakeTheFalloffDamage) {
    // With the blast at x = -28 these give distances of 0, 4 and 10 m, all inside the 12 m radius.
    const float xs[] = {-28, -24, -18};
    play::PlaySession s([&](eng::Json& scene) {
        eng::Json& objects = scene["objects"];
        // The caster is an object of its own so that it can be moved onto a crate later. The
        // crates get 1000 hit points against a blast of 100, so they survive it and the loss can
        // be read straight from HP.
        objects.push_back({{"id", "caster"}, {"name", "Caster"}, {"position", V({-28, 0.5f, 30})},
                           {"components", eng::Json::array({{{"type", "ExplosionCaster"}, {"_radius", 12},
                                                             {"_damage", 100}, {"_impulse", 5}}})}});
        for (float x : xs)
            objects.push_back({{"name", "TestCrate"}, {"position", V({x, 0.5f, 30})},
                               {"components", eng::Json::array({{{"type", "MeshRenderer"}, {"mesh", "box"}},
                                                                 {{"type", "Rigidbody"}, {"mass", 10}},
                                                                 {{"type", "BoxCollider"}},
                                                                 {{"type", "Health"}, {"HP", 1000}}})}});
    });
    std::vector<Health*> crates;
    std::vector<Health*> all;
    s.world().world().FindObjectsOfType(all);
    // The outer loop fixes the order of crates to that of xs, whatever order the world lists them
    // in. The half-metre tolerance is well below the 4 m gap between the nearest two, so no crate
    // can match twice.
    for (float x : xs)
        for (Health* h : all)
            if (h->gameObject().Name() == "TestCrate" && std::abs(h->transform().Position().x - x) < 0.5f) crates.push_back(h);
    ASSERT_EQ(crates.size(), 3u);
    s.Seconds(0.5f);  // settled
    eng::GameObject* caster = s.world().FindInScene("Caster");
    // Settling may have shifted the crates a little, so the blast is centred on where the first
    // one is now, which makes its distance exactly 0.
    caster->transform().SetPosition(crates[0]->transform().Position());
    caster->GetComponent<ExplosionCaster>()->Activate();
    for (Health* h : crates) {
        // No frame runs between the blast and these reads, so the impulse has not yet moved the
        // crates and the distances are those the blast saw.
        const float d = eng::Distance(h->transform().Position(), caster->transform().Position());
        EXPECT_EQ(1000 - h->HP, StaticExploder::FalloffDamage(100, d, 12)) << "crate " << d << " m away";
    }
    // The loop above compares with FalloffDamage itself and would follow a change in its formula;
    // these fixed numbers would not. They fit 100 * (1 - d / 24): 4 m gives 83.3 and 10 m gives
    // 58.3, each cut to a whole number.
    EXPECT_EQ(1000 - crates[0]->HP, 100);
    EXPECT_EQ(1000 - crates[1]->HP, 83);
    EXPECT_EQ(1000 - crates[2]->HP, 58);
}

TEST(PlayExplosives, AGrenadeThrownDuringAFreezeWaitsForTheThaw) {
    play::PlaySession s;
    GlobalFreezer::Instance->Freeze();
    s.Frames(2);
    ASSERT_TRUE(GlobalFreezer::IsFreezed);
    eng::GameObject* original = s.world().world().LoadTemplate("templates/GrenadeLauncher.json");
    ASSERT_NE(original, nullptr) << "the grenade launcher ships";
    eng::GameObject* grenadeTemplate = s.world().world().LoadTemplate("templates/Grenade.json");
    eng::GameObject* g = eng::ObjectPool::Take(grenadeTemplate, {-22, 3, 18}, eng::QuatIdentity());
    auto* grenade = g->GetComponent<PhysicalProjectile>();
    grenade->Launch({0, 0, 1}, 10);
    // The frozen wait is as long as the 0.5 + 2.5 s allowed after the thaw, so a fuse that kept
    // running would have gone off here.
    s.Seconds(3);
    EXPECT_LT(eng::Distance(g->transform().Position(), Vector3{-22, 3, 18}), 1e-3f) << "still while frozen";
    EXPECT_FALSE(grenade->Explosible_->IsExploded()) << "its fuse waits too";
    GlobalFreezer::Instance->Unfreeze();
    s.Seconds(0.5f);
    // From z = 18 at a speed of 10, half a second carries it to about 23. A grenade that lost its
    // velocity in the freeze would drop near 18.
    EXPECT_GT(g->transform().Position().z, 20) << "flies on with its launch velocity";
    EXPECT_TRUE(s.Until([&] { return grenade->Explosible_->IsExploded(); }, 2.5f));
}

TEST(PlayExplosives, TheMineStaysInertUntilItLandsThenGoesOffUnderThePlayer) {
    // The mine is lifted to 3 m so that it has to fall first, and the player starts 3.5 m short of
    // it on the same x, so walking straight ahead leads onto it.
    play::PlaySession s([](eng::Json& scene) {
        (*Find(scene["objects"], "explosives/mine"))["position"] = V({-21, 3, 22});
        play::PlacePlayer(scene, {-21, 0, 18.5f});
    });
    eng::GameObject* mine = s.world().FindInScene("Mine");
    auto* placeable = mine->GetComponent<Placeable>();
    auto* sensor = mine->GetComponent<MineTrigger>()->_colliderTrigger.Get();
    ASSERT_FALSE(placeable->IsPlaced);
    EXPECT_FALSE(sensor->Enabled()) << "inert while falling";
    ASSERT_TRUE(s.Until([&] { return placeable->IsPlaced; }, 3));
    EXPECT_TRUE(sensor->Enabled());
    EXPECT_GE(s.LogCount("Placed!"), 1);
    const int hp = s.Hp();
    s.Hold(eng::input::Key::W);
    const bool triggered = s.Until([&] { return mine->GetComponent<Explosible>()->IsExploded(); }, 4);
    // The key is released before the assertion, which would otherwise leave the test with W still
    // held.
    s.Release(eng::input::Key::W);
    ASSERT_TRUE(triggered) << "walking onto the mine sets it off";
    bool byPlayer = false;
    // rfind with position 0 is a "starts with" test. The log line shows that the mine's trigger
    // was at work, which IsExploded alone would not tell.
    for (const std::string& line : eng::Log::Captured()) byPlayer |= line.rfind("Mine try trigger by ", 0) == 0;
    EXPECT_TRUE(byPlayer);
    s.Frames(2);
    EXPECT_LT(s.Hp(), hp) << "the player was in the blast";
}

// A barrel beside a bot: the blast breaks the bot into its pieces, flung away, and removes it;
// a bot-fired barrel (with an owner) leaves a bot whole.
TEST(PlayExplosives, ABarrelBreaksABotApartUnlessABotFiredIt) {
    // Each pass gets a new session, since the first one destroys its bot.
    for (bool owned : {false, true}) {
        play::PlaySession s;
        std::vector<BotBehaviour*> all;
        s.world().world().FindObjectsOfType(all);
        ASSERT_FALSE(all.empty());
        // A handle rather than a raw pointer: it turns empty when the bot is removed, and the
        // final check reads just that.
        eng::Ref<BotBehaviour> bot(all.front());
        s.Seconds(0.5f);
        const Vector3 at = bot->transform().Position() + Vector3{1.2f, 0.5f, 0};
        eng::GameObject* barrelTemplate = s.world().world().LoadTemplate("templates/Barrel.json");
        auto* barrel = eng::ObjectPool::Take(barrelTemplate, at, eng::QuatIdentity())->GetComponent<Explosible>();
        // The owner has to be in place before ExplodeNow. Here it is the session's player health.
        if (owned) barrel->Owner = s.health;
        barrel->ExplodeNow();
        s.Frames(2);
        EXPECT_EQ(static_cast<bool>(bot), owned) << (owned ? "an owned blast leaves bots whole" : "broken apart and removed");
    }
}

TEST(PlayExplosives, AScreenshotShowsTheFireballAndTheScorch) {
    std::string why;
    // The context is created outside the inner block so that it outlives the session and its
    // renderer.
    auto context = eng::render::OffscreenContext::Create(why);
    if (!context) GTEST_SKIP() << "no off-screen GL context: " << why;
    {
        play::PlaySession s([](eng::Json& scene) { play::PlacePlayer(scene, {-23.5f, 0, 6}); });
        auto* render = s.world().engine().GetModule<eng::RenderModule>();
        ASSERT_TRUE(render && render->AttachGl());
        ASSERT_TRUE(render->UseOffscreenScreen(640, 360));
        eng::input::SetScreenSize({640, 360});
        // Dark pixels before the blast (shadows), during it (the fireball) and after (the scorch).
        auto shot = [&](const std::string& name, int& fire, int& dark) {
            const std::string path = s.world().DataDir() + "/" + name + ".png";
            ASSERT_TRUE(render->WriteScreenshot(path));
            // The copy has a fixed name in the temporary folder, so each run replaces the pictures
            // of the last.
            std::filesystem::copy_file(path, std::filesystem::temp_directory_path() / ("explosives-" + name + ".png"),
                                       std::filesystem::copy_options::overwrite_existing);
            eng::png::Image img;
            std::string error;
            ASSERT_TRUE(eng::png::Read(path, img, error)) << error;
            fire = dark = 0;
            // Four bytes make a pixel. Strong red with middling green and little blue counts as
            // fire, such as (240, 140, 40); a pixel with all three channels under 45 counts as
            // dark. White is neither.
            for (size_t i = 0; i + 3 < img.rgba.size(); i += 4) {
                const int r = img.rgba[i], g = img.rgba[i + 1], b = img.rgba[i + 2];
                fire += r > 200 && g > 90 && g < 190 && b < 90;
                dark += r < 45 && g < 45 && b < 45;
            }
        };
        int fire0 = 0, dark0 = 0, fire1 = 0, dark1 = 0, fire2 = 0, dark2 = 0;
        s.Frames(1);
        shot("before", fire0, dark0);
        eng::GameObject* rocketTemplate = nullptr;
        FireRocketAtFirstBarrel(s, rocketTemplate);
        // The rocket arrives after about 0.12 s, so this picture catches the blast while it is
        // still young.
        s.Seconds(0.2f);
        shot("blast", fire1, dark1);
        s.Seconds(0.6f);
        shot("scorch", fire2, dark2);
        EXPECT_GT(fire1, fire0 + 500) << "the fireball is in view";
        // Shadows are dark too, so the scorch is measured as growth over the first picture and not
        // as a bare count.
        EXPECT_GT(dark2, dark0 + 300) << "dark scorches lie on the ground";
        // GL is detached while both the session and the context still exist.
        render->DetachGl();
    }
}

}  // namespace
