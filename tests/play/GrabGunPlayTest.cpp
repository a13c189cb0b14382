// The grab guns and the equipment slots in the game scene, played as a person would: hold the
// tool gun on a bot, scroll it farther, let it go and watch it stand; throw a crate into a bot
// with the gravity gun; toggle the aim to drop what is held; equip jet legs in one run and find
// them again in the next.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Outline.h"
#include "engine/render/Png.h"
#include "engine/render/RenderModule.h"
#include "engine/render/gl/Offscreen.h"
#include "game/arsenal/GraviGun.h"
#include "game/arsenal/SetupOutline.h"
#include "game/arsenal/ToolGun.h"
#include "game/bots/BotBehaviour.h"
#include "game/bots/BotRagdollPart.h"
#include "game/player/JetLegs.h"
#include "game/player/LegsController.h"
#include "game/player/ScrollUI.h"
#include "game/player/WeaponController.h"
#include "game/progression/Inventory.h"
#include "tests/play/PlaySession.h"

using eng::Vector3;
using eng::input::Key;

namespace {

// Until the selection panel and its item table land in the scene, a run's item table is filled
// here: every listed template, one of each, before the slots start.
class TestItemTable : public eng::Component {
    ENG_COMPONENT(TestItemTable, eng::Component)
public:
    static void Describe(eng::Schema<TestItemTable>& s) { s.Field("items", &TestItemTable::items); }
    std::vector<eng::Ref<eng::GameObject>> items;

protected:
    void OnCreate() override {
        auto* inv = gameObject().AddComponent<Inventory>();
        for (auto& t : items)
            if (auto* item = t ? t->GetComponent<AbstractItem>() : nullptr) {
                inv->AvailableItems[item->InventoryName] = 1;
                inv->ItemPrefabs[item->InventoryName] = t;
            }
        Inventory::Instance = inv;
    }
};

void AddItemTable(eng::Json& scene) {
    eng::TypeOf<TestItemTable>();
    eng::Json items = eng::Json::array();
    for (const char* t : {"ToolGun", "GraviGun", "DefaultLegs", "JetLegs", "MechLegs", "BodyArmor"})
        items.push_back({{"template", std::string("templates/") + t + ".json"}});
    scene["objects"].insert(scene["objects"].begin(),
                            eng::Json{{"name", "ItemTable"}, {"components", eng::Json::array({{{"type", "TestItemTable"}, {"items", items}}})}});
}

// One bot of the yard, standing `ahead` metres in front of the player; the others are taken out.
void OneBotAhead(eng::Json& scene, float ahead, float aside = 0) {
    for (eng::Json& o : scene["objects"])
        if (o.value("id", "") == "bots") {
            eng::Json first = o["children"][0];
            first["position"] = eng::Json::array({aside, 0, ahead});
            first["rotation"] = eng::Json::array({0, 180, 0});
            o["children"] = eng::Json::array({first});
        }
    // No wandering points: the bot stays where it is put.
    for (eng::Json& o : scene["objects"])
        if (o.value("id", "") == "attentionPoints") o["children"] = eng::Json::array({{{"name", "Point"}, {"position", {aside, 0, ahead}}}});
}

constexpr float kLevel = 50;  // pixels of upward drag that level the aim

struct Grab {
    explicit Grab(const play::SceneEdit& edit) : s(edit) {
        player = s.world().FindInScene("Player");
        slot = player->GetComponent<WeaponController>();
        if (eng::GameObject* b = s.world().FindInScene("HumanoidBot")) bot = b->GetComponent<BotBehaviour>();
    }
    ~Grab() { eng::input::ConnectGamepad(false); }
    AbstractGrabGun* Gun() const { return dynamic_cast<AbstractGrabGun*>(slot->Weapon.Get()); }
    // Fire held until the gun holds something (the first press raises the gun first).
    bool HoldUntilCaught(float limit) {
        s.Hold(Key::LeftCtrl);
        return s.Until([&] { return Gun() && Gun()->IsHolding(); }, limit);
    }
    int OutlinedTargets() const {
        eng::Outline* o = SetupOutline::Instance ? SetupOutline::Instance->_outline.Get() : nullptr;
        return o ? static_cast<int>(o->renderers.size()) : 0;
    }
    play::PlaySession s;
    eng::GameObject* player = nullptr;
    WeaponController* slot = nullptr;
    BotBehaviour* bot = nullptr;
};

TEST(PlayGrabGuns, TheToolGunHoldsABotByALimbScrollsItFartherAndTheBotStandsAfterTheRelease) {
    Grab g([](eng::Json& j) { OneBotAhead(j, 4); });
    ASSERT_NE(g.bot, nullptr);
    ASSERT_NE(dynamic_cast<ToolGun*>(g.Gun()), nullptr) << "the player starts with the tool gun";
    g.s.DragCamera({0, kLevel});  // the view level, so the carry line clears the ground
    ASSERT_TRUE(g.HoldUntilCaught(3)) << "the beam never caught anything";
    eng::Rigidbody* held = g.Gun()->LinkedBody();
    ASSERT_NE(held->GetComponent<BotRagdollPart>(), nullptr) << "caught " << held->gameObject().Name();
    EXPECT_EQ(g.s.LogCount("Link to " + held->gameObject().Name()), 1);
    g.s.Seconds(0.3f);
    EXPECT_FALSE(g.bot->IsActive) << "a held bot hangs limp";
    EXPECT_GT(g.OutlinedTargets(), 5) << "the whole bot is outlined";
    EXPECT_TRUE(ScrollUI::Instance && ScrollUI::Instance->gameObject().ActiveSelf()) << "the range hint shows";

    // The gamepad's right stick is the scroll wheel at ten units a second.
    eng::input::ConnectGamepad(true);
    const float r0 = g.Gun()->LinkedRange();
    eng::input::SetGamepadAxis(eng::input::GamepadAxis::RightY, 1);
    g.s.Seconds(1);
    eng::input::SetGamepadAxis(eng::input::GamepadAxis::RightY, 0);
    EXPECT_NEAR(g.Gun()->LinkedRange() - r0, 10, 0.6f);
    g.s.Frames(2);

    g.s.Release(Key::LeftCtrl);
    g.s.Frames(3);
    EXPECT_FALSE(g.Gun()->IsHolding());
    EXPECT_EQ(g.OutlinedTargets(), 0);
    EXPECT_FALSE(ScrollUI::Instance->gameObject().ActiveSelf());
    g.s.Seconds(4.5f);
    EXPECT_FALSE(g.bot->IsActive) << "not before its time";
    EXPECT_TRUE(g.s.Until([&] { return g.bot->IsActive; }, 1)) << "the bot never stood up";
}

// A crate flung into the carried bot knocks a limb, which asks for a stand-up: the bot still
// hangs limp in the beam past that stand-up's time, and stands only after the release.
TEST(PlayGrabGuns, AKnockOnACarriedBotDoesNotStandItUpInsideTheBeam) {
    Grab g([](eng::Json& j) { OneBotAhead(j, 4); });
    ASSERT_NE(g.bot, nullptr);
    g.s.DragCamera({0, kLevel});
    ASSERT_TRUE(g.HoldUntilCaught(3));
    g.s.Seconds(0.5f);
    eng::Rigidbody* limb = g.Gun()->LinkedBody();
    eng::GameObject* crate = g.s.world().world().CreateObject("KnockCrate");
    crate->transform().SetPosition(limb->Position() + Vector3{1.2f, 0, 0});
    crate->transform().SetLocalScale({0.4f, 0.4f, 0.4f});
    auto* body = crate->AddComponent<eng::Rigidbody>();
    body->SetMass(5);
    crate->AddComponent<eng::BoxCollider>();
    g.s.Frames(1);
    body->SetVelocity({-8, 0, 0});
    bool knocked = false;
    g.s.Seconds(0.5f, [&] { knocked |= eng::Distance(body->Position(), limb->Position()) < 0.6f; });
    ASSERT_TRUE(knocked) << "the crate missed the bot";
    g.s.Seconds(6);
    EXPECT_TRUE(g.Gun()->IsHolding());
    EXPECT_FALSE(g.bot->IsActive) << "the bot stood up while held";
    g.s.Release(Key::LeftCtrl);
    g.s.Seconds(4.5f);
    EXPECT_FALSE(g.bot->IsActive) << "not before its time";
    EXPECT_TRUE(g.s.Until([&] { return g.bot->IsActive; }, 1)) << "the bot never stood up after the release";
}

// A light crate on a pedestal right ahead, at the height of the level aim.
void CrateAhead(eng::Json& scene) {
    play::AddBlock(scene, "Pedestal", {0, 0.85f, 2.2f}, {0.5f, 0.85f, 0.5f});  // top at the aim's height
    scene["objects"].push_back({{"name", "ThrowCrate"},
                                {"position", {0, 1.25f, 2.2f}},
                                {"scale", {0.8, 0.8, 0.8}},
                                {"components", eng::Json::array({{{"type", "MeshRenderer"}, {"mesh", "box"}},
                                                                 {{"type", "Rigidbody"}, {"mass", 8}},
                                                                 {{"type", "BoxCollider"}}})}});
}

struct GraviSession : Grab {
    GraviSession()
        : Grab([](eng::Json& j) {
              OneBotAhead(j, 7, -0.5f);  // where the level aim crosses at that distance
              CrateAhead(j);
          }) {
        slot->CreateAndChangeWeapon(s.world().world().LoadTemplate("templates/GraviGun.json"), false);
        s.Frames(2);
        crate = s.world().FindInScene("ThrowCrate")->GetComponent<eng::Rigidbody>();
        s.DragCamera({0, kLevel});
    }
    eng::Rigidbody* crate = nullptr;
};

TEST(PlayGrabGuns, AGravityGunThrowOfACrateKnocksABotDown) {
    GraviSession g;
    ASSERT_NE(dynamic_cast<GraviGun*>(g.Gun()), nullptr);
    ASSERT_TRUE(g.HoldUntilCaught(3));
    ASSERT_EQ(g.Gun()->LinkedBody(), g.crate);
    EXPECT_EQ(g.s.LogCount("Hit to ThrowCrate"), 1);
    g.s.Release(Key::LeftCtrl);
    g.s.Seconds(1.5f);  // pulled to 3 m ahead while the bot comes closer
    ASSERT_TRUE(g.Gun()->IsHolding()) << "the first release keeps the crate";
    ASSERT_TRUE(g.bot->IsActive);
    g.s.Tap(Key::LeftCtrl, 3);
    g.s.Frames(2);
    EXPECT_FALSE(g.Gun()->IsHolding()) << "the second press and release throws";
    EXPECT_GT(eng::Dot(g.crate->Velocity(), g.Gun()->AimForward()), 15.0f) << "thrown along the aim";
    EXPECT_TRUE(g.s.Until([&] { return !g.bot->IsActive; }, 1.5f)) << "the crate did not knock the bot down";
}

TEST(PlayGrabGuns, AnAimToggleDropsWhatTheGravityGunHolds) {
    GraviSession g;
    ASSERT_TRUE(g.HoldUntilCaught(3));
    g.s.Release(Key::LeftCtrl);
    g.s.Seconds(1);
    ASSERT_TRUE(g.Gun()->IsHolding());
    g.s.Tap(Key::LeftShift);  // the aim toggles off
    g.s.Frames(2);
    EXPECT_FALSE(g.Gun()->IsHolding());
    EXPECT_LT(eng::Magnitude(g.crate->Velocity()), 5.0f) << "dropped, not thrown";
    EXPECT_TRUE(g.crate->UseGravity());
    EXPECT_EQ(g.crate->gameObject().Layer(), 0) << "back on its own layer";
    g.s.Seconds(1);
    EXPECT_LT(g.crate->Position().y, 1.0f) << "it fell";
}

// The saved preferences of a run, as the next run finds them in the data folder.
std::string SavedPrefs() {
    eng::Prefs::Flush();
    std::ifstream f(eng::Prefs::FilePath(), std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

TEST(PlayEquipment, JetLegsChosenInOneRunAreWornAndHoverInTheNext) {
    std::string saved;
    float standing = 0;
    {
        play::PlaySession s(AddItemTable);
        standing = s.Position().y;
        auto* legs = s.world().FindInScene("Player")->GetComponent<LegsController>();
        legs->SetImplant(s.world().world().LoadTemplate("templates/JetLegs.json"));
        s.Seconds(0.5f);
        saved = SavedPrefs();
    }
    ASSERT_NE(saved.find("JetLegs"), std::string::npos);
    play::PlaySession s([&](eng::Json& j) {
        {
            std::ofstream f(eng::Prefs::FilePath(), std::ios::binary | std::ios::trunc);
            f << saved;
        }
        eng::Prefs::Open(eng::Prefs::FilePath());
        AddItemTable(j);
    });
    auto* legs = s.world().FindInScene("Player")->GetComponent<LegsController>();
    ASSERT_NE(dynamic_cast<JetLegs*>(legs->CurrentImplant()), nullptr) << "the jet legs were not restored";
    EXPECT_TRUE(s.mover->IsHovering());
    float lo = 1e9f, hi = -1e9f, sum = 0;
    int n = 0;
    s.Seconds(1);
    s.Seconds(6.3f, [&] {
        const float y = s.Position().y;
        lo = std::min(lo, y);
        hi = std::max(hi, y);
        sum += y;
        ++n;
    });
    EXPECT_GT(sum / static_cast<float>(n), standing + 0.1f) << "the body floats higher on its jets";
    EXPECT_GT(hi - lo, 0.1f) << "and bobs";
    EXPECT_LT(hi - lo, 0.35f);
}

TEST(PlayGrabGuns, AScreenshotShowsTheCarriedBotWithItsOutlineAndBeam) {
    std::string why;
    auto context = eng::render::OffscreenContext::Create(why);
    if (!context) GTEST_SKIP() << "no off-screen GL context: " << why;
    {
        Grab g([](eng::Json& j) { OneBotAhead(j, 4); });
        auto* render = g.s.world().engine().GetModule<eng::RenderModule>();
        ASSERT_TRUE(render && render->AttachGl() && render->UseOffscreenScreen(1280, 720));
        eng::input::SetScreenSize({1280, 720});
        g.s.DragCamera({0, kLevel});
        ASSERT_TRUE(g.HoldUntilCaught(3));
        // Pushed out a little and lifted, so it hangs in view beside the player.
        eng::input::ConnectGamepad(true);
        eng::input::SetGamepadAxis(eng::input::GamepadAxis::RightY, 1);
        g.s.Seconds(0.4f);
        eng::input::SetGamepadAxis(eng::input::GamepadAxis::RightY, 0);
        g.s.DragCamera({-40, -30});  // the camera back up behind the shoulder
        g.s.Seconds(0.4f);
        ASSERT_TRUE(g.Gun()->IsHolding());
        const std::string path = (std::filesystem::temp_directory_path() / "grab-carried-bot.png").string();
        ASSERT_TRUE(render->WriteScreenshot(path));
        eng::Log::Info("carried bot screenshot: " + path);
        eng::png::Image img;
        std::string error;
        ASSERT_TRUE(eng::png::Read(path, img, error)) << error;
        const std::vector<uint8_t>& px = img.rgba;
        // The outline's cyan rim and the beam's pale cyan: bright green-blue with little red.
        int rim = 0;
        for (size_t i = 0; i + 3 < px.size(); i += 4)
            if (px[i] < 140 && px[i + 1] > 200 && px[i + 2] > 200) ++rim;
        EXPECT_GT(rim, 300) << "no outline or beam in " << path;
        g.s.Release(Key::LeftCtrl);
        g.s.Frames(2);
        render->DetachGl();
    }
}

}  // namespace
