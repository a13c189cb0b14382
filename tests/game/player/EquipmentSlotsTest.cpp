// The player's weapon, legs and body slots on the shipped game scene: what each choice creates,
// hides and saves, what a start restores from the saved keys, and what a removal gives back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/animation/AnimationModule.h"
#include "engine/audio/AudioModule.h"
#include "engine/camera/CameraModule.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/ik/IkModule.h"
#include "engine/puppet/PuppetModule.h"
#include "engine/render/RenderModule.h"
#include "engine/ui/UiModule.h"
#include "game/arsenal/GraviGun.h"
#include "game/arsenal/ToolGun.h"
#include "game/core/damage/HealthWithArmor.h"
#include "game/player/BodyController.h"
#include "game/player/BodySkin.h"
#include "game/player/CharRenderersController.h"
#include "game/player/JetLegs.h"
#include "game/player/LegsController.h"
#include "game/player/TransformMirror.h"
#include "game/player/WeaponAnimationSystem.h"
#include "game/player/WeaponController.h"
#include "game/progression/Inventory.h"
#include "tests/game/player/PlayerTestSupport.h"

using E = CharRendererElements;

namespace {

// Each id serves both as the inventory key and as the template's file name: "JetLegs" loads
// templates/JetLegs.json. An id added here needs a template of that name.
const char* const kItems[] = {"ToolGun", "GraviGun", "DefaultLegs", "MechLegs", "JetLegs", "BodyArmor", "RadioBackpack", "RedSkin"};

class EquipmentSlots : public player_test::PlayerFixture {
protected:
    // The modules are added before Start loads the scene. The hovering event is static, so it is
    // cleared here and in the destructor: a test that stops at a failed ASSERT never reaches its
    // own Remove, and its handler would go on pointing at dead locals.
    EquipmentSlots() {
        tw.engine().AddModule<eng::AnimationModule>();
        tw.engine().AddModule<eng::IkModule>();
        tw.engine().AddModule<eng::PuppetModule>();
        eng::ui::RegisterUiComponents();
        tw.engine().AddModule<eng::ui::UiModule>();
        tw.engine().AddModule<eng::RenderModule>();
        tw.engine().AddModule<eng::CameraModule>();
        tw.engine().AddModule<eng::AudioModule>(false);
        JetLegs::SetHoveringActive.Clear();
    }
    ~EquipmentSlots() override {
        Inventory::ResetStatics();
        JetLegs::SetHoveringActive.Clear();
    }

    // Loads the scene, fills the item table (every item available unless left out) and runs the
    // slots' start.
    void Start(const std::vector<std::string>& unavailable = {}) {
        tw.world().LoadSceneNow("GameScene");
        // The scene's own item table, when it has one (a second table would give way to it).
        Inventory* inv = Inventory::Instance.Get();
        if (!inv) inv = tw.Create("Inventory")->AddComponent<Inventory>();
        for (const char* id : kItems) {
            const bool off = std::find(unavailable.begin(), unavailable.end(), id) != unavailable.end();
            // An unavailable item keeps its entry with a count of 0 and still gets its prefab
            // below, so the count alone is what makes the slots refuse it.
            inv->AvailableItems[id] = off ? 0 : 1;
            inv->ItemPrefabs[id] = Template(id);
        }
        Inventory::Instance = inv;
        // The slots read the saved keys and the item table in this step. The table must be full by
        // now, and a test that wants something restored must write its Prefs before calling Start.
        tw.Step();
        eng::GameObject* player = tw.world().Find("Player");
        weapons = player->GetComponent<WeaponController>();
        legs = player->GetComponent<LegsController>();
        bodySlot = player->GetComponent<BodyController>();
        renderers = player->GetComponent<CharRenderersController>();
        health = player->GetComponent<HealthWithArmor>();
        mover = player->GetComponentInChildren<CharacterPuppet>();
    }
    eng::GameObject* Template(const std::string& id) { return tw.world().LoadTemplate("templates/" + id + ".json"); }
    // A replacement renderer takes precedence over the base one, so while one exists the result
    // says nothing about the base. An element with neither counts as hidden.
    bool Shown(E e) const {
        eng::Renderer* r = renderers->Replacement(e);
        if (!r) r = renderers->Base(e);
        return r && r->Enabled();
    }
    // The leading :: is needed because this method's name hides the Armor class inside the
    // fixture.
    int Armor() const { return health->GetComponent<::Armor>()->Value(); }

    WeaponController* weapons = nullptr;
    LegsController* legs = nullptr;
    BodyController* bodySlot = nullptr;
    CharRenderersController* renderers = nullptr;
    HealthWithArmor* health = nullptr;
    CharacterPuppet* mover = nullptr;
};

// ---- weapons ----

TEST_F(EquipmentSlots, TheToolGunIsHeldWhenNothingIsSaved) {
    Start();
    ASSERT_NE(dynamic_cast<ToolGun*>(weapons->Weapon.Get()), nullptr);
    EXPECT_EQ(Inventory::SelectedWeapon, "ToolGun");
    // The fallback is also written to the saved key, not just held in the hand.
    EXPECT_EQ(eng::Prefs::GetString("equipedWeapon"), "ToolGun");
}

TEST_F(EquipmentSlots, AkimboSavesOneAndASingleWeaponAfterwardsSavesZeroAndDestroysBothCopies) {
    Start();
    std::vector<bool> created;
    // Added after Start, so the weapon created at start is not in the list.
    weapons->OnWeaponCreated.Add(this, [&](eng::GameObject*, bool a) { created.push_back(a); });
    weapons->CreateAndChangeWeapon(Template("GraviGun"), true);
    tw.Step();
    eng::GameObject* first = &weapons->Weapon->gameObject();
    eng::GameObject* second = &weapons->Weapon2->gameObject();
    EXPECT_EQ(eng::Prefs::GetInt("equipedAkimbo"), 1);
    EXPECT_EQ(eng::Prefs::GetString("equipedWeapon"), "GraviGun");
    EXPECT_EQ(Inventory::SelectedWeapon, "GraviGun");
    // The raw pointers would dangle once the copies are destroyed; a Ref turns false instead,
    // which is what the checks below read.
    eng::Ref<eng::GameObject> a = first, b = second;
    weapons->CreateAndChangeWeapon(Template("ToolGun"), false);
    tw.Step();
    EXPECT_EQ(eng::Prefs::GetInt("equipedAkimbo"), 0);
    EXPECT_FALSE(a) << "the old main copy is gone";
    EXPECT_FALSE(b) << "the old akimbo copy is gone";
    EXPECT_FALSE(weapons->Weapon2);
    // One event per change, not per copy: the akimbo pair made two objects but added a single
    // true.
    EXPECT_EQ(created, (std::vector<bool>{true, false}));
    // The handler captures the local list by reference and must not outlive it.
    weapons->OnWeaponCreated.Remove(this);
}

TEST_F(EquipmentSlots, TheSavedWeaponComesBackAtStartOnlyWhenAvailable) {
    // Both passes share one world, and Start reloads the scene and fetches the slots anew. The
    // keys are written again in each pass because equipping a weapon overwrites them.
    for (bool available : {true, false}) {
        eng::Prefs::SetString("equipedWeapon", "GraviGun");
        eng::Prefs::SetInt("equipedAkimbo", 1);
        // Without this, the "SET" logged in the first pass would still be found in the second,
        // where it must be absent.
        eng::Log::ClearCaptured();
        if (available) Start();
        else Start({"GraviGun"});
        const auto& log = eng::Log::Captured();
        // The saved name is logged in both passes, which shows the key was read even when the
        // weapon is then refused.
        EXPECT_NE(std::find(log.begin(), log.end(), "equipedWeapon GraviGun"), log.end());
        EXPECT_EQ(std::find(log.begin(), log.end(), "SET") != log.end(), available);
        if (available) {
            EXPECT_NE(dynamic_cast<GraviGun*>(weapons->Weapon.Get()), nullptr);
            EXPECT_NE(dynamic_cast<GraviGun*>(weapons->Weapon2.Get()), nullptr) << "with its akimbo twin";
        } else {
            EXPECT_NE(dynamic_cast<ToolGun*>(weapons->Weapon.Get()), nullptr) << "the scene's weapon instead";
        }
    }
}

TEST_F(EquipmentSlots, AWeaponSwitchLetsGoOfWhatTheGrabGunHolds) {
    Start();
    auto* tool = dynamic_cast<ToolGun*>(weapons->Weapon.Get());
    ASSERT_NE(tool, nullptr);
    eng::GameObject* crate = tw.Create("Crate");
    crate->transform().SetPosition({0, 3, 20});
    crate->AddComponent<eng::BoxCollider>();
    auto* rb = crate->AddComponent<eng::Rigidbody>();
    tool->CreateLink(rb, rb->Position());
    // Holding makes the body kinematic. This has to be true first, or the release checked below
    // would prove nothing.
    ASSERT_TRUE(rb->IsKinematic());
    weapons->CreateAndChangeWeapon(Template("GraviGun"), false);
    // No step runs after the switch, so the old gun must let go within the call and not later,
    // when its object is destroyed.
    EXPECT_FALSE(rb->IsKinematic());
    EXPECT_TRUE(rb->UseGravity());
}

TEST_F(EquipmentSlots, AnAimToggleDropsWhatBothAkimboGravityGunsHold) {
    Start();
    weapons->CreateAndChangeWeapon(Template("GraviGun"), true);
    tw.Step();
    std::vector<eng::Rigidbody*> crates;
    for (AbstractWeapon* w : {weapons->Weapon.Get(), weapons->Weapon2.Get()}) {
        eng::GameObject* crate = tw.Create("Crate");
        // The list's size sets the place: the first crate goes to x 0 and the second to x 2, which
        // keeps them apart.
        crate->transform().SetPosition({static_cast<float>(crates.size()) * 2, 3, 20});
        crate->AddComponent<eng::BoxCollider>();
        crates.push_back(crate->AddComponent<eng::Rigidbody>());
        dynamic_cast<GraviGun*>(w)->CreateLink(crates.back(), crates.back()->Position());
    }
    auto* aim = tw.world().Find("Player")->GetComponent<WeaponAnimationSystem>();
    aim->ToggleAim();
    // Both ends of each link are checked: here the gun no longer counts as holding, and below the
    // crate is back under physics.
    for (AbstractWeapon* w : {weapons->Weapon.Get(), weapons->Weapon2.Get()})
        EXPECT_FALSE(dynamic_cast<GraviGun*>(w)->IsHolding());
    for (eng::Rigidbody* rb : crates) EXPECT_FALSE(rb->IsKinematic());
}

// ---- legs ----

TEST_F(EquipmentSlots, JetLegsHoverWithABobHideTheLowerLegsAndMirrorTheLeftCopy) {
    Start();
    // Taken before the legs change it, to compare with once the default legs are back.
    const float spring0 = mover->_hoverSpring;
    std::vector<bool> hovering;
    JetLegs::SetHoveringActive.Add(this, [&](bool on) { hovering.push_back(on); });
    legs->SetImplant(Template("JetLegs"));
    EXPECT_EQ(eng::Prefs::GetString("equipedLegs"), "JetLegs");
    // This implant comes as a pair, with the right copy in slot 0 and the left in slot 1.
    ASSERT_TRUE(legs->_currentLegImplants[0] && legs->_currentLegImplants[1]);
    EXPECT_TRUE(mover->IsHovering());
    EXPECT_TRUE(mover->IsWalkReplaced());
    EXPECT_FLOAT_EQ(mover->_hoverSpring, 100);
    EXPECT_FALSE(Shown(E::LegRD));
    EXPECT_FALSE(Shown(E::LegLD));
    // Jet legs hide the lower legs and leave the upper ones; the mechanical legs further down hide
    // all four.
    EXPECT_TRUE(Shown(E::LegRU));
    const eng::Transform* rightShin = legs->_currentLegImplants[0]->transform().GetChild(0);
    const eng::Transform* leftShin = legs->_currentLegImplants[1]->transform().GetChild(0);
    // Only the sign of x differs: the left copy is the right one mirrored across the body's
    // middle.
    EXPECT_FLOAT_EQ(leftShin->LocalPosition().x, -rightShin->LocalPosition().x);
    EXPECT_EQ(hovering, std::vector<bool>{true});
    // The hover height swings 0.1 m either side of its own over a 2 pi second cycle.
    float lo = 1e9f, hi = -1e9f;
    for (int i = 0; i < 400; ++i) {
        tw.Step();
        lo = std::min(lo, mover->_hoverHeight);
        hi = std::max(hi, mover->_hoverHeight);
    }
    // The resting height is 0.7, so the swing runs from 0.6 to 0.8. The tolerance allows for
    // samples that fall just beside a peak.
    EXPECT_NEAR(lo, 0.6f, 0.01f);
    EXPECT_NEAR(hi, 0.8f, 0.01f);
    // Jump held with energy left: the engine sound rises by half.
    auto* jet = dynamic_cast<JetLegs*>(legs->CurrentImplant());
    ASSERT_NE(jet, nullptr);
    tw.Step();
    // Read before the jump key goes down, as the base for the ratio below.
    const float idlePitch = jet->_audioSource->pitch;
    mover->EnergyCurrent = 5;
    eng::input::PressKey(eng::input::Key::Space, true);
    tw.Step(2);
    // Filled up again so that the measured step surely has energy left, whatever the two steps
    // before it used.
    mover->EnergyCurrent = 5;
    tw.Step();
    EXPECT_NEAR(jet->_audioSource->pitch, idlePitch * 1.5f, 1e-4f);
    eng::input::PressKey(eng::input::Key::Space, false);

    // The default legs take it all back.
    legs->SetImplant(Template("DefaultLegs"));
    // The old copies are gone after a step, so the Ref check below needs this one.
    tw.Step();
    EXPECT_EQ(eng::Prefs::GetString("equipedLegs"), "DefaultLegs");
    EXPECT_FALSE(legs->_currentLegImplants[0]);
    EXPECT_FALSE(mover->IsHovering());
    EXPECT_FLOAT_EQ(mover->_hoverSpring, spring0);
    // The bob kept changing the height, so it must return to the stored default and not stay where
    // the swing left it.
    EXPECT_FLOAT_EQ(mover->_hoverHeight, legs->_defaultHoverHeight);
    EXPECT_TRUE(Shown(E::LegRD) && Shown(E::LegLD));
    EXPECT_EQ(hovering, (std::vector<bool>{true, false}));
    JetLegs::SetHoveringActive.Remove(this);
}

TEST_F(EquipmentSlots, MechanicalLegsReplaceAllFourLegsAddTheirArmorAndCreateNoBackpackWithoutOne) {
    Start();
    // Armor and child count are taken as baselines, so the test depends on what the legs add and
    // not on the scene's own values.
    const int armor0 = Armor();
    const size_t chestChildren = legs->Spine->ChildCount();
    legs->SetImplant(Template("MechLegs"));
    ASSERT_TRUE(legs->_currentLegImplants[0]);
    // Unlike the jet pair, these legs are one object for both sides: it hangs from the hips in
    // slot 0, and slot 1 stays empty.
    EXPECT_FALSE(legs->_currentLegImplants[1]);
    EXPECT_EQ(legs->_currentLegImplants[0]->transform().Parent(), legs->_hips.Get());
    for (E e : {E::LegRD, E::LegLD, E::LegRU, E::LegLU}) EXPECT_FALSE(Shown(e)) << static_cast<int>(e);
    EXPECT_TRUE(mover->IsWalkReplaced());
    EXPECT_FALSE(mover->IsHovering()) << "mechanical legs do not fly";
    EXPECT_EQ(Armor(), armor0 + 25);
    EXPECT_EQ(legs->Spine->ChildCount(), chestChildren) << "no backpack template, no backpack";
    legs->SetImplant(nullptr);
    tw.Step();
    // Removing the legs takes back exactly the 25 they added.
    EXPECT_EQ(Armor(), armor0);
    EXPECT_EQ(legs->Spine->ChildCount(), chestChildren);
    EXPECT_TRUE(Shown(E::LegRU));
}

TEST_F(EquipmentSlots, ChoosingNoneIsSavedSoTheNextStartEquipsNothing) {
    // Saved before Start, so both slots have something equipped and choosing none is a real
    // change.
    eng::Prefs::SetString("equipedLegs", "JetLegs");
    eng::Prefs::SetString("equipedBody", "BodyArmor");
    Start();
    ASSERT_NE(dynamic_cast<JetLegs*>(legs->CurrentImplant()), nullptr) << "restored at start";
    ASSERT_NE(bodySlot->CurrentImplant(), nullptr);
    legs->SetImplant(nullptr);
    bodySlot->SetImplant(nullptr);
    // The second argument is what an absent key would return, so merely erasing the key would fail
    // here: the choice of none has to be stored.
    EXPECT_EQ(eng::Prefs::GetString("equipedLegs", "?"), "");
    EXPECT_EQ(eng::Prefs::GetString("equipedBody", "?"), "");
}

TEST_F(EquipmentSlots, ASavedItemTheInventoryNoLongerHasIsIgnoredAndKept) {
    eng::Prefs::SetString("equipedLegs", "JetLegs");
    Start({"JetLegs"});
    EXPECT_EQ(legs->CurrentImplant(), nullptr);
    // Refusing the item must not overwrite the choice, so the key still names the legs although
    // none are worn.
    EXPECT_EQ(eng::Prefs::GetString("equipedLegs"), "JetLegs");
}

// ---- body ----

TEST_F(EquipmentSlots, BodyArmorAddsArmorHealsEveryMinuteAndTakesItsArmorAway) {
    Start();
    const int armor0 = Armor();
    bodySlot->SetImplant(Template("BodyArmor"));
    EXPECT_EQ(eng::Prefs::GetString("equipedBody"), "BodyArmor");
    EXPECT_EQ(bodySlot->CurrentImplant()->transform().Parent(), bodySlot->_spineBone.Get());
    EXPECT_EQ(Armor(), armor0 + 50);
    health->ApplyDamage(70);  // through the armor, 20 into the hit points
    // Taken after the damage. The character must be below full health, or a heal of 5 could not
    // show.
    const int hp = health->HP;
    ASSERT_LT(hp, health->TotalHP);
    // 59 seconds is just short of the minute and must heal nothing; another 1.5 makes 60.5, which
    // is past it and gives one heal of 5.
    tw.StepSeconds(59);
    EXPECT_EQ(health->HP, hp);
    tw.StepSeconds(1.5f);
    EXPECT_EQ(health->HP, hp + 5);
    bodySlot->SetImplant(Template("RadioBackpack"));
    tw.Step();
    // The damage had already used up the armor, so taking away the implant's 50 must stop at 0 and
    // not go negative.
    EXPECT_EQ(Armor(), 0);
    EXPECT_EQ(health->GetComponent<::Armor>()->MaxValue, armor0) << "the capacity goes with it";
    // Longer than a full heal interval, so a timer that was still running would show as another 5
    // points.
    tw.StepSeconds(61);
    EXPECT_EQ(health->HP, hp + 5) << "the regeneration ended with the armor";
}

TEST_F(EquipmentSlots, ASkinReplacesTheShirtRehomesItsCapAndGivesTheBodyBackWhenRemoved) {
    Start();
    // The base renderer is kept because it is hidden, not destroyed, while the skin is on, and the
    // same one must come back.
    eng::Renderer* baseBody = renderers->Base(E::Body);
    ASSERT_NE(baseBody, nullptr);
    bodySlot->SetImplant(Template("RedSkin"));
    tw.Step();
    auto* skin = dynamic_cast<BodySkin*>(bodySlot->CurrentImplant());
    ASSERT_NE(skin, nullptr);
    eng::Renderer* shirt = renderers->Replacement(E::Body);
    ASSERT_NE(shirt, nullptr);
    EXPECT_TRUE(shirt->Enabled());
    EXPECT_FALSE(baseBody->Enabled());
    eng::Transform* cap = skin->_notSkinnedElements[1].Get();
    ASSERT_NE(cap, nullptr);
    EXPECT_EQ(cap->Parent()->gameObject().Name(), "Head");
    // The name alone is not proof, since another skeleton may also have a "Head"; the cap must
    // hang below the object that holds the renderers.
    EXPECT_TRUE(cap->IsChildOf(&renderers->transform())) << "on the body's own head bone";
    // The cap no longer sits under the skin's own object, so destroying that object would not take
    // it along; the skin has to remove it itself.
    eng::Ref<eng::Transform> capRef = cap;
    bodySlot->SetImplant(nullptr);
    tw.Step();
    EXPECT_TRUE(baseBody->Enabled());
    EXPECT_EQ(renderers->Replacement(E::Body), nullptr);
    EXPECT_FALSE(capRef) << "re-homed pieces go with the skin";
}

TEST_F(EquipmentSlots, ASecondRenderersControllerRemovesItself) {
    Start();
    auto* extra = tw.Create("Extra")->AddComponent<CharRenderersController>();
    eng::Ref<CharRenderersController> ref = extra;
    // The duplicate is gone after a step, and the instance must still be the scene's controller,
    // not the newcomer.
    tw.Step();
    EXPECT_FALSE(ref);
    EXPECT_EQ(CharRenderersController::Instance.Get(), renderers);
}

// ---- the mirror ----

TEST(TransformMirrorTest, InverseSideMirrorsPositionsScalesTurnsAndAngles) {
    // The mirror needs no scene or player, so this test makes a bare world of its own.
    testing_support::TestWorld tw;
    eng::GameObject* o = tw.Create("Mirror");
    auto* m = o->AddComponent<TransformMirror>();
    eng::Transform* pos = &tw.Create("Pos", o)->transform();
    eng::Transform* scl = &tw.Create("Scale", o)->transform();
    eng::Transform* rot = &tw.Create("Rot", o)->transform();
    eng::Transform* ang = &tw.Create("Angles", o)->transform();
    pos->SetLocalPosition({0.2f, -0.3f, 0.1f});
    ang->SetLocalEulerAngles({0, 30, 0});
    m->_posTargetsT = {pos};
    m->_scaleTargetsT = {scl};
    m->_rotateTargetsT = {rot};
    m->_mirrorAnglesTargetsT = {ang};
    // One multiplier serves positions and scales, component by component: x 0.2 becomes -0.2 and a
    // scale of 1 becomes -1, while y and z stay.
    m->_axisMult = {-1, 1, 1};
    // The target starts unturned, so a half turn about this axis leaves it at 180 degrees around
    // y.
    m->_rotateAxis = {0, 1, 0};
    // Angles have a multiplier of their own: y 30 times -1 gives -30.
    m->_mirrorAnglesMult = {1, -1, 1};
    m->InverseSide();
    EXPECT_NEAR(eng::Distance(pos->LocalPosition(), {-0.2f, -0.3f, 0.1f}), 0, 1e-5f);
    EXPECT_NEAR(eng::Distance(scl->LocalScale(), {-1, 1, 1}), 0, 1e-5f);
    EXPECT_NEAR(eng::Angle(rot->LocalRotation(), eng::Euler(0, 180, 0)), 0, 0.01f);
    // Compared as a wrapped difference because -30 degrees may be read back as 330.
    EXPECT_NEAR(eng::DeltaAngle(ang->LocalEulerAngles().y, -30), 0, 0.01f);
}

}  // namespace
