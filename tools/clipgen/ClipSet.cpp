// The clip set of the player and the bots, their transitions and masks.
#include <cmath>

#include "tools/clipgen/ClipGen.h"

namespace clipgen {

namespace hum = eng::humanoid;
using B = RigBone;
using Keys = std::vector<std::pair<RigBone, Vector3>>;

namespace {
constexpr float kPi = eng::math::PI;

// Euler helpers in the rig's terms (degrees).
Vector3 Thigh(float flex, float abduct = 0) { return {-flex, 0, abduct}; }  // flex: knee forward
// Positive pitch carries the lower end of a hanging bone backward, so a knee bends with plus,
// while a thigh, arm or elbow going forward needs minus: Elbow(8) is a pitch of -8.
Vector3 Knee(float bend) { return {bend, 0, 0}; }                           // bend: foot back
// Moving away from the body rolls the two arms in opposite senses: ArmL(0, 6) has a roll of -6 and
// ArmR(0, 6) one of +6. A negative value brings the arm across the body, as the aiming pose does.
Vector3 ArmL(float forward, float abduct) { return {-forward, 0, -abduct}; }
Vector3 ArmR(float forward, float abduct) { return {-forward, 0, abduct}; }
Vector3 Elbow(float bend) { return {-bend, 0, 0}; }
// Passes the angles through unchanged, for the trunk, head and feet; a positive pitch leans the
// trunk forward.
Vector3 Pitch(float p, float yaw = 0, float roll = 0) { return {p, yaw, roll}; }

// Lists just the arms. KeyPoses leaves unlisted bones at identity, so the legs are straight unless
// another key or an overlay bends them.
Keys Standing() {
    return {{B::LeftUpperArm, ArmL(0, 6)}, {B::RightUpperArm, ArmR(0, 6)},
            {B::LeftLowerArm, Elbow(8)},   {B::RightLowerArm, Elbow(8)}};
}
// Lays `more` over a copy of `base`. A bone in both takes its whole rotation from `more`, with
// nothing added or kept per axis, so a caller changing one angle has to repeat the others. A bone
// found only in `more` is appended.
Keys With(Keys base, const Keys& more) {
    for (const auto& m : more) {
        bool found = false;
        for (auto& b : base)
            if (b.first == m.first) {
                b.second = m.second;
                found = true;
            }
        if (!found) base.push_back(m);
    }
    return base;
}
// Swaps the side by the name's prefix, so LeftFoot gives RightFoot and Spine comes back as it is.
// The index looked up is cast straight to a bone, so each sided bone needs a partner of the same
// name on the other side.
RigBone Mirror(RigBone b) {
    const std::string_view n = hum::Bone(b).name;
    std::string other;
    if (n.rfind("Left", 0) == 0) other = "Right" + std::string(n.substr(4));
    else if (n.rfind("Right", 0) == 0) other = "Left" + std::string(n.substr(5));
    else return b;
    return static_cast<RigBone>(hum::BoneIndex(other));
}
// Reflects a pose across the plane between left and right: pitch is kept, yaw and roll change
// sign. LeftUpperArm at ArmL(40, 10), which is (-40, 0, -10), becomes RightUpperArm at (-40, 0,
// 10), the same as ArmR(40, 10).
Keys Mirrored(const Keys& k) {
    Keys out;
    for (const auto& [b, e] : k) out.push_back({Mirror(b), Vector3(e.x, -e.y, -e.z)});
    return out;
}
Vector3 Hips(float y, float z = 0) { return {0, y, z}; }

// Feet planted beside each other, knees solved for the Hips height.
void PlantFeet(Pose& p, float) {
    // As an overlay this runs after the Hips are blended and replaces whatever leg rotations the
    // keys gave. The ankles are fixed points, so when the Hips sink or shift the knees make up for
    // it and the feet don't slide.
    const Vector3 hint = p[B::Hips] * Vector3(0, 0, 1);
    SolveLeg(p, true, {-0.11f, hum::kAnkleHeight, 0.02f}, hint, Rot(0, -5, 0));
    SolveLeg(p, false, {0.11f, hum::kAnkleHeight, 0.02f}, hint, Rot(0, 5, 0));
}

// A row feeds both the gait clips and the strafe blend: `name` ends up in clip names and asset
// paths, `v` is (right, forward), speeds are in m/s and cycles in seconds.
struct Dir {
    const char* name;
    Vector2 v;
    float walkSpeed, walkCycle, runSpeed, runCycle;
};
// Keeps the diagonals at unit length, since Gait scales root motion and ankle travel by the
// direction; (1, 1) would move the body about 1.41 times too fast. It has to stand above kDirs,
// which uses it while being initialised in order of definition.
const float kD = std::sqrt(0.5f);
// The OnGround transition names Walk_F and Run_F as text, so renaming the "F" row means changing
// that entry as well.
const Dir kDirs[] = {
    {"F", {0, 1}, 1.4f, 0.9f, 3.5f, 0.66f},      {"FR", {kD, kD}, 1.3f, 0.86f, 3.2f, 0.64f},
    {"R", {1, 0}, 1.1f, 0.8f, 2.8f, 0.6f},       {"BR", {kD, -kD}, 1.1f, 0.84f, 2.7f, 0.62f},
    {"B", {0, -1}, 1.0f, 0.86f, 2.6f, 0.64f},    {"BL", {-kD, -kD}, 1.1f, 0.84f, 2.7f, 0.62f},
    {"L", {-1, 0}, 1.1f, 0.8f, 2.8f, 0.6f},      {"FL", {-kD, kD}, 1.3f, 0.86f, 3.2f, 0.64f},
};

// The values fill GaitSpec in the order its fields are declared. A stance of 0.6 is more than half
// the cycle, so the contacts overlap and both feet are down for a tenth of the cycle, twice per
// cycle.
GaitSpec Walk(const Dir& d) {
    return {std::string("Walk_") + d.name, d.v, d.walkSpeed, d.walkCycle, 0.6f, 0.09f, 0.02f, 0.85f, 3, 22, 15, false};
}
// A stance of 0.33 is below half, so neither foot touches for 0.17 of the cycle after each
// contact. Run_F covers 3.5 * 0.33 * 0.66, about 0.762 m per contact, hardly more than the 0.756 m
// of Walk_F; the speed comes from shorter contacts and the flight between them.
GaitSpec Run(const Dir& d) {
    return {std::string("Run_") + d.name, d.v, d.runSpeed, d.runCycle, 0.33f, 0.18f, 0.035f, 0.82f, 10, 40, 80, true};
}

// Two keys half a loop apart: `drift` eases in until 0.4 s and out again by 0.8 s while the Hips
// rise and sink 1 cm. No foot weight is given, so it stays 0.
ClipRecipe Airborne(const std::string& name, const Keys& keys, const Keys& drift) {
    return KeyPoses(name, 0.8f, true,
                    {{0.0f, keys, Hips(0.94f)}, {0.4f, With(keys, drift), Hips(0.95f)}});
}
}  // namespace

// Collects recipes without sampling them; their pose functions run when BuildClip asks.
// AllTransitions refers to a clip by its name, Idle as clips/Idle.json, and nothing here compares
// the two, so a rename has to be made in both.
std::vector<ClipRecipe> AllClips() {
    std::vector<ClipRecipe> clips;
    // Eight directions with a walk and a run each make sixteen clips.
    for (const Dir& d : kDirs) {
        clips.push_back(Gait(Walk(d)));
        clips.push_back(Gait(Run(d)));
    }

    // Breathing and a slow weight shift over planted feet.
    {
        // By the middle the Hips have moved 1.5 cm to the right and sunk 2.5 cm while the chest
        // and head tilt; the loop then eases back to the first key by 3 s. PlantFeet solves the
        // legs anew for each sample, which holds the feet still under the shift.
        ClipRecipe idle = KeyPoses("Idle", 3.0f, true,
                                 {{0.0f, Standing(), Hips(0.94f), 1},
                                  {1.5f, With(Standing(), {{B::Chest, Pitch(1.5f)}, {B::Head, Pitch(-1, 4)}}),
                                   Vector3(0.015f, 0.915f, 0), 1}},
                                 PlantFeet);
        // KeyPoses leaves footCurves off, and BuildClip would then drop the foot weights of 1
        // given in the keys.
        idle.footCurves = true;
        clips.push_back(idle);
    }

    // Shooting stance: feet apart, right foot back, knees soft; both arms raised forward to shoulder
    // height, the right hand on the grip and the left one cupping it, a slow steady breath.
    {
        // Negative abduction swings both arms inward, the left by 28 degrees against 6 for the
        // right, to bring the hands together. The head's yaw of 8 offsets the chest's -8, so the
        // face stays forward while the shoulders turn.
        const Keys hold = {{B::RightUpperArm, ArmR(84, -6)}, {B::RightLowerArm, Elbow(6)},
                           {B::LeftUpperArm, ArmL(78, -28)}, {B::LeftLowerArm, Elbow(34)},
                           {B::Spine, Pitch(3)}, {B::Chest, Pitch(0, -8)}, {B::Head, Pitch(4, 8)}};
        // The second key repeats the chest's yaw of -8 because With replaces the whole rotation;
        // Pitch(1) alone would square the shoulders at every breath.
        ClipRecipe aim = KeyPoses("Aim", 2.4f, true,
                                  {{0.0f, hold, Hips(0.9f), 1},
                                   {1.2f, With(hold, {{B::Chest, Pitch(1, -8)}}), Hips(0.895f), 1}},
                                  [](Pose& p, float) {
                                      // The same solve as PlantFeet with the feet staggered: the
                                      // ankles stand 0.32 m apart sideways and 0.20 m fore and
                                      // aft. When the Hips sink 5 mm with the breath, the knees
                                      // take it up.
                                      const Vector3 hint = p[B::Hips] * Vector3(0, 0, 1);
                                      SolveLeg(p, true, {-0.17f, hum::kAnkleHeight, 0.08f}, hint, Rot(0, -12, 0));
                                      SolveLeg(p, false, {0.15f, hum::kAnkleHeight, -0.12f}, hint, Rot(0, 18, 0));
                                  });
        // Needed for the same reason as in Idle: without it the planted feet would have no weight
        // curves.
        aim.footCurves = true;
        clips.push_back(aim);
    }

    // Jet legs: the body floats, legs hang loose and sway.
    clips.push_back(KeyPoses(
        "HoverIdle", 2.0f, true,
        {{0.0f,
          {{B::LeftUpperLeg, Thigh(15, -3)}, {B::RightUpperLeg, Thigh(20, 3)}, {B::LeftLowerLeg, Knee(30)},
           {B::RightLowerLeg, Knee(25)}, {B::LeftFoot, Pitch(25)}, {B::RightFoot, Pitch(25)},
           {B::LeftUpperArm, ArmL(10, 25)}, {B::RightUpperArm, ArmR(10, 25)}, {B::LeftLowerArm, Elbow(20)},
           {B::RightLowerArm, Elbow(20)}},
          Hips(0.94f)},
         {1.0f,
          {{B::LeftUpperLeg, Thigh(20, -3)}, {B::RightUpperLeg, Thigh(14, 3)}, {B::LeftLowerLeg, Knee(24)},
           {B::RightLowerLeg, Knee(32)}, {B::LeftFoot, Pitch(20)}, {B::RightFoot, Pitch(28)},
           {B::LeftUpperArm, ArmL(14, 28)}, {B::RightUpperArm, ArmR(14, 28)}, {B::LeftLowerArm, Elbow(24)},
           {B::RightLowerArm, Elbow(24)}, {B::Spine, Pitch(2)}},
          Hips(0.96f)}}));

    // Airborne poses for the jump mixer: rising or falling, with either leg leading.
    const Keys upR = {{B::RightUpperLeg, Thigh(55)}, {B::RightLowerLeg, Knee(70)}, {B::LeftUpperLeg, Thigh(-15)},
                      {B::LeftLowerLeg, Knee(75)},   {B::LeftUpperArm, ArmL(40, 10)}, {B::RightUpperArm, ArmR(-20, 10)},
                      {B::LeftLowerArm, Elbow(40)},  {B::RightLowerArm, Elbow(30)}, {B::Spine, Pitch(8)}};
    // The lead shows in the thighs, 25 degrees of flex on the right against 10 on the left; the
    // arms spread to 60 for both sides.
    const Keys fallR = {{B::RightUpperLeg, Thigh(25)}, {B::RightLowerLeg, Knee(30)}, {B::LeftUpperLeg, Thigh(10)},
                        {B::LeftLowerLeg, Knee(40)},   {B::LeftUpperArm, ArmL(20, 60)}, {B::RightUpperArm, ArmR(20, 60)},
                        {B::LeftLowerArm, Elbow(20)},  {B::RightLowerArm, Elbow(20)}, {B::Spine, Pitch(-5)}};
    // Symmetrical, so it needs no mirrored twin; the Jump blend puts it at the centre, between
    // rising and falling.
    const Keys mid = {{B::LeftUpperLeg, Thigh(30)},   {B::RightUpperLeg, Thigh(30)},  {B::LeftLowerLeg, Knee(50)},
                      {B::RightLowerLeg, Knee(50)},   {B::LeftUpperArm, ArmL(15, 35)}, {B::RightUpperArm, ArmR(15, 35)},
                      {B::LeftLowerArm, Elbow(25)},   {B::RightLowerArm, Elbow(25)}};
    // Touches two bones that none of the three poses list, so With appends them instead of
    // overwriting. Plain pitches have no left or right, which lets the mirrored clips share it
    // unmirrored.
    const Keys sway = {{B::Head, Pitch(-4)}, {B::Chest, Pitch(2)}};
    clips.push_back(Airborne("AirUp_R", upR, sway));
    // Derived from upR, so an edit there changes both clips. The left thigh gets the 55 degrees of
    // flex here, and the spine keeps its pitch of 8.
    clips.push_back(Airborne("AirUp_L", Mirrored(upR), sway));
    clips.push_back(Airborne("AirFall_R", fallR, sway));
    clips.push_back(Airborne("AirFall_L", Mirrored(fallR), sway));
    clips.push_back(Airborne("AirMid", mid, sway));

    // Falling: arms windmill, legs pedal.
    clips.push_back(KeyPoses("Fall", 1.2f, true, {{0.0f, {{B::Spine, Pitch(-10)}, {B::Head, Pitch(-15)}}, Hips(0.94f)}},
                             [](Pose& p, float t) {
                                 // One full turn per 1.2 s, the clip's length, so the motion runs
                                 // back into its start without a seam. Change the length and this
                                 // divisor together.
                                 const float a = 2 * kPi * t / 1.2f;
                                 // The overlay sets the limbs outright; the single key supplies
                                 // just the spine, head and Hips. The arms run half a turn apart
                                 // around a pitch of -90: at a quarter turn the left is at -160
                                 // and the right at -20.
                                 p[B::LeftUpperArm] = Rot(-90 - 70 * std::sin(a), 0, -40 - 30 * std::cos(a));
                                 p[B::RightUpperArm] = Rot(-90 + 70 * std::sin(a), 0, 40 + 30 * std::cos(a));
                                 p[B::LeftLowerArm] = Rot(-30 - 20 * std::cos(a));
                                 p[B::RightLowerArm] = Rot(-30 + 20 * std::cos(a));
                                 // The thighs alternate too, 70 degrees of flex against 10 at a
                                 // quarter turn. The knees follow the cosine instead of the sine,
                                 // and that quarter-turn offset makes the legs circle rather than
                                 // swing to and fro.
                                 p[B::LeftUpperLeg] = Rot(-(40 + 30 * std::sin(a)));
                                 p[B::RightUpperLeg] = Rot(-(40 - 30 * std::sin(a)));
                                 p[B::LeftLowerLeg] = Rot(60 + 30 * std::cos(a));
                                 p[B::RightLowerLeg] = Rot(60 - 30 * std::cos(a));
                             }));
    // Writhing on the ground: curled up, twisting slowly.
    clips.push_back(KeyPoses("Writhe", 1.6f, true,
                             {{0.0f,
                               {{B::Spine, Pitch(25)}, {B::Chest, Pitch(15)}, {B::Head, Pitch(20)},
                                {B::LeftLowerLeg, Knee(100)}, {B::RightLowerLeg, Knee(100)},
                                {B::LeftLowerArm, Elbow(90)}, {B::RightLowerArm, Elbow(90)}},
                               Hips(0.94f)}},
                             [](Pose& p, float t) {
                                 // Again the divisor is the clip's length, here 1.6 s, to close
                                 // the loop.
                                 const float a = 2 * kPi * t / 1.6f;
                                 // Replaces the keyed spine, so its 25 degrees are repeated here
                                 // as the mean. Pitch and yaw share the sine and roll takes the
                                 // cosine, which carries the trunk round in a loop instead of
                                 // rocking it along one line.
                                 p[B::Spine] = Rot(25 + 8 * std::sin(a), 10 * std::sin(a), 6 * std::cos(a));
                                 // The thighs stay curled between 58 and 82 degrees, one rising as
                                 // the other sinks. Chest, head, knees and elbows aren't touched
                                 // and hold their keyed angles.
                                 p[B::LeftUpperLeg] = Rot(-(70 + 12 * std::sin(a)));
                                 p[B::RightUpperLeg] = Rot(-(70 - 12 * std::sin(a)));
                                 p[B::LeftUpperArm] = Rot(-60 - 10 * std::cos(a), 0, -15);
                                 p[B::RightUpperArm] = Rot(-60 + 10 * std::cos(a), 0, 15);
                             }));

    // Face down: push up, kneel, one foot forward, stand.
    clips.push_back(KeyPoses(
        "GetUpProne", 2.4f, false,
        {{0.0f,
          {{B::Hips, Pitch(90)}, {B::LeftUpperArm, ArmL(90, 10)}, {B::RightUpperArm, ArmR(90, 10)},
           {B::LeftLowerArm, Elbow(100)}, {B::RightLowerArm, Elbow(100)}, {B::Head, Pitch(-30)}},
          Hips(0.15f)},
         {0.6f,
          {{B::Hips, Pitch(65)}, {B::LeftUpperArm, ArmL(70, 8)}, {B::RightUpperArm, ArmR(70, 8)},
           {B::LeftLowerArm, Elbow(20)}, {B::RightLowerArm, Elbow(20)}, {B::LeftUpperLeg, Thigh(20)},
           {B::RightUpperLeg, Thigh(20)}, {B::LeftLowerLeg, Knee(90)}, {B::RightLowerLeg, Knee(90)}, {B::Head, Pitch(-20)}},
          Hips(0.32f, -0.05f)},
         {1.2f,
          {{B::Hips, Pitch(15)}, {B::Spine, Pitch(20)}, {B::LeftUpperArm, ArmL(30, 8)}, {B::RightUpperArm, ArmR(30, 8)},
           {B::LeftLowerArm, Elbow(20)}, {B::RightLowerArm, Elbow(20)}, {B::LeftUpperLeg, Thigh(10)},
           {B::RightUpperLeg, Thigh(10)}, {B::LeftLowerLeg, Knee(95)}, {B::RightLowerLeg, Knee(95)}},
          Hips(0.5f, -0.15f)},
         {1.8f,
          With(Standing(), {{B::Hips, Pitch(10)}, {B::Spine, Pitch(25)}, {B::RightUpperLeg, Thigh(90)},
                            {B::RightLowerLeg, Knee(95)}, {B::LeftUpperLeg, Thigh(10)}, {B::LeftLowerLeg, Knee(110)},
                            {B::RightUpperArm, ArmR(20, 8)}}),
          Hips(0.68f, -0.05f), 0.5f},
         {2.4f, Standing(), Hips(0.94f), 1}}));

    // Face up: sit up, tuck, squat, stand.
    clips.push_back(KeyPoses(
        "GetUpSupine", 2.6f, false,
        {{0.0f, {{B::Hips, Pitch(-90)}, {B::LeftUpperArm, ArmL(0, 30)}, {B::RightUpperArm, ArmR(0, 30)}, {B::Head, Pitch(10)}},
          Hips(0.12f)},
         {0.6f,
          {{B::Hips, Pitch(-20)}, {B::Spine, Pitch(25)}, {B::Chest, Pitch(15)}, {B::LeftUpperLeg, Thigh(70)},
           {B::RightUpperLeg, Thigh(70)}, {B::LeftUpperArm, ArmL(40, 10)}, {B::RightUpperArm, ArmR(40, 10)},
           {B::LeftLowerArm, Elbow(10)}, {B::RightLowerArm, Elbow(10)}},
          Hips(0.12f)},
         {1.2f,
          {{B::Hips, Pitch(10)}, {B::Spine, Pitch(35)}, {B::LeftUpperLeg, Thigh(120)}, {B::RightUpperLeg, Thigh(120)},
           {B::LeftLowerLeg, Knee(130)}, {B::RightLowerLeg, Knee(130)}, {B::LeftUpperArm, ArmL(60, 10)},
           {B::RightUpperArm, ArmR(60, 10)}},
          Hips(0.25f, -0.1f)},
         {1.8f,
          {{B::Hips, Pitch(25)}, {B::Spine, Pitch(30)}, {B::LeftUpperLeg, Thigh(95)}, {B::RightUpperLeg, Thigh(95)},
           {B::LeftLowerLeg, Knee(120)}, {B::RightLowerLeg, Knee(120)}, {B::LeftUpperArm, ArmL(45, 10)},
           {B::RightUpperArm, ArmR(45, 10)}},
          Hips(0.55f, -0.05f), 0.5f},
         {2.6f, Standing(), Hips(0.94f), 1}}));

    // Knees give, the body topples backward and lies still.
    clips.push_back(KeyPoses(
        "Death", 1.6f, false,
        {{0.0f, Standing(), Hips(0.94f), 1},
         {0.35f,
          {{B::LeftUpperLeg, Thigh(35)}, {B::RightUpperLeg, Thigh(35)}, {B::LeftLowerLeg, Knee(60)},
           {B::RightLowerLeg, Knee(60)}, {B::Spine, Pitch(20)}, {B::Head, Pitch(25)},
           {B::LeftUpperArm, ArmL(10, 15)}, {B::RightUpperArm, ArmR(10, 15)}},
          Hips(0.78f)},
         {0.9f,
          {{B::Hips, Pitch(-55)}, {B::LeftUpperLeg, Thigh(40)}, {B::RightUpperLeg, Thigh(40)}, {B::LeftLowerLeg, Knee(40)},
           {B::RightLowerLeg, Knee(40)}, {B::LeftUpperArm, ArmL(100, 60)}, {B::RightUpperArm, ArmR(100, 60)},
           {B::Head, Pitch(-20)}},
          Hips(0.35f, -0.3f)},
         {1.6f,
          {{B::Hips, Pitch(-90)}, {B::LeftUpperLeg, Thigh(10, -12)}, {B::RightUpperLeg, Thigh(10, 10)},
           {B::LeftLowerLeg, Knee(15)}, {B::RightLowerLeg, Knee(15)}, {B::LeftUpperArm, ArmL(0, 70)},
           {B::RightUpperArm, ArmR(0, 70)}, {B::Head, Pitch(-10, 20)}},
          Hips(0.12f, -0.5f)}}));

    // Seated at the turret, hands forward on the grips, breathing.
    clips.push_back(KeyPoses("TurretSeat", 2.0f, true,
                             {{0.0f,
                               {{B::LeftUpperLeg, Thigh(85)}, {B::RightUpperLeg, Thigh(85)}, {B::LeftLowerLeg, Knee(90)},
                                {B::RightLowerLeg, Knee(90)}, {B::LeftFoot, Pitch(-5)}, {B::RightFoot, Pitch(-5)},
                                {B::Spine, Pitch(10)}, {B::LeftUpperArm, ArmL(65, 10)}, {B::RightUpperArm, ArmR(65, 10)},
                                {B::LeftLowerArm, Elbow(25)}, {B::RightLowerArm, Elbow(25)}},
                               Hips(0.55f)}},
                             [](Pose& p, float t) { p[B::Chest] = Rot(1.5f * std::sin(2 * kPi * t / 2.0f)); }));

    // A right-arm blow; the "Hit" lands at the end of the swing.
    {
        // The chest winds up to a yaw of 30 by 0.2 s, then whips round to -25 by 0.32 s as the
        // raised arm comes down and straightens: 55 degrees in 0.12 s. The strike key doesn't list
        // the spine, so its yaw of 10 eases back to zero in the same stretch.
        ClipRecipe hit = KeyPoses(
            "Hit", 0.7f, false,
            {{0.0f, Standing(), Hips(0.94f)},
             {0.2f,
              With(Standing(), {{B::Chest, Pitch(0, 30)}, {B::Spine, Pitch(0, 10)}, {B::RightUpperArm, ArmR(120, 30)},
                                {B::RightLowerArm, Elbow(70)}, {B::LeftUpperArm, ArmL(30, 10)}}),
              Hips(0.94f)},
             {0.32f,
              With(Standing(), {{B::Chest, Pitch(5, -25)}, {B::RightUpperArm, ArmR(60, 10)}, {B::RightLowerArm, Elbow(15)},
                                {B::LeftUpperArm, ArmL(-10, 10)}}),
              Hips(0.94f)},
             {0.7f, Standing(), Hips(0.94f)}});
        // Equals the time of the strike key, so move the two together. BuildClip writes the time
        // as given, without snapping it to a sample: with keys 1/30 s apart, 0.32 lies between
        // samples 9 and 10.
        hit.events = {{"Hit", 0.32f}};
        clips.push_back(hit);
    }
    // Both arms overhead, then down into the ground.
    {
        // The key at 0.6 s isn't built on Standing, so it lists arms and legs itself. Thighs at
        // 25, knees at 40 and Hips 10 cm lower make the crouch. No leg solve runs for this clip,
        // so a change to one of the three calls for matching changes to the others.
        ClipRecipe dig = KeyPoses(
            "Dig", 1.1f, false,
            {{0.0f, Standing(), Hips(0.94f)},
             {0.35f,
              With(Standing(), {{B::Spine, Pitch(-10)}, {B::LeftUpperArm, ArmL(160, 5)}, {B::RightUpperArm, ArmR(160, 5)},
                                {B::LeftLowerArm, Elbow(30)}, {B::RightLowerArm, Elbow(30)}}),
              Hips(0.94f)},
             {0.6f,
              {{B::Spine, Pitch(35)}, {B::Chest, Pitch(15)}, {B::LeftUpperArm, ArmL(50, 5)}, {B::RightUpperArm, ArmR(50, 5)},
               {B::LeftLowerArm, Elbow(10)}, {B::RightLowerArm, Elbow(10)}, {B::LeftUpperLeg, Thigh(25)},
               {B::RightUpperLeg, Thigh(25)}, {B::LeftLowerLeg, Knee(40)}, {B::RightLowerLeg, Knee(40)}},
              Hips(0.84f)},
             {1.1f, Standing(), Hips(0.94f)}});
        // The event has the same name as the one in the Hit clip and falls on the key where the
        // arms are down.
        dig.events = {{"Hit", 0.6f}};
        clips.push_back(dig);
    }
    return clips;
}

namespace {
// A reference by path, not the clip's content. The name is taken as it comes, so a misspelt one
// shows up only when the asset is looked for.
nlohmann::json Asset(const std::string& clip) { return {{"asset", "clips/" + clip + ".json"}}; }
nlohmann::json ClipTransitionJson(const std::string& clip, float fade) {
    return {{"type", "ClipSetup"}, {"Clip", Asset(clip)}, {"FadeDuration", fade}};
}
}  // namespace

// Pairs a file path with its JSON. In the blends, Clips and Thresholds are parallel lists and
// Unsynchronized holds positions in Clips, so inserting or reordering a clip means adjusting all
// of them.
std::vector<std::pair<std::string, nlohmann::json>> AllTransitions() {
    std::vector<std::pair<std::string, nlohmann::json>> out;
    // Ground locomotion by forward speed (0 idle, 0.5 walk, 1 run); the idle keeps its own time.
    out.push_back({"transitions/OnGround.json",
                   {{"type", "LinearBlendSetup"},
                    {"Clips", {Asset("Idle"), Asset("Walk_F"), Asset("Run_F")}},
                    {"Thresholds", {0.0, 0.5, 1.0}},
                    {"Unsynchronized", {0}},
                    {"FadeDuration", 0.3}}});
    // Strafing by (right, forward): walks on the 0.5 ring, runs on the 1 ring.
    {
        // `clips` and `points` grow in step, Idle going with the centre. Each clip pushed below
        // needs its point pushed in the same pass, or the ones after it pair with the wrong place.
        nlohmann::json clips = {Asset("Idle")}, points = {{0.0, 0.0}};
        for (const Dir& d : kDirs) {
            clips.push_back(Asset(std::string("Walk_") + d.name));
            // Walk_FR lands at about (0.354, 0.354). These are blend coordinates, not metres per
            // second: the walks share the 0.5 ring although their speeds run from 1.0 to 1.4.
            points.push_back({d.v.x * 0.5f, d.v.y * 0.5f});
        }
        // A second pass over the same table, so the order is the centre, the walks, then the runs.
        for (const Dir& d : kDirs) {
            clips.push_back(Asset(std::string("Run_") + d.name));
            points.push_back({d.v.x, d.v.y});
        }
        out.push_back({"transitions/OnGroundStrafe.json",
                       {{"type", "Blend2DSetup"},
                        {"Clips", clips},
                        {"Thresholds", points},
                        {"Unsynchronized", {0}},
                        {"BlendType", "Directional"},
                        {"FadeDuration", 0.3}}});
    }
    // Airborne by (vertical speed, leading leg): +1 the right leg leads.
    out.push_back({"transitions/Jump.json",
                   {{"type", "Blend2DSetup"},
                    {"Clips", {Asset("AirUp_R"), Asset("AirUp_L"), Asset("AirFall_R"), Asset("AirFall_L"), Asset("AirMid")}},
                    {"Thresholds", {{6.0, 1.0}, {6.0, -1.0}, {-6.0, 1.0}, {-6.0, -1.0}, {0.0, 0.0}}},
                    {"BlendType", "Cartesian"},
                    {"FadeDuration", 0.3}}});
    // 0 writhing, 1 falling.
    out.push_back({"transitions/Fall.json",
                   {{"type", "LinearBlendSetup"},
                    {"Clips", {Asset("Writhe"), Asset("Fall")}},
                    {"Thresholds", {0.0, 1.0}},
                    {"Unsynchronized", {0, 1}},
                    {"FadeDuration", 0.3}}});
    // Transitions of a single clip with one common fade, the file taking the clip's name. Idle
    // gets one of its own besides its place in the two ground blends.
    for (const char* c : {"GetUpProne", "GetUpSupine", "Death", "TurretSeat", "HoverIdle", "Idle"})
        out.push_back({std::string("transitions/") + c + ".json", ClipTransitionJson(c, 0.3f)});
    // Hit and Dig fade in faster than the 0.3 used above; their action comes early, with the blow
    // wound up at 0.2 s and landing at 0.32 s.
    out.push_back({"transitions/Hit.json", ClipTransitionJson("Hit", 0.15f)});
    out.push_back({"transitions/Dig.json", ClipTransitionJson("Dig", 0.2f)});

    // Both masks are read off the rig's bone table, so a bone added there joins FullBody by
    // itself.
    nlohmann::json upper = nlohmann::json::array(), full = nlohmann::json::array();
    for (const auto& b : hum::Bones()) {
        full.push_back(std::string(b.name));
        const std::string n(b.name);
        // Picks the upper body by name: "Arm" matches the upper and lower arms of both sides,
        // while Hips, legs and feet match nothing and stay out. A new upper-body bone joins only
        // if its name contains one of these words or is added to the list.
        if (n == "Spine" || n == "Chest" || n == "Neck" || n == "Head" || n.find("Shoulder") != std::string::npos ||
            n.find("Arm") != std::string::npos || n.find("Hand") != std::string::npos)
            upper.push_back(n);
    }
    // The upper-body mask turns root motion off and the full one turns it on, so travel goes with
    // the mask that includes the Hips and legs.
    out.push_back({"masks/UpperBody.json", {{"type", "BodyMask"}, {"Bones", upper}, {"RootMotion", false}}});
    out.push_back({"masks/FullBody.json", {{"type", "BodyMask"}, {"Bones", full}, {"RootMotion", true}}});
    return out;
}

}  // namespace clipgen
