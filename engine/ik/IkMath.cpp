/*
 * Poses limbs and chains by turning bones in world space, without setting a position. Each solver
 * reads joint positions, works out where joints or directions should be, and applies the turns to
 * the transforms. Turning a parent moves the joints below it, so positions are read again between
 * steps, and bones must be passed parent first.
 */
#include "engine/ik/IkMath.h"

#include "engine/core/Transform.h"

namespace eng::ik {

namespace {
// Up is replaced by right when d is within about 8 degrees of vertical, where the cross product
// would shrink toward zero. d must have unit length.
Vector3 AnyPerpendicular(const Vector3& d) {
    Vector3 ref = std::fabs(d.y) < 0.99f ? Vec3Up : Vec3Right;
    return Normalized(Cross(d, ref));
}
}  // namespace

void SolveTwoBone(Transform& upper, Transform& mid, Transform& end, const Vector3& goal, float weight,
                  const Vector3& bendDirection) {
    if (weight <= 0) return;
    const Vector3 a = upper.Position();
    const Vector3 b = mid.Position();
    const Vector3 c = end.Position();
    const Vector3 t = Lerp(c, goal, weight);
    const float l1 = Distance(a, b);
    const float l2 = Distance(b, c);
    Vector3 axis = t - a;
    float d = Magnitude(axis);
    if (d < 1e-6f || l1 < 1e-6f || l2 < 1e-6f) return;
    const Vector3 dirT = axis / d;
    // Keeps the triangle solvable and never quite flat. With two bones of 0.5, a goal 1.2 away is
    // treated as 0.9999 away.
    d = Clamp(d, std::fabs(l1 - l2) + 1e-4f, l1 + l2 - 1e-4f);

    Vector3 bend = SqrMagnitude(bendDirection) > 1e-12f ? bendDirection : (b - a);
    Vector3 perp = bend - dirT * Dot(bend, dirT);
    if (SqrMagnitude(perp) < 1e-10f) {
        // Straight limb: bend in the plane it had, or any plane.
        Vector3 n = Cross(b - a, c - b);
        perp = SqrMagnitude(n) > 1e-10f ? Cross(n, dirT) : AnyPerpendicular(dirT);
    }
    perp = Normalized(perp);

    // Law of cosines for the angle at the upper joint. With l1 = l2 = 0.5 and d = 0.8, cosA is 0.8
    // and sinA 0.6, so the middle joint lands 0.4 along dirT and 0.3 to the side.
    const float cosA = Clamp((l1 * l1 + d * d - l2 * l2) / (2 * l1 * d), -1.0f, 1.0f);
    const float sinA = std::sqrt(std::max(0.0f, 1 - cosA * cosA));
    const Vector3 newB = a + (dirT * cosA + perp * sinA) * l1;
    upper.SetRotation(FromToRotation(b - a, newB - a) * upper.Rotation());

    // Turning upper has carried both joints along, so b and c are out of date.
    const Vector3 b2 = mid.Position();
    const Vector3 c2 = end.Position();
    const Vector3 reach = a + dirT * d;
    mid.SetRotation(FromToRotation(c2 - b2, reach - b2) * mid.Rotation());
}

Vector3 BlendAimTarget(const Vector3& origin, const Vector3& currentDir, const Vector3& target, float weight) {
    if (weight >= 1) return target;
    const float dist = Distance(origin, target);
    const Vector3 from = origin + Normalized(currentDir) * dist;
    return origin + Slerp(from - origin, target - origin, Clamp01(weight));
}

void AimChain(Transform* const* bones, int count, Transform& aimed, const Vector3& localAxis, const Vector3& target,
              float weight, int iterations) {
    if (weight <= 0 || count <= 0) return;
    // Blended once before any bone turns; blending inside the loop would apply the weight again on
    // each pass.
    const Vector3 goal = BlendAimTarget(aimed.Position(), aimed.Rotation() * localAxis, target, weight);
    for (int it = 0; it < iterations; ++it) {
        for (int i = 0; i < count; ++i) {
            Vector3 dir = aimed.Rotation() * localAxis;
            Vector3 to = goal - aimed.Position();
            if (SqrMagnitude(to) < 1e-10f) return;
            // Measured afresh for each bone, so it is the turn still left. With three bones the
            // shares are 1/3, 1/2 and 1 of that remainder.
            Quaternion r = FromToRotation(dir, to);
            // Even share: the first bone takes 1/count of the turn, the last whatever is left.
            float share = 1.0f / static_cast<float>(count - i);
            Transform* bone = bones[i];
            bone->SetRotation(Slerp(QuatIdentity(), r, share) * bone->Rotation());
        }
        if (Angle(aimed.Rotation() * localAxis, goal - aimed.Position()) < 0.01f) break;
    }
}

void SolveReachChain(Transform* const* bones, int count, const Vector3& goal, float weight, int iterations,
                     float tolerance, Vector3* p, float* len) {
    if (weight <= 0 || count < 2) return;
    for (int i = 0; i < count; ++i) p[i] = bones[i]->Position();
    float total = 0;
    for (int i = 0; i + 1 < count; ++i) {
        len[i] = Distance(p[i], p[i + 1]);
        total += len[i];
    }
    const Vector3 root = p[0];
    const Vector3 t = Lerp(p[count - 1], goal, weight);
    if (Distance(root, t) >= total) {
        // Out of reach: a straight chain toward the goal.
        Vector3 dir = Normalized(t - root);
        for (int i = 1; i < count; ++i) p[i] = p[i - 1] + dir * len[i - 1];
    } else {
        for (int it = 0; it < iterations; ++it) {
            // The backward pass pins the end to the goal and lets the root drift; the forward pass
            // pins the root again. The end's remaining distance is therefore checked only after
            // both.
            p[count - 1] = t;
            for (int i = count - 2; i >= 0; --i) p[i] = p[i + 1] + Normalized(p[i] - p[i + 1]) * len[i];
            p[0] = root;
            for (int i = 1; i < count; ++i) p[i] = p[i - 1] + Normalized(p[i] - p[i - 1]) * len[i - 1];
            if (Distance(p[count - 1], t) < tolerance) break;
        }
    }
    // Rotations from the solved joint positions, root first; lengths stay as they were.
    for (int i = 0; i + 1 < count; ++i) {
        // Uses the live positions, since the turns of earlier bones have already moved this one.
        Vector3 from = bones[i + 1]->Position() - bones[i]->Position();
        Vector3 to = p[i + 1] - bones[i]->Position();
        bones[i]->SetRotation(FromToRotation(from, to) * bones[i]->Rotation());
    }
}

}  // namespace eng::ik
