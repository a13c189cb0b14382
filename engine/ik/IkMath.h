#pragma once
// Allocation-free solver kernels on transforms, shared by the IK components and by callers that
// solve a chain directly (an animator's foot goals, a puppet's limbs).
#include "engine/core/Math.h"

namespace eng {
class Transform;
}

namespace eng::ik {

// Bends upper-mid-end so the end reaches Lerp(end, goal, weight), clamped to the limb's reach.
// bendDirection points from the upper joint toward where the middle joint should go; zero keeps
// the limb's current bend plane.
void SolveTwoBone(Transform& upper, Transform& mid, Transform& end, const Vector3& goal, float weight,
                  const Vector3& bendDirection = Vec3Zero);

// Turns the chain so the aimed transform's local axis points at target; each bone takes an even
// share of the turn. A few iterations absorb the offset between the bones and the aimed transform.
void AimChain(Transform* const* bones, int count, Transform& aimed, const Vector3& localAxis, const Vector3& target,
              float weight, int iterations);

// Forward-and-backward reaching over a chain of joints; the first stays put. positions and lengths
// are caller scratch of count and count - 1 entries.
void SolveReachChain(Transform* const* bones, int count, const Vector3& goal, float weight, int iterations,
                     float tolerance, Vector3* positions, float* lengths);

// The target moved toward from the current aim by weight: keeps the distance, turns the direction.
Vector3 BlendAimTarget(const Vector3& origin, const Vector3& currentDir, const Vector3& target, float weight);

}  // namespace eng::ik
