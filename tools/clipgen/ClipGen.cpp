/*
 * Turns functions of time into sampled animation clips in JSON. Gait derives a walk or run cycle
 * from a few measurements and KeyPoses eases between given poses; both return a recipe whose pose
 * function yields a whole Pose for a time. BuildClip then calls that function at even steps and
 * writes the tracks that matter. Poses store rotations relative to the parent bone, so anything
 * worked out in character space is multiplied by the inverse of the parent's rotation first.
 * SolveLeg reads the Hips from the pose, so they must be set before it runs.
 */
#include "tools/clipgen/ClipGen.h"

#include <algorithm>
#include <cmath>

namespace clipgen {

using eng::AngleAxis;
using eng::Inverse;
using eng::QuatIdentity;
namespace hum = eng::humanoid;
constexpr float kPi = eng::math::PI;
constexpr float kRate = 30;

Pose::Pose() { local.fill(QuatIdentity()); }

Quaternion Rot(float pitch, float yaw, float roll) { return eng::Euler(pitch, yaw, roll); }

// The axis is the cross of the hanging direction and the target: toward +Z it is -X, and 90
// degrees about it takes -Y onto +Z. `toward` should be horizontal; a vertical one leaves a zero
// axis.
Quaternion Swing(const Vector3& toward, float degrees) {
    const Vector3 axis = eng::Cross(Vector3(0, -1, 0), eng::Normalized(toward));
    return AngleAxis(degrees, axis);
}

// Walks from the bone up to the root, putting each parent's rotation in front, so the product
// reads root first. A negative parent index ends the walk.
Quaternion ModelRotation(const Pose& pose, RigBone b) {
    Quaternion m = QuatIdentity();
    for (int i = static_cast<int>(b); i >= 0; i = hum::Bones()[static_cast<size_t>(i)].parent)
        m = pose.local[static_cast<size_t>(i)] * m;
    return m;
}

namespace {
// The vectors become the matrix columns and must form a right-handed, perpendicular set of unit
// length.
Quaternion FromBasis(const Vector3& x, const Vector3& y, const Vector3& z) {
    return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
}
// A bone frame whose -Y runs along `down` with +Z toward the hint.
Quaternion BoneFrame(const Vector3& down, const Vector3& hint) {
    // The bone hangs along -Y, so its Y axis is the reverse of `down`. Z is the part of the hint
    // at right angles to the bone; a hint parallel to the bone leaves nothing to normalise, hence
    // the fallback.
    const Vector3 y = -eng::Normalized(down);
    Vector3 z = hint - y * eng::Dot(y, hint);
    z = eng::SqrMagnitude(z) < 1e-8f ? Vector3(0, 0, 1) : eng::Normalized(z);
    return FromBasis(eng::Cross(y, z), y, z);
}
// Rounds to five decimals: 0.123456 becomes 0.12346.
float Round5(float v) { return std::round(v * 1e5f) / 1e5f; }
}  // namespace

// Two-bone solve by the law of cosines. The thigh, the shin and the line from hip to ankle form a
// triangle whose angle at the hip says how far to tilt the thigh off that line toward the knee
// hint. With both bones 0.4 long and the ankle 0.4 away, the cosine is 0.5 and the tilt 60
// degrees.
void SolveLeg(Pose& pose, bool left, const Vector3& foot, const Vector3& kneeHint, const Quaternion& footRotation) {
    const RigBone upper = left ? RigBone::LeftUpperLeg : RigBone::RightUpperLeg;
    const RigBone lower = left ? RigBone::LeftLowerLeg : RigBone::RightLowerLeg;
    const RigBone ankle = left ? RigBone::LeftFoot : RigBone::RightFoot;
    // The Hips' local rotation serves as the character-space one, which holds because the pose
    // treats them as the top of the chain.
    const Quaternion hipsModel = pose.local[static_cast<size_t>(RigBone::Hips)];
    const Vector3 hip = pose.hips + hipsModel * hum::Bone(upper).restPosition;
    const float l1 = hum::kThighLength, l2 = hum::kShinLength;
    Vector3 d = foot - hip;
    // Stops 2 mm short of a straight leg, so a target out of reach leaves the ankle short of it on
    // the same line and the knee slightly bent. The lower bound keeps the division below away from
    // zero.
    float dist = std::clamp(eng::Magnitude(d), 0.05f, l1 + l2 - 0.002f);
    const Vector3 dn = eng::Normalized(d);
    const float cosA = std::clamp((l1 * l1 + dist * dist - l2 * l2) / (2 * l1 * dist), -1.0f, 1.0f);
    const float a = std::acos(cosA);
    // Only the part of the hint across the hip-ankle line can choose the side the knee bends to.
    Vector3 n = kneeHint - dn * eng::Dot(dn, kneeHint);
    n = eng::SqrMagnitude(n) < 1e-8f ? Vector3(0, 0, 1) : eng::Normalized(n);
    const Vector3 thigh = dn * std::cos(a) + n * std::sin(a);
    const Vector3 knee = hip + thigh * l1;
    // Aims at the clamped ankle, not at `foot`, so that the shin keeps its length when the target
    // is too far.
    const Vector3 shin = eng::Normalized(hip + dn * dist - knee);
    const Quaternion upperModel = BoneFrame(thigh, n);
    const Quaternion lowerModel = BoneFrame(shin, n);
    pose[upper] = Inverse(hipsModel) * upperModel;
    pose[lower] = Inverse(upperModel) * lowerModel;
    // Cancels the whole leg above it, so the foot has the requested character-space rotation
    // however much the knee bends.
    pose[ankle] = Inverse(lowerModel) * footRotation;
}

nlohmann::json BuildClip(const ClipRecipe& recipe) {
    // Close to 30 Hz with a whole number of intervals, so the last key falls on the length.
    const int intervals = std::max(1, static_cast<int>(std::lround(recipe.length * kRate)));
    // One more key than intervals, to have a key at both ends. A length of 0.66 s gives 19.8,
    // rounded to 20 intervals, 21 keys and a rate of about 30.3. The length must be above zero, as
    // the rate divides by it.
    const int n = intervals + 1;
    const float rate = static_cast<float>(intervals) / recipe.length;
    std::vector<Pose> samples;
    samples.reserve(static_cast<size_t>(n));
    // The min stops rounding from sampling just past the end.
    for (int i = 0; i < n; ++i) samples.push_back(recipe.pose(std::min(recipe.length, static_cast<float>(i) / rate)));
    // The last key repeats the first so that the loop closes without a jump. Root and yaw are left
    // alone: they accumulate, and their last key holds the travel of a whole cycle.
    if (recipe.loop) {
        samples.back().local = samples.front().local;
        samples.back().hips = samples.front().hips;
        samples.back().leftFootIK = samples.front().leftFootIK;
        samples.back().rightFootIK = samples.front().rightFootIK;
    }
    nlohmann::json j;
    j["type"] = "AnimationClip";
    j["Length"] = recipe.length;
    j["Loop"] = recipe.loop;
    j["SampleRate"] = rate;
    j["AverageSpeed"] = recipe.averageSpeed;
    nlohmann::json rotations = nlohmann::json::array();
    for (int b = 0; b < kBones; ++b) {
        bool moves = false;
        // q and -q are the same rotation, so w near either 1 or -1 counts as no rotation. A bone
        // that stays within about half a degree of identity gets no track; one held at a larger
        // constant angle still does.
        for (const Pose& p : samples) moves = moves || std::abs(std::abs(p.local[static_cast<size_t>(b)].w) - 1) > 1e-5f;
        if (!moves) continue;
        nlohmann::json keys = nlohmann::json::array();
        // Starting from identity gives the first key a w that isn't negative; later keys follow
        // their predecessor's sign.
        Quaternion prev = QuatIdentity();
        for (const Pose& p : samples) {
            Quaternion q = glm::normalize(p.local[static_cast<size_t>(b)]);
            if (glm::dot(q, prev) < 0) q = -q;  // keep neighbours in one hemisphere
            prev = q;
            keys.push_back({Round5(q.x), Round5(q.y), Round5(q.z), Round5(q.w)});
        }
        rotations.push_back({{"Bone", std::string(hum::Bones()[static_cast<size_t>(b)].name)}, {"Keys", keys}});
    }
    j["Rotations"] = rotations;
    bool hipsMove = false;
    // Hips that never leave their rest position get no position track.
    for (const Pose& p : samples) hipsMove = hipsMove || eng::Distance(p.hips, hum::Bone(RigBone::Hips).restPosition) > 1e-5f;
    if (hipsMove) {
        nlohmann::json keys = nlohmann::json::array();
        for (const Pose& p : samples) keys.push_back({Round5(p.hips.x), Round5(p.hips.y), Round5(p.hips.z)});
        j["Positions"] = nlohmann::json::array({{{"Bone", "Hips"}, {"Keys", keys}}});
    }
    // Translation and yaw are tested apart, and RootMotion is left out when neither is used. Gait
    // fills just the translation, so its clips have no Yaw keys.
    bool rootMoves = false, rootTurns = false;
    for (const Pose& p : samples) {
        rootMoves = rootMoves || eng::Magnitude(p.root) > 1e-6f;
        rootTurns = rootTurns || std::abs(p.rootYaw) > 1e-6f;
    }
    if (rootMoves || rootTurns) {
        nlohmann::json rm = nlohmann::json::object();
        if (rootMoves) {
            nlohmann::json keys = nlohmann::json::array();
            for (const Pose& p : samples) keys.push_back({Round5(p.root.x), Round5(p.root.y), Round5(p.root.z)});
            rm["Positions"] = keys;
        }
        if (rootTurns) {
            nlohmann::json keys = nlohmann::json::array();
            for (const Pose& p : samples) keys.push_back(Round5(p.rootYaw));
            rm["Yaw"] = keys;
        }
        j["RootMotion"] = rm;
    }
    nlohmann::json events = nlohmann::json::array();
    for (const Event& e : recipe.events) events.push_back({{"Name", e.name}, {"Time", Round5(e.time)}});
    j["Events"] = events;
    // Events and Curves are written even when empty, unlike Positions and RootMotion.
    nlohmann::json curves = nlohmann::json::array();
    if (recipe.footCurves) {
        nlohmann::json l = nlohmann::json::array(), r = nlohmann::json::array();
        for (const Pose& p : samples) {
            l.push_back(Round5(p.leftFootIK));
            r.push_back(Round5(p.rightFootIK));
        }
        curves.push_back({{"Name", "LeftFootIK"}, {"Keys", l}});
        curves.push_back({{"Name", "RightFootIK"}, {"Keys", r}});
    }
    j["Curves"] = curves;
    return j;
}

namespace {
// Also wraps negatives upward: -0.25 gives 0.75.
float Frac(float v) { return v - std::floor(v); }
// Eases from 0 to 1 with no slope at either end; 0.25 gives about 0.156.
float Smooth(float u) { return u * u * (3 - 2 * u); }
// 1 while the foot carries weight, easing over the first and last few percent of the contact.
float ContactWeight(float phase, float stance) {
    // A share of the whole cycle, not of the contact. With a stance of 0.6, phase 0.02 is halfway
    // up the edge and weighs 0.5, and phase 0.3 weighs 1.
    constexpr float kEdge = 0.04f;
    if (phase >= stance) return 0;
    return Smooth(std::clamp(std::min(phase, stance - phase) / kEdge, 0.0f, 1.0f));
}
}  // namespace

// A foot on the ground moves back relative to the body at exactly the walking speed, so it stays
// put in the world while the root motion carries the body; the swing brings it forward again.
ClipRecipe Gait(const GaitSpec& g) {
    ClipRecipe c;
    c.name = g.name;
    c.length = g.cycle;
    c.loop = true;
    c.averageSpeed = g.speed;
    c.footCurves = true;
    // The left foot lands at phase 0 and the right one half a cycle later, matching the phase
    // offsets in the leg loop below.
    c.events = {{"Step", 0.0f}, {"Step", g.cycle * 0.5f}};
    // Captures the spec by value, since the recipe is sampled after this call has returned.
    c.pose = [g](float t) {
        Pose p;
        const Vector3 dir(g.direction.x, 0, g.direction.y);
        const float phi = t / g.cycle;
        // The distance the body covers during one contact; at 1.4 m/s, stance 0.6 and cycle 0.9 it
        // is 0.756 m, so the ankle slides from 0.378 ahead to 0.378 behind.
        const float stride = g.speed * g.stance * g.cycle;
        const float width = 0.10f + 0.05f * std::abs(g.direction.x);
        p.root = dir * (g.speed * t);

        const float midStance = std::cos(2 * kPi * (phi - g.stance * 0.5f));  // 1: left foot carries
        // Twice the rate of midStance, so it peaks in the middle of both the left and the right
        // contact.
        const float bob = std::cos(4 * kPi * (phi - g.stance * 0.5f));
        const float twist = (g.run ? 9.0f : 6.0f) * std::cos(2 * kPi * phi) * g.direction.y;
        const float roll = -2.0f * midStance;
        // The Hips shift over the carrying foot, -X for the left. A walk is highest at mid-stance
        // and a run lowest there, hence the flipped sign of the bob.
        p.hips = Vector3(-0.02f * midStance * (g.run ? 0.5f : 1.0f), g.hipsHeight + (g.run ? -g.bob : g.bob) * bob, 0);
        const Quaternion hipsModel = Rot(0, twist, roll);
        p[RigBone::Hips] = hipsModel;

        // The cross of up and the travel direction is the axis that tips the body along its path:
        // for forward travel it is +X, a positive pitch.
        const Quaternion lean = AngleAxis(g.lean, eng::Cross(Vector3(0, 1, 0), dir));
        const Quaternion spineModel = lean * Rot(g.run ? 2.0f : 0.0f, 0.2f * twist, 0);
        // Twists and rolls against the Hips, so the shoulders counter the pelvis. The head ignores
        // both and only nods with the bob, and the neck sits halfway between chest and head.
        const Quaternion chestModel = lean * Rot(0, -0.6f * twist, -0.5f * roll);
        const Quaternion headModel = Rot(2.0f * bob * (g.run ? 1.0f : 0.5f), 0, 0);
        const Quaternion neckModel = glm::slerp(chestModel, headModel, 0.5f);
        // Each line divides by the rotation of the bone before it, so the order has to follow the
        // chain from Hips to Head.
        p[RigBone::Spine] = Inverse(hipsModel) * spineModel;
        p[RigBone::Chest] = Inverse(spineModel) * chestModel;
        p[RigBone::Neck] = Inverse(chestModel) * neckModel;
        p[RigBone::Head] = Inverse(neckModel) * headModel;

        const Vector3 kneeHint = hipsModel * Vector3(0, 0, 1);
        for (int leg = 0; leg < 2; ++leg) {
            const bool left = leg == 0;
            const float ph = Frac(phi + (left ? 0.0f : 0.5f));
            float x, lift = 0, pitch = 0;
            if (ph < g.stance) {
                // Linear in phase, which cancels the steady root motion; easing here would make
                // the planted foot slide.
                x = stride * 0.5f - (ph / g.stance) * stride;
            } else {
                const float u = (ph - g.stance) / (1 - g.stance);
                // Starts at minus half a stride and ends at plus half, the same points where the
                // contact ends and begins, so the ankle path has no gap.
                x = -stride * 0.5f + stride * (1 - std::cos(kPi * u)) * 0.5f;
                lift = g.lift * std::sin(kPi * u);
                // Both sines are zero at either end of the swing, so the foot is level when it
                // leaves and when it lands. A walk reaches about 20.6 degrees at u = 0.75.
                pitch = (g.run ? 30.0f : 15.0f) * std::sin(kPi * u) - 10.0f * std::sin(2 * kPi * u);
            }
            const Vector3 foot = Vector3(left ? -width : width, hum::kAnkleHeight + lift, 0) + dir * x;
            SolveLeg(p, left, foot, kneeHint, Rot(pitch, 0, 0));
            (left ? p.leftFootIK : p.rightFootIK) = ContactWeight(ph, g.stance);
        }

        // Arms swing against the legs: the left arm comes forward with the right leg.
        const float sign = g.direction.y < -0.1f ? -1.0f : 1.0f;
        // A sideways gait keeps 35 percent of the arm swing, 7.7 of 22 degrees, instead of none.
        // Backward travel reverses the sign because the legs do too.
        const float amount = g.armSwing * std::max(std::abs(g.direction.y), 0.35f) * sign;
        const float swing = amount * std::cos(2 * kPi * phi);
        const float shoulderLift = g.run ? 4.0f : 0.0f;
        p[RigBone::LeftShoulder] = Rot(0, 0, -shoulderLift);
        p[RigBone::RightShoulder] = Rot(0, 0, shoulderLift);
        p[RigBone::LeftUpperArm] = Swing({0, 0, 1}, -swing) * Swing({-1, 0, 0}, 8);
        p[RigBone::RightUpperArm] = Swing({0, 0, 1}, swing) * Swing({1, 0, 0}, 8);
        // The elbow bends further only while its arm is forward: a run with 40 degrees of swing
        // and 80 of elbow peaks at 96.
        p[RigBone::LeftLowerArm] = Swing({0, 0, 1}, g.elbow + 0.4f * std::max(0.0f, -swing));
        p[RigBone::RightLowerArm] = Swing({0, 0, 1}, g.elbow + 0.4f * std::max(0.0f, swing));
        return p;
    };
    return c;
}

ClipRecipe KeyPoses(std::string name, float length, bool loop, std::vector<KeyPose> keys,
                  std::function<void(Pose&, float)> overlay) {
    // Keys may come in any order, but there must be at least one, as the pose function reads the
    // first without a check.
    std::sort(keys.begin(), keys.end(), [](const KeyPose& a, const KeyPose& b) { return a.time < b.time; });
    ClipRecipe c;
    c.name = std::move(name);
    c.length = length;
    c.loop = loop;
    c.pose = [keys, length, loop, overlay](float t) {
        // Bones a key doesn't list stay at identity; nothing carries over from the key before.
        auto poseOf = [](const KeyPose& k) {
            Pose p;
            for (const auto& [bone, e] : k.euler) p[bone] = Rot(e.x, e.y, e.z);
            p.hips = k.hips;
            p.leftFootIK = p.rightFootIK = k.footIK;
            return p;
        };
        // Finds the last key at or before t. Before the first key the clamp below gives 0, so that
        // key is held.
        size_t i = 0;
        while (i + 1 < keys.size() && keys[i + 1].time <= t) ++i;
        const KeyPose& a = keys[i];
        // Past the last key a one-shot clip holds it, while a loop eases on to the first key
        // placed one length later. With keys at 0 and 1.5 in a 3 s loop, t = 2.25 is halfway back
        // and u is 0.5.
        const bool wrap = i + 1 >= keys.size();
        if (wrap && !loop) {
            Pose p = poseOf(a);
            if (overlay) overlay(p, t);
            return p;
        }
        const KeyPose& b = wrap ? keys[0] : keys[i + 1];
        const float tb = wrap ? length + b.time : b.time;
        const float u = tb > a.time ? Smooth(std::clamp((t - a.time) / (tb - a.time), 0.0f, 1.0f)) : 0.0f;
        Pose pa = poseOf(a), pb = poseOf(b), p;
        for (size_t k = 0; k < pa.local.size(); ++k) p.local[k] = glm::slerp(pa.local[k], pb.local[k], u);
        p.hips = pa.hips + (pb.hips - pa.hips) * u;
        p.leftFootIK = pa.leftFootIK + (pb.leftFootIK - pa.leftFootIK) * u;
        p.rightFootIK = p.leftFootIK;
        // Runs last, so an overlay sees the blended Hips and can override any bone.
        if (overlay) overlay(p, t);
        return p;
    };
    return c;
}

}  // namespace clipgen
