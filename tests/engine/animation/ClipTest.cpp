// Clip files: the generated set loads and is consistent; bad files fail naming the problem;
// sampling interpolates, wraps and clamps; root motion adds whole cycles.
#include <fstream>

#include "engine/animation/Transitions.h"
#include "engine/core/Paths.h"
#include "engine/core/SceneLoader.h"
#include "tests/engine/animation/AnimationFixture.h"

namespace anim_test {
namespace {

using eng::AnimationClip;
using eng::Assets;

class ClipTest : public AnimationFixture {
protected:
    // The temporary stream closes at the end of its statement, so the text is complete on disk
    // before the path is returned for loading.
    std::string WriteFile(const std::string& name, const std::string& text) {
        std::string path = eng::Paths::DataPath(name);
        std::ofstream(path) << text;
        return path;
    }
};

TEST_F(ClipTest, GeneratedLocomotionClipsCarryStepsFootCurvesAndRootSpeed) {
    for (const char* name : {"clips/Walk_F.json", "clips/Run_F.json", "clips/Walk_BL.json", "clips/Run_R.json"}) {
        SCOPED_TRACE(name);
        auto clip = Assets::Load<AnimationClip>(name);
        ASSERT_TRUE(clip);
        EXPECT_TRUE(clip->Loop);
        EXPECT_GT(clip->AverageSpeed, 0.5f);
        int steps = 0;
        for (const auto& e : clip->Events) steps += e.name == "Step";
        EXPECT_EQ(steps, 2);
        ASSERT_NE(clip->FindCurve("LeftFootIK"), nullptr);
        ASSERT_NE(clip->FindCurve("RightFootIK"), nullptr);
        // Every track names a bone of the rig.
        for (const auto& t : clip->Rotations) EXPECT_GE(eng::humanoid::BoneIndex(t.bone), 0) << t.bone;
        // Declared speed × length is what the root track covers.
        eng::Vector3 d;
        float yaw;
        // The displacement over one whole cycle is compared by its length, because the set
        // includes sideways and backward clips for which the distance along Z alone would be
        // wrong.
        clip->RootDelta(0, clip->Length, d, yaw);
        EXPECT_NEAR(eng::Magnitude(d), clip->AverageSpeed * clip->Length, 1e-3f);
    }
}

TEST_F(ClipTest, EveryTransitionAndMaskOfTheSetLoads) {
    for (const char* name : {"clips/transitions/OnGround.json", "clips/transitions/OnGroundStrafe.json",
                             "clips/transitions/Jump.json", "clips/transitions/Fall.json",
                             "clips/transitions/GetUpProne.json", "clips/transitions/GetUpSupine.json",
                             "clips/transitions/Death.json", "clips/transitions/TurretSeat.json",
                             "clips/transitions/HoverIdle.json", "clips/transitions/Hit.json", "clips/transitions/Dig.json"}) {
        SCOPED_TRACE(name);
        auto t = Assets::Load<eng::PlaySetup>(name);
        ASSERT_TRUE(t);
        EXPECT_GT(t->Length(), 0);
    }
    auto upper = Assets::Load<eng::BodyMask>("clips/masks/UpperBody.json");
    // The mask takes in the chest, leaves the legs out and doesn't carry root motion.
    EXPECT_TRUE(upper->Contains("Chest"));
    EXPECT_FALSE(upper->Contains("LeftUpperLeg"));
    EXPECT_FALSE(upper->RootMotion);
}

// A clip needs Length × SampleRate + 1 keys per track: 1 s at 2 per second makes 3, so the 2 keys
// given are refused. The zero rotation case has the right count, 0.1 × 10 + 1 = 2, so that its bad
// key is what fails.
TEST_F(ClipTest, BadClipFilesFailNamingTheFileAndTheProblem) {
    struct Case {
        const char* label;
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"key count", R"({"type": "AnimationClip", "Length": 1, "SampleRate": 2,
            "Rotations": [{"Bone": "Hips", "Keys": [[0,0,0,1],[0,0,0,1]]}]})", "has 2 keys"},
        {"event outside", R"({"type": "AnimationClip", "Length": 1, "Events": [{"Name": "Step", "Time": 2}]})",
         "outside the clip"},
        {"zero rotation", R"({"type": "AnimationClip", "Length": 0.1, "SampleRate": 10,
            "Rotations": [{"Bone": "Hips", "Keys": [[0,0,0,0],[0,0,0,1]]}]})", "zero rotation"},
        {"unknown key", R"({"type": "AnimationClip", "Length": 1, "Curves": [{"Name": "A", "Keys": [0], "X": 1}]})",
         "unknown key 'X'"},
        {"bad length", R"({"type": "AnimationClip", "Length": 0})", "'Length' must be above 0"},
        // 8388609 s × 512 is 2^32 + 512 samples: a 32-bit count would wrap to the 513 keys given.
        {"sample count wraps", nullptr, "at most"},
        {"not json", R"({"type": "AnimationClip", "Length": )", "bad.json"},
        {"mixer without thresholds", R"({"type": "LinearBlendSetup", "Clips": [{"asset": "clips/Idle.json"}]})",
         "1 clips but 0 thresholds"},
    };
    // One key here and 512 more from the loop make the 513 that the wrapped count would ask for.
    std::string wrapKeys = "0";
    for (int i = 0; i < 512; ++i) wrapKeys += ",0";
    const std::string wrapping = R"({"type": "AnimationClip", "Length": 8388609, "SampleRate": 512,
        "Curves": [{"Name": "A", "Keys": [)" + wrapKeys + "]}]}";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A null text marks the case whose JSON is too long for the table and is built above.
        const std::string path = WriteFile("bad.json", c.text ? c.text : wrapping);
        try {
            Assets::Load(path, eng::TypeOf<eng::Asset>());
            // Reached only when the load didn't throw, which is the failure here.
            ADD_FAILURE() << "loaded";
        } catch (const eng::SceneError& e) {
            EXPECT_NE(std::string(e.what()).find("bad.json"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
        }
        // All cases write to the same path, so the loaded assets are cleared before the next one.
        Assets::Clear();
    }
}

// The clip turns from 0 to 90 degrees in one second, so the yaw is 90 times the local time. In the
// loop 1.25 s becomes 0.25 s, or 22.5 degrees, and -0.25 s becomes 0.75 s, or 67.5 degrees; the
// other clip holds its first or last pose outside its length.
TEST_F(ClipTest, SamplingInterpolatesWrapsAndClamps) {
    auto once = YawClip("Hips", 90, 1, false);
    auto loop = YawClip("Hips", 90, 1, true);
    struct Case {
        const AnimationClip* clip;
        double time;
        float yaw;
    };
    const Case cases[] = {
        {once.get(), 0.0, 0}, {once.get(), 0.5, 45}, {once.get(), 0.25, 22.5f},
        {once.get(), 3.0, 90},  // held at the end
        {once.get(), -1.0, 0},
        {loop.get(), 1.25, 22.5f},  // wrapped
        {loop.get(), -0.25, 67.5f},
    };
    for (const Case& c : cases) {
        const auto& track = c.clip->Rotations[0];
        // LocalTime does the wrapping or clamping, and SampleRotation then interpolates between
        // keys. The two belong together for a time outside the clip.
        const eng::Quaternion q = c.clip->SampleRotation(track, c.clip->LocalTime(c.time));
        const eng::Vector3 f = q * eng::Vec3Forward;
        EXPECT_NEAR(std::atan2(f.x, f.z) * eng::math::Rad2Deg, c.yaw, 0.3f) << "t=" << c.time;
    }
}

TEST_F(ClipTest, RootDeltaOfALoopAddsWholeCycles) {
    auto loop = YawClip("Hips", 0, 0.5f, true, 2.0f);  // 1 m per cycle
    auto once = YawClip("Hips", 0, 0.5f, false, 2.0f);
    eng::Vector3 d;
    float yaw;
    // From 0.25 s to 1.75 s is 1.5 s, or three cycles of 0.5 s, hence 3 m even though the range
    // starts in the middle of a cycle.
    loop->RootDelta(0.25, 1.75, d, yaw);
    EXPECT_NEAR(d.z, 3.0f, 1e-4f);
    loop->RootDelta(0.4, 0.6, d, yaw);  // across the wrap
    // 0.1 s before the wrap and 0.1 s after it, at 2 m/s, give 0.4 m. Subtracting the two wrapped
    // positions would give a step backwards.
    EXPECT_NEAR(d.z, 0.4f, 1e-4f);
    once->RootDelta(0.25, 1.75, d, yaw);  // stops at the end
    // Only the 0.25 s left before the end of the clip count, at 2 m/s.
    EXPECT_NEAR(d.z, 0.5f, 1e-4f);
}

}  // namespace
}  // namespace anim_test
