/*
 * Declares the value types, constants and free functions for the engine's maths. The vector and
 * matrix types are GLM aliases, so GLM's own operators work on them, but angles passed to the
 * functions here are degrees, not GLM's radians. Rotations are built by Euler, AngleAxis,
 * LookRotation and FromToRotation, combined with *, and applied with Rotate or through the matrix
 * from TRS. In a product the right-hand rotation acts first.
 */
#pragma once
// Math conventions of the engine: left-handed, +X right, +Y up, +Z forward.
// Euler angles are degrees applied Z, then X, then Y; read back each in [0, 360).
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace eng {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Vector2Int = glm::ivec2;
using Matrix4 = glm::mat4;

// GLM keeps x, y, z, w in memory; its constructor takes w first, so we never call it directly.
using Quaternion = glm::quat;

// Opaque white by default. Comparison is exact per channel, with no tolerance.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
};

namespace math {
inline constexpr float PI = 3.14159265358979323846f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
// The smallest positive float, not the gap above 1 that numeric_limits epsilon gives, so as a
// threshold it rejects little but zero.
inline constexpr float Epsilon = std::numeric_limits<float>::denorm_min();
}  // namespace math

inline Quaternion Quat(float x, float y, float z, float w) { return Quaternion(w, x, y, z); }
inline Quaternion QuatIdentity() { return Quat(0, 0, 0, 1); }

inline constexpr Vector3 Vec3Zero{0, 0, 0};
inline constexpr Vector3 Vec3One{1, 1, 1};
inline constexpr Vector3 Vec3Up{0, 1, 0};
inline constexpr Vector3 Vec3Down{0, -1, 0};
inline constexpr Vector3 Vec3Forward{0, 0, 1};
inline constexpr Vector3 Vec3Back{0, 0, -1};
inline constexpr Vector3 Vec3Right{1, 0, 0};
inline constexpr Vector3 Vec3Left{-1, 0, 0};

// Scalars
float Clamp(float v, float lo, float hi);
int Clamp(int v, int lo, int hi);
float Clamp01(float v);
// t is held to 0..1 in the Lerp and Slerp functions; the unclamped forms extrapolate, so 0 to 10
// at 1.5 gives 15.
float Lerp(float a, float b, float t);
float LerpUnclamped(float a, float b, float t);
float InverseLerp(float a, float b, float v);
float LerpAngle(float a, float b, float t);
// maxDelta is the step for this call, so a speed has to be multiplied by the frame time first; a
// negative step moves away from the target.
float MoveTowards(float current, float target, float maxDelta);
float MoveTowardsAngle(float current, float target, float maxDelta);
float Repeat(float t, float length);
float PingPong(float t, float length);
float DeltaAngle(float current, float target);
float Sign(float v);  // 1 for zero and positive, -1 for negative
bool Approximately(float a, float b);
float RoundHalfEven(float v);
int RoundToInt(float v);
int FloorToInt(float v);
int CeilToInt(float v);
float SmoothStep(float from, float to, float t);
// velocity carries the spring's state, so the caller keeps it between calls and hands the same
// variable back, starting from 0 at rest. smoothTime and deltaTime share one unit.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = std::numeric_limits<float>::infinity());

// Vectors
float Magnitude(const Vector3& v);
float SqrMagnitude(const Vector3& v);
Vector3 Normalized(const Vector3& v);  // zero for very short vectors
Vector2 Normalized(const Vector2& v);
float Distance(const Vector3& a, const Vector3& b);
float Dot(const Vector3& a, const Vector3& b);
Vector3 Cross(const Vector3& a, const Vector3& b);
Vector3 Lerp(const Vector3& a, const Vector3& b, float t);
Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t);
Vector2 Lerp(const Vector2& a, const Vector2& b, float t);
Vector3 Slerp(const Vector3& a, const Vector3& b, float t);
Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta);
Vector3 ClampMagnitude(const Vector3& v, float maxLength);
Vector2 ClampMagnitude(const Vector2& v, float maxLength);
Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal);
Vector3 Project(const Vector3& v, const Vector3& onNormal);
// normal must be unit length: (1, -1, 0) off (0, 1, 0) gives (1, 1, 0).
Vector3 Reflect(const Vector3& dir, const Vector3& normal);
float Angle(const Vector3& from, const Vector3& to);  // degrees
// The sign follows the turn about axis: forward to right about up is +90, right to forward is -90.
float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis);
Vector3 Scale(const Vector3& a, const Vector3& b);
Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity, float smoothTime,
                   float deltaTime, float maxSpeed = std::numeric_limits<float>::infinity());

// Rotations
Quaternion Euler(float x, float y, float z);
Quaternion Euler(const Vector3& degrees);
Vector3 EulerAngles(const Quaternion& q);  // each in [0, 360)
Quaternion AngleAxis(float degrees, const Vector3& axis);
Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vec3Up);
Quaternion FromToRotation(const Vector3& from, const Vector3& to);
Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta);
Quaternion Inverse(const Quaternion& q);
// Between 0 and 180, as q and -q count as the same rotation.
float Angle(const Quaternion& a, const Quaternion& b);  // degrees
Quaternion NormalizedQ(const Quaternion& q);
// q must be unit length, as GLM's product with a vector doesn't normalise it.
inline Vector3 Rotate(const Quaternion& q, const Vector3& v) { return q * v; }

// Matrices (TRS in our frame)
Matrix4 TRS(const Vector3& t, const Quaternion& r, const Vector3& s);

}  // namespace eng
