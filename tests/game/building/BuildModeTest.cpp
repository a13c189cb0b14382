// Build mode: the cursor's grid and easing, 45 degree turns, building copies where the cursor is
// (hanging in a frozen world), deleting what is under the aim point once per thing, and the live
// bot count that previews join.
#include <gtest/gtest.h>

#include <iterator>

#include "engine/physics/PhysicsModule.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Graphic.h"
#include "game/bots/BotBehaviour.h"
#include "game/bots/BotLimiter.h"
#include "game/building/BotsCountUI.h"
#include "game/building/Building.h"
#include "game/building/BuildingBotsLimit.h"
#include "game/building/BuildingController.h"
#include "game/building/BuildingCreator.h"
#include "game/building/BuildingDeleter.h"
#include "game/building/BuildingPivot.h"
#include "game/building/BuildingSystemCanvas.h"
#include "game/building/PropPanelUI.h"
#include "game/core/GlobalFreezer.h"
#include "game/core/input/GameControls.h"
#include "tests/support/TestWorld.h"

namespace {

using eng::Vector3;

// These statics outlive a test's world, so without this a selection, a grid listener or a freeze
// could carry over into the next test.
void ClearStatics() {
    BuildingController::ResetStatics();
    BuildingCreator::ResetStatics();
    BuildingSystemCanvas::ResetStatics();
    InputProvider::ResetForTests();
    BotLimiter::Clear();
    GlobalFreezer::IsFreezed = false;
}
// Clears at both ends of its life, so a test neither inherits state nor leaves any behind.
struct StaticsGuard {
    StaticsGuard() { ClearStatics(); }
    ~StaticsGuard() { ClearStatics(); }
};

// The hub with its parts, an aim target, a crate template and a panel button for it.
const char* kScene = R"({"objects":[
  {"id":"aim","name":"Aim","position":[0,0,0],"components":[{"type":"BuildingAimTarget"}]},
  {"id":"sys","name":"BuildSystem","components":[
    {"type":"BuildingController","BotsLimit":{"ref":"sys","component":"BuildingBotsLimit"},
     "BuildingCreator":{"ref":"sys","component":"BuildingCreator"},
     "BuildingDeleter":{"ref":"sys","component":"BuildingDeleter"},"BuildingPivot":{"ref":"sys","component":"BuildingPivot"}},
    {"type":"BuildingBotsLimit"},{"type":"BuildingPivot"},{"type":"BuildingCreator"},{"type":"BuildingDeleter"}]},
  {"id":"freezer","name":"Freezer","components":[{"type":"GlobalFreezer"}]}
]})";

// Loads the hub scene and keeps pointers to its parts. Tests move the aim, let frames pass so the
// pivot follows, then call the creator or deleter directly instead of sending input.
class BuildMode : public ::testing::Test {
protected:
    // Declared before the world, so it is built first and destroyed last: the final clear runs
    // after the scene's components are gone.
    StaticsGuard guard;
    testing_support::TestWorld tw;
    // These pointers are borrowed from objects in the world and are good only while those objects
    // live.
    BuildingCreator* creator = nullptr;
    BuildingPivot* pivot = nullptr;
    BuildingDeleter* deleter = nullptr;
    BuildingBotsLimit* limit = nullptr;
    eng::Transform* aim = nullptr;
    // A template rather than a scene object: tests hand it to the creator, which makes ghosts and
    // built copies from it.
    Building* crate = nullptr;

    // Physics is added here because SetUp loads the scene and the crate afterwards.
    BuildMode() { tw.engine().AddModule<eng::PhysicsModule>(); }
    void SetUp() override {
        tw.LoadSceneText(kScene);
        eng::GameObject* sys = tw.FindInScene("BuildSystem");
        creator = sys->GetComponent<BuildingCreator>();
        pivot = sys->GetComponent<BuildingPivot>();
        deleter = sys->GetComponent<BuildingDeleter>();
        limit = sys->GetComponent<BuildingBotsLimit>();
        aim = &tw.FindInScene("Aim")->transform();
        crate = tw.world().LoadTemplate("templates/BuildCrate.json")->GetComponent<Building>();
        // One frame passes so the parts have started before the test body uses them.
        tw.Step();
    }
    // Sixty frames bring the cursor onto the aim point. At 60 a second each frame covers 25/60 of
    // the way and leaves about 0.58 of it, which after sixty frames is next to nothing.
    void Settle() { tw.Step(60); }
};

// The halves tell the rounding rules apart: 2.5 goes to 2 but 3.5 to 4, and -3.5 to -4, where
// rounding halves away from zero would turn 2.5 into 3.
TEST_F(BuildMode, TheGridRoundsEachAxisHalfToEven) {
    struct Case {
        Vector3 aim, want;
    } cases[] = {{{2.5f, 0.4f, -3.5f}, {2, 0, -4}}, {{-2.5f, 3.5f, 0.49f}, {-2, 4, 0}}, {{1.2f, 0.6f, -0.6f}, {1, 1, -1}}};
    EXPECT_EQ(pivot->TargetPoint({2.5f, 0.4f, -3.5f}), (Vector3{2.5f, 0.4f, -3.5f}));  // grid off
    pivot->GridActivate();
    for (const Case& c : cases) EXPECT_EQ(pivot->TargetPoint(c.aim), c.want);
    pivot->_gridSize = 0.5f;
    // With cells of 0.5, 0.74 is 1.48 cells and rounds to 1, giving 0.5; 0.25 is exactly half a
    // cell and goes to the even 0; 1.3 is 2.6 cells and rounds to 3, giving 1.5.
    EXPECT_EQ(pivot->TargetPoint({0.74f, 0.25f, 1.3f}), (Vector3{0.5f, 0, 1.5f}));
}

// The share covered is 25 times the frame time. At 0.02 s that is 0.5, so a cursor starting at 0
// with its aim at 4 goes to 2, then to 3.
TEST_F(BuildMode, TheCursorCoversTwentyFiveFrameTimesOfTheWayEachFrame) {
    aim->SetPosition({4, 0, 0});
    tw.Step(1, 0.02f);  // 50 fps: half
    EXPECT_NEAR(pivot->transform().Position().x, 2.0f, 1e-4f);
    tw.Step(1, 0.02f);
    EXPECT_NEAR(pivot->transform().Position().x, 3.0f, 1e-4f);
    aim->SetPosition({-6, 1, 0});
    // 25 times 0.05 is 1.25, but the share stops at 1: the cursor lands on the aim without
    // overshooting, which is why the check can be exact.
    tw.Step(1, 0.05f);  // 20 fps: all the way
    EXPECT_EQ(pivot->transform().Position(), (Vector3{-6, 1, 0}));
}

TEST_F(BuildMode, TurnsAreYawOnlyStepsOf45DegreesAndNeedAPreview) {
    // The field is written directly to give a known start. With no preview the turn must leave it
    // at 350.
    creator->_previewRotation = eng::Euler(0, 350, 0);
    creator->RotateLeft();  // no preview: nothing
    EXPECT_NEAR(eng::EulerAngles(creator->PreviewRotation()).y, 350, 1e-3f);
    creator->SetBuildingPrefab(crate);
    ASSERT_TRUE(creator->Preview());
    // 350 plus 45 is 395, which reads back as 35.
    creator->RotateLeft();
    EXPECT_NEAR(eng::EulerAngles(creator->PreviewRotation()).y, 35, 1e-3f);
    // Two turns back take 90 from 35; the resulting -55 reads back as 305.
    creator->RotateRight();
    creator->RotateRight();
    EXPECT_NEAR(eng::EulerAngles(creator->PreviewRotation()).y, 305, 1e-3f);
    // A tilted start shows that a turn keeps only the yaw: pitch 20 and roll 10 are dropped and 90
    // becomes 135.
    creator->_previewRotation = eng::Euler(20, 90, 10);
    creator->RotateLeft();
    const Vector3 e = eng::EulerAngles(creator->PreviewRotation());
    EXPECT_NEAR(e.x, 0, 1e-3f);
    EXPECT_NEAR(e.y, 135, 1e-3f);
    EXPECT_NEAR(e.z, 0, 1e-3f);
    // The visible ghost must turn along with the stored rotation. The angle between them is
    // compared because a quaternion and its negative are the same rotation.
    EXPECT_LT(eng::Angle(creator->Preview()->transform().LocalRotation(), creator->PreviewRotation()), 1e-2f);
}

TEST_F(BuildMode, BuildPlacesARealCopyAtTheCursorAndTheGhostStays) {
    int built = 0;
    eng::Transform* last = nullptr;
    // The handler holds references to locals of this test, so it is keyed by this and taken off
    // again at the end.
    BuildingCreator::OnBuild.Add(this, [&](eng::Transform* t) {
        ++built;
        last = t;
    });
    creator->Build();  // nothing selected
    EXPECT_EQ(built, 0);
    pivot->GridActivate();
    aim->SetPosition({2.5f, 0.4f, -3.5f});
    creator->SetBuildingPrefab(crate);
    creator->_previewRotation = eng::Euler(0, 90, 0);
    // Build places the copy at the cursor, not at the raw aim, so the cursor has to arrive first.
    // With the grid on, (2.5, 0.4, -3.5) becomes (2, 0, -4).
    Settle();
    creator->Build();
    ASSERT_EQ(built, 1);
    EXPECT_LT(eng::Distance(last->Position(), {2, 0, -4}), 1e-3f);
    EXPECT_NEAR(eng::EulerAngles(last->Rotation()).y, 90, 1e-3f);
    auto* body = last->gameObject().GetComponent<eng::Rigidbody>();
    // The copy must have working physics, although the ghost beside it is kinematic with its
    // collider off.
    EXPECT_FALSE(body->IsKinematic());
    EXPECT_TRUE(body->UseGravity());
    EXPECT_TRUE(last->gameObject().GetComponent<eng::Collider>()->Enabled());
    // The ghost: no collisions, no falling.
    BuildableObject* ghost = creator->Preview();
    ASSERT_TRUE(ghost);
    EXPECT_FALSE(ghost->GetComponent<eng::Collider>()->Enabled());
    EXPECT_TRUE(ghost->GetComponent<eng::Rigidbody>()->IsKinematic());
    // Building does not use up the selection: a second copy follows without another pick.
    creator->Build();
    EXPECT_EQ(built, 2);
    // Cancelling clears the selection, so the Build after it raises no event and the count stays
    // at 2.
    creator->CancelBuild();
    tw.Step();
    EXPECT_FALSE(creator->Preview());
    creator->Build();
    EXPECT_EQ(built, 2);
    BuildingCreator::OnBuild.Remove(this);
}

TEST_F(BuildMode, EachPickShowsAGhostOfThatItemUnderTheCursorAsAFreshCopyWouldStand) {
    Building* plank = tw.world().LoadTemplate("templates/BuildPlank.json")->GetComponent<Building>();
    ASSERT_TRUE(plank);
    aim->SetPosition({3, 1, -2});
    // Ghosts are kept between picks: each pick must still show the picked item only, untouched
    // by what was done to it while it was shown last.
    struct Pick {
        Building* item;
        bool cancelFirst;
    } picks[] = {{crate, false}, {plank, false}, {crate, false}, {crate, false}, {plank, true}, {crate, true}};
    // The order covers a first pick, a switch to another item, a return to an earlier one, the
    // same item twice running, and picks straight after a cancel.
    for (size_t i = 0; i < std::size(picks); ++i) {
        SCOPED_TRACE(i);
        if (picks[i].cancelFirst) creator->CancelBuild();
        creator->SetBuildingPrefab(picks[i].item);
        BuildableObject* ghost = creator->Preview();
        ASSERT_TRUE(ghost);
        // The ghost carries the template's name unchanged, and so does the built copy further
        // down.
        EXPECT_EQ(ghost->gameObject().Name(), picks[i].item->gameObject().Name());
        EXPECT_TRUE(ghost->gameObject().ActiveInHierarchy());
        // The ghost hangs under the pivot, so its local values are offsets from the cursor and can
        // be compared directly with the template's.
        EXPECT_EQ(ghost->transform().Parent(), &pivot->transform());
        const eng::Transform& from = picks[i].item->transform();
        EXPECT_EQ(ghost->transform().LocalPosition(), from.LocalPosition());
        EXPECT_LT(eng::Angle(ghost->transform().LocalRotation(), from.LocalRotation()), 1e-3f) << "last showing's turn undone";
        EXPECT_EQ(ghost->transform().LocalScale(), from.LocalScale());
        EXPECT_FALSE(ghost->GetComponent<eng::Collider>()->Enabled());
        EXPECT_TRUE(ghost->GetComponent<eng::Rigidbody>()->IsKinematic());
        int shown = 0;
        // Active children are counted, not all children, because ghosts of earlier picks may still
        // hang there switched off.
        for (eng::Transform* ch : pivot->transform().Children()) shown += ch->gameObject().ActiveSelf();
        EXPECT_EQ(shown, 1) << "only the picked item's ghost is on the cursor";
        // Turned, carried along with the cursor, and built from: the next pick must not keep any of it.
        creator->RotateLeft();
        Settle();
        EXPECT_LT(eng::Distance(ghost->transform().Position(), pivot->transform().Position()), 1e-3f);
        creator->Build();
        eng::GameObject* built = creator->LastBuilt();
        ASSERT_TRUE(built);
        EXPECT_EQ(built->Name(), picks[i].item->gameObject().Name());
        EXPECT_TRUE(built->GetComponent<eng::Collider>()->Enabled());
        EXPECT_FALSE(built->GetComponent<eng::Rigidbody>()->IsKinematic());
        // The aim moves to x = 3 - i, from 3 down to -2, so from the second round on a pick is
        // made before the cursor has caught up.
        aim->SetPosition({3.0f - static_cast<float>(i), 1, -2});
    }
    creator->CancelBuild();
    tw.Step();
    EXPECT_FALSE(creator->Preview());
    // Kept ghosts may remain as children after the cancel; the rule is only that none is active.
    for (eng::Transform* ch : pivot->transform().Children()) EXPECT_FALSE(ch->gameObject().ActiveSelf()) << "no ghost left showing";
}

TEST_F(BuildMode, APropBuiltDuringAFreezeHangsUntilTheUnfreeze) {
    auto* freezer = tw.FindInScene("Freezer")->GetComponent<GlobalFreezer>();
    aim->SetPosition({0, 5, 0});
    creator->SetBuildingPrefab(crate);
    // The cursor must reach height 5 before Build, as that is where the prop is expected to hang.
    Settle();
    freezer->FreezeShortcut();
    tw.Step();
    ASSERT_TRUE(GlobalFreezer::IsFreezed);
    // The prop is built after the freeze, so the freezer could not have caught it in its sweep; it
    // must be frozen as part of being built.
    creator->Build();
    eng::Rigidbody* body = creator->LastBuilt()->GetComponent<eng::Rigidbody>();
    // Half a second is long enough to tell: under earth gravity a free body would drop about 1.2
    // units.
    tw.Step(30);
    EXPECT_TRUE(body->IsKinematic());
    EXPECT_NEAR(body->Position().y, 5, 1e-3f);
    freezer->Unfreeze();
    // The same half second now has to show a fall of more than 0.5, proving the body moves again
    // and is not merely flagged as dynamic.
    tw.Step(30);
    EXPECT_FALSE(body->IsKinematic());
    EXPECT_LT(body->Position().y, 4.5f);
}

TEST_F(BuildMode, DeletingRemovesEachThingUnderTheAimPointOnceHoweverManyCollidersItHas) {
    // A prop of three boxes, all touching the point.
    tw.LoadSceneText(R"({"objects":[{"id":"p","name":"Compound","position":[0,0.5,0],"components":[
        {"type":"Rigidbody","mass":5},{"type":"BoxCollider"},{"type":"DeletableBuilding"}],"children":[
        {"name":"A","position":[0.55,0,0],"components":[{"type":"BoxCollider","size":[0.2,1,1]}]},
        {"name":"B","position":[-0.55,0,0],"components":[{"type":"BoxCollider","size":[0.2,1,1]}]}]},
        {"name":"Other","position":[5,0.5,0],"components":[{"type":"BoxCollider"},{"type":"DeletableBuilding"}]}]})",
                     "compound.json");
    // The scene is loaded beside the hub's, whose aim and deleter are still used below.
    tw.Step(2);
    // Child A reaches from x 0.45 to 0.65, so this point lies inside it, while the component that
    // marks the prop as deletable is on its parent.
    aim->SetPosition({0.5f, 0.5f, 0});
    deleter->DeleteOverlappedBuilding();
    EXPECT_EQ(deleter->LastDeleted(), 1);
    // Destroyed objects leave the scene as the frame runs, so the lookup waits for one.
    tw.Step();
    EXPECT_FALSE(tw.FindInScene("Compound"));
    EXPECT_TRUE(tw.FindInScene("Other"));
    // The point is clear of Other at x 5. A result of 0 also shows that LastDeleted is set anew by
    // each call and does not keep the earlier 1.
    aim->SetPosition({2.5f, 0.5f, 0});  // nothing there
    deleter->DeleteOverlappedBuilding();
    EXPECT_EQ(deleter->LastDeleted(), 0);
}

TEST_F(BuildMode, APanelButtonMadeWhileTheHubWasOffStillSelectsOnceItIsOn) {
    // Disabling the hub clears Instance, which the button needs to reach the creator.
    tw.FindInScene("BuildSystem")->GetComponent<BuildingController>()->SetEnabled(false);
    ASSERT_FALSE(BuildingController::Instance);
    tw.LoadSceneText(R"({"objects":[{"id":"b","name":"CrateButton","components":[{"type":"Button"},
        {"type":"PropPanelUI","_selectImage":{"ref":"b/frame","component":"Image"}}],
        "children":[{"id":"b/frame","name":"Frame","components":[{"type":"Image"}]}]}]})",
                     "panel.json");
    auto* button = tw.FindInScene("CrateButton")->GetComponent<PropPanelUI>();
    // The panel's scene text names no item, so the button is given the crate here.
    button->_buildingPrefab = crate;
    button->SetBuildingCreatorPrefab();  // no hub: nothing, no crash
    EXPECT_FALSE(creator->Preview());
    tw.FindInScene("BuildSystem")->GetComponent<BuildingController>()->SetEnabled(true);
    // This time the press goes through the Button component, so the link from the click to the
    // panel is checked as well.
    tw.FindInScene("CrateButton")->GetComponent<eng::ui::Button>()->Press();
    EXPECT_TRUE(creator->Preview());
    // The creator keeps the template itself, not a copy, so the pointers match.
    EXPECT_EQ(creator->Prefab(), crate);
    EXPECT_TRUE(tw.FindInScene("Frame"));
}

TEST_F(BuildMode, TheBotCountStaysPairedThroughDisablesAndEarlyDestruction) {
    auto bot = [&](const std::string& name) {
        eng::GameObject* o = tw.Create(name);
        o->AddComponent<BotBehaviour>();
        return o;
    };
    eng::GameObject* a = bot("A");
    eng::GameObject* b = bot("B");
    // A bot joins the count when it starts, so a frame must pass first.
    tw.Step();
    EXPECT_EQ(limit->CurrentBotsCount, 2);
    // Switching the object off or on changes the count at once, with no frame between.
    a->SetActive(false);
    EXPECT_EQ(limit->CurrentBotsCount, 1);
    a->SetActive(true);
    EXPECT_EQ(limit->CurrentBotsCount, 2);
    // Disabling only the component must pair up too: one off and one on leave the count at 2.
    a->GetComponent<BotBehaviour>()->SetEnabled(false);
    a->GetComponent<BotBehaviour>()->SetEnabled(true);
    EXPECT_EQ(limit->CurrentBotsCount, 2);
    // Made and gone in one frame, before it ever started: never counted.
    eng::GameObject* c = bot("C");
    tw.world().Destroy(c);
    tw.world().Destroy(b);
    tw.Step(2);
    // Only B's destruction takes one off: 2 becomes 1. Had C's been subtracted as well, the count
    // would be 0.
    EXPECT_EQ(limit->CurrentBotsCount, 1);
    tw.world().Destroy(a);
    tw.Step();
    EXPECT_EQ(limit->CurrentBotsCount, 0);
    // The limit counts as reached when the count equals the maximum: 0 of 1 is not, 1 of 1 is.
    limit->MaxBotsCount = 1;
    EXPECT_FALSE(limit->LimitReached());
    bot("D");
    tw.Step();
    EXPECT_TRUE(limit->LimitReached());
}

TEST_F(BuildMode, TheCounterShowsOneBelowTheMaximum) {
    tw.LoadSceneText(R"({"objects":[{"id":"t","name":"Count","components":[{"type":"Text"},
        {"type":"BotsCountUI","_countText":{"ref":"t","component":"Text"}}]}]})",
                     "count.json");
    tw.Step(2);
    auto* text = tw.FindInScene("Count")->GetComponent<eng::ui::Text>();
    // The second number is the maximum less one, so 9 stands for a maximum of 10.
    EXPECT_EQ(text->text, "0 / 9");
    tw.Create("Bot")->AddComponent<BotBehaviour>();
    // The new bot has to start and be counted before the label can show it.
    tw.Step(2);
    EXPECT_EQ(text->text, "1 / 9");
}

TEST_F(BuildMode, TheControlsShowWhileSomethingIsSelectedAndTheGridMarkFollowsTheGrid) {
    // The canvas comes up before the hub in this file: it finds the hub later.
    tw.LoadSceneText(R"({"objects":[{"id":"c","name":"Canvas","components":[{"type":"BuildingSystemCanvas",
        "_control":{"ref":"ctl"},"_gridActivator":{"ref":"grid"},"_gridSelectImage":{"ref":"grid","component":"Image"}}],
        "children":[{"id":"ctl","name":"Controls","active":false},{"id":"grid","name":"Grid","active":false,
        "components":[{"type":"Image"}]}]}]})",
                     "canvas.json");
    tw.Step();
    eng::GameObject* controls = tw.FindInScene("Controls");
    ASSERT_TRUE(controls);
    creator->SetBuildingPrefab(crate);
    // There is no Step after the pick, so the controls must appear within that call; the cancel
    // below is checked the same way.
    EXPECT_TRUE(controls->ActiveSelf());
    BuildingSystemCanvas::Instance->GridPressed();
    // The grid mark, unlike the controls, is given a frame to follow the grid.
    tw.Step();
    EXPECT_TRUE(pivot->GridEnabled());
    EXPECT_TRUE(tw.FindInScene("Grid")->GetComponent<eng::ui::Image>()->Enabled());
    BuildingSystemCanvas::Instance->CancelPressed();
    EXPECT_FALSE(controls->ActiveSelf());
    EXPECT_FALSE(creator->Preview());
}

}  // namespace
