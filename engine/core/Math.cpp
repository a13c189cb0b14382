/*
 * Implements the scalar, vector and rotation helpers on top of GLM, with no state kept between
 * calls. The angle helpers build on Repeat and DeltaAngle, and the vector SmoothDamp runs the
 * scalar one per axis. Several functions test for degenerate input first and return zero or
 * identity instead of dividing by a length near zero. Blended quaternions go through NormalizedQ
 * to shed rounding drift.
 */
#include "engine/core/Math.h"

#include <glm/gtc/matrix_transform.hpp>

namespace eng {

float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// Where v lies between a and b: 15 between 10 and 20 gives 0.5. Equal ends give 0 instead of a
// division by zero.
float InverseLerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.0f; }

// Floor makes negatives wrap upwards: -30 with length 360 gives -30 + 360 = 330. The clamp holds
// rounding error inside 0 to length, and length must be above zero.
float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }
// Folds a wave of period 2 * length: t 5 with length 3 gives 3 - |5 - 3| = 1.
float PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    return length - std::fabs(t - length);
}
// Shortest signed turn, in (-180, 180]: from 350 to 10, -340 wraps to 20; from 10 to 350, 340
// becomes -20.
float DeltaAngle(float current, float target) {
    float d = Repeat(target - current, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    return d;
}
float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }
float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}
// Aims at current + d, not at target, to go the short way. The result isn't wrapped: 358 towards
// 10 by 5 gives 363.
float MoveTowardsAngle(float current, float target, float maxDelta) {
    float d = DeltaAngle(current, target);
    if (-maxDelta < d && d < maxDelta) return target;
    return MoveTowards(current, current + d, maxDelta);
}
float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }
// Relative tolerance, so near 1,000,000 values less than about 1 apart match; the tiny second term
// lets 0 equal 0 under the strict comparison.
bool Approximately(float a, float b) {
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), math::Epsilon * 8.0f);
}
float RoundHalfEven(float v) { return std::nearbyint(v); }  // default rounding mode: to nearest even
int RoundToInt(float v) { return static_cast<int>(RoundHalfEven(v)); }
int FloorToInt(float v) { return static_cast<int>(std::floor(v)); }
int CeilToInt(float v) { return static_cast<int>(std::ceil(v)); }
// The cubic has zero slope at both ends, so motion eases in and out: t 0.25 becomes 0.15625.
float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}

// Critically damped spring (Game Programming Gems 4, 1.10 approximation).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime, float maxSpeed) {
    // Keeps omega finite when smoothTime is zero or negative.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float originalTo = target;
    float maxChange = maxSpeed * smoothTime;
    // Limits the gap the spring sees to maxSpeed * smoothTime; the infinite default leaves it
    // alone.
    change = Clamp(change, -maxChange, maxChange);
    target = current - change;
    float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * exp;
    float output = target + (change + temp) * exp;
    // True when the step passed the target, from either side: going from 0 to 10, an output of
    // 10.2 is set to 10 and velocity becomes 0.
    if ((originalTo - current > 0.0f) == (output > originalTo)) {
        output = originalTo;
        velocity = deltaTime > 0 ? (output - originalTo) / deltaTime : 0.0f;
    }
    return output;
}

float Magnitude(const Vector3& v) { return std::sqrt(SqrMagnitude(v)); }
float SqrMagnitude(const Vector3& v) { return v.x * v.x + v.y * v.y + v.z * v.z; }
Vector3 Normalized(const Vector3& v) {
    float m = Magnitude(v);
    return m > 1e-5f ? v / m : Vec3Zero;
}
Vector2 Normalized(const Vector2& v) {
    float m = std::sqrt(v.x * v.x + v.y * v.y);
    return m > 1e-5f ? v / m : Vector2(0, 0);
}
float Distance(const Vector3& a, const Vector3& b) { return Magnitude(a - b); }
float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// Left-handed frame: the usual component formula, read with +Z forward.
Vector3 Cross(const Vector3& a, const Vector3& b) { return glm::cross(a, b); }
Vector3 Lerp(const Vector3& a, const Vector3& b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }
Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * t; }
Vector2 Lerp(const Vector2& a, const Vector2& b, float t) { return a + (b - a) * Clamp01(t); }

// Turns the direction and blends the length separately: halfway from (0, 0, 2) to (4, 0, 0) is
// length 3 at 45 degrees, about (2.12, 0, 2.12).
Vector3 Slerp(const Vector3& a, const Vector3& b, float t) {
    t = Clamp01(t);
    float la = Magnitude(a), lb = Magnitude(b);
    if (la < 1e-6f || lb < 1e-6f) return LerpUnclamped(a, b, t);
    Vector3 na = a / la, nb = b / lb;
    float dot = Clamp(Dot(na, nb), -1.0f, 1.0f);
    float theta = std::acos(dot) * t;
    Vector3 dir;
    // Nearly parallel vectors have a cross product too short to give a steady axis, so blend
    // linearly.
    if (dot > 0.9995f) {
        dir = Normalized(LerpUnclamped(na, nb, t));
    } else {
        Vector3 axis = Cross(na, nb);
        if (SqrMagnitude(axis) < 1e-12f) {  // opposite: any perpendicular axis
            axis = Cross(na, std::fabs(na.x) < 0.9f ? Vec3Right : Vec3Up);
        }
        axis = Normalized(axis);
        dir = glm::angleAxis(theta, axis) * na;
    }
    return dir * LerpUnclamped(la, lb, t);
}

Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta) {
    Vector3 d = target - current;
    float sq = SqrMagnitude(d);
    // The first test avoids dividing by zero; the sign test is needed because squaring would hide
    // a negative step.
    if (sq == 0.0f || (maxDistanceDelta >= 0 && sq <= maxDistanceDelta * maxDistanceDelta)) return target;
    return current + d / std::sqrt(sq) * maxDistanceDelta;
}
Vector3 ClampMagnitude(const Vector3& v, float maxLength) {
    float sq = SqrMagnitude(v);
    if (sq > maxLength * maxLength) return v / std::sqrt(sq) * maxLength;
    return v;
}
Vector2 ClampMagnitude(const Vector2& v, float maxLength) {
    float sq = v.x * v.x + v.y * v.y;
    if (sq > maxLength * maxLength) return v / std::sqrt(sq) * maxLength;
    return v;
}
// onNormal needn't be unit length, as dividing by its squared length makes up for it: (3, 4, 0) on
// (2, 0, 0) is (2, 0, 0) * 6 / 4 = (3, 0, 0).
Vector3 Project(const Vector3& v, const Vector3& onNormal) {
    float sq = SqrMagnitude(onNormal);
    if (sq < math::Epsilon) return Vec3Zero;
    return onNormal * (Dot(v, onNormal) / sq);
}
Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) { return v - Project(v, planeNormal); }
Vector3 Reflect(const Vector3& dir, const Vector3& normal) { return dir - 2.0f * Dot(normal, dir) * normal; }
float Angle(const Vector3& from, const Vector3& to) {
    float denom = std::sqrt(SqrMagnitude(from) * SqrMagnitude(to));
    if (denom < 1e-15f) return 0.0f;
    return std::acos(Clamp(Dot(from, to) / denom, -1.0f, 1.0f)) * math::Rad2Deg;
}
float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    float a = Angle(from, to);
    return Dot(axis, Cross(from, to)) < 0 ? -a : a;
}
Vector3 Scale(const Vector3& a, const Vector3& b) { return a * b; }
Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity, float smoothTime,
                   float deltaTime, float maxSpeed) {
    return {SmoothDamp(current.x, target.x, velocity.x, smoothTime, deltaTime, maxSpeed),
            SmoothDamp(current.y, target.y, velocity.y, smoothTime, deltaTime, maxSpeed),
            SmoothDamp(current.z, target.z, velocity.z, smoothTime, deltaTime, maxSpeed)};
}

Quaternion AngleAxis(float degrees, const Vector3& axis) {
    float m = Magnitude(axis);
    if (m < 1e-6f) return QuatIdentity();
    return glm::angleAxis(degrees * math::Deg2Rad, axis / m);
}

// Applied Z, then X, then Y: q = qy * qx * qz.
Quaternion Euler(float x, float y, float z) {
    return AngleAxis(y, Vec3Up) * AngleAxis(x, Vec3Right) * AngleAxis(z, Vec3Forward);
}
Quaternion Euler(const Vector3& d) { return Euler(d.x, d.y, d.z); }

static float Wrap360(float deg) {
    float r = std::fmod(deg, 360.0f);
    if (r < 0) r += 360.0f;
    // A tiny negative plus 360 can round to exactly 360, which must read as 0.
    if (r >= 360.0f) r -= 360.0f;
    return r;
}

Vector3 EulerAngles(const Quaternion& qIn) {
    Quaternion q = NormalizedQ(qIn);
    // Rotation matrix of Ry * Rx * Rz; pull out x from m[2][1] (row 1, column 2 in row-major terms).
    Matrix4 m = glm::mat4_cast(q);
    // glm is column-major: m[col][row]
    float r12 = m[2][1];  // row 1, col 2
    // For Ry * Rx * Rz this entry is -sin x; rounding could push it past 1, where asin gives NaN.
    float sx = Clamp(-r12, -1.0f, 1.0f);
    // asin covers only -90 to 90, so angles may come back as an equal set: Euler(100, 0, 0) reads
    // as about (80, 180, 180).
    float x = std::asin(sx);
    float y, z;
    if (std::fabs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);  // r02, r22
        z = std::atan2(m[0][1], m[1][1]);  // r10, r11
    } else {  // gimbal lock: put everything into y
        // Y and Z now turn about one line and only their combination is known: Euler(90, 30, 10)
        // reads as about (90, 20, 0).
        y = std::atan2(-m[0][2], m[0][0]);  // -r20, r00
        z = 0.0f;
    }
    return {Wrap360(x * math::Rad2Deg), Wrap360(y * math::Rad2Deg), Wrap360(z * math::Rad2Deg)};
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
    Vector3 f = Normalized(forward);
    if (SqrMagnitude(f) < 1e-12f) return QuatIdentity();
    Vector3 r = Cross(up, f);
    if (SqrMagnitude(r) < 1e-12f) {
        // forward parallel to up: rotate from +Z
        return FromToRotation(Vec3Forward, f);
    }
    r = Normalized(r);
    // Rebuilt from f and r because up need not be perpendicular to forward.
    Vector3 u = Cross(f, r);
    glm::mat3 m(r, u, f);  // columns: right, up, forward
    return NormalizedQ(glm::quat_cast(m));
}

Quaternion FromToRotation(const Vector3& from, const Vector3& to) {
    Vector3 a = Normalized(from), b = Normalized(to);
    if (SqrMagnitude(a) < 1e-12f || SqrMagnitude(b) < 1e-12f) return QuatIdentity();
    float d = Clamp(Dot(a, b), -1.0f, 1.0f);
    if (d > 0.999999f) return QuatIdentity();
    // Opposite directions leave no single axis and would bring s below close to zero, so take a
    // half turn about a perpendicular.
    if (d < -0.999999f) {
        Vector3 axis = Cross(Vec3Right, a);
        if (SqrMagnitude(axis) < 1e-6f) axis = Cross(Vec3Up, a);
        return AngleAxis(180.0f, axis);
    }
    Vector3 axis = Cross(a, b);
    // s is twice the cosine of the half angle, so dividing the cross product by it leaves the
    // half-angle sine: at 90 degrees d is 0, s 1.414 and w 0.707.
    float s = std::sqrt((1 + d) * 2);
    return NormalizedQ(Quat(axis.x / s, axis.y / s, axis.z / s, s * 0.5f));
}

Quaternion NormalizedQ(const Quaternion& q) {
    float m = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    if (m < 1e-12f) return QuatIdentity();
    return Quat(q.x / m, q.y / m, q.z / m, q.w / m);
}

Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return NormalizedQ(glm::slerp(a, b, Clamp01(t)));
}
Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t) {
    t = Clamp01(t);
    float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // q and -q are the same rotation; flipping takes the shorter way.
    Quaternion bb = dot < 0 ? -b : b;
    return NormalizedQ(Quat(a.x + (bb.x - a.x) * t, a.y + (bb.y - a.y) * t, a.z + (bb.z - a.z) * t,
                            a.w + (bb.w - a.w) * t));
}
float Angle(const Quaternion& a, const Quaternion& b) {
    float dot = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
    dot = std::min(dot, 1.0f);
    // The dot is the cosine of half the angle, hence the doubling; rotations within about 0.16
    // degrees count as equal.
    return dot > 1.0f - 1e-6f ? 0.0f : std::acos(dot) * 2.0f * math::Rad2Deg;
}
Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta) {
    float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    return NormalizedQ(glm::slerp(from, to, std::min(1.0f, maxDegreesDelta / angle)));
}
Quaternion Inverse(const Quaternion& q) { return glm::inverse(q); }

// Scales first, then rotates, then moves; r must be unit length, as mat4_cast doesn't normalise.
Matrix4 TRS(const Vector3& t, const Quaternion& r, const Vector3& s) {
    Matrix4 m = glm::mat4_cast(r);
    m[0] *= s.x;
    m[1] *= s.y;
    m[2] *= s.z;
    m[3] = Vector4(t, 1.0f);
    return m;
}

}  // namespace eng
