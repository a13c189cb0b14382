#pragma once
// Flinch on a full-body solver: a hit on one of the body's colliders pushes the mapped effector
// along the force and turns the mapped bone about the hit, rising and falling over `length`.
#include <array>
#include <vector>

#include "engine/ik/FullBodySolver.h"

namespace eng {

// Which part of the body answers a hit on a collider.
struct HitPoint {
    Ref<Component> collider;
    FullBodyEffector effector = FullBodyEffector::Body;
    float effectorWeight = 1;  // metres of offset per unit force, times offsetScale
    Ref<Transform> bone;       // optional: turned about the hit point
    float boneWeight = 1;
};

template <>
struct Serde<HitPoint> {
    static void Read(const Json& j, HitPoint& m, LoadContext& ctx);
    static Json Write(const HitPoint& m, SaveContext& ctx);
    static void Copy(const HitPoint& s, HitPoint& d, CopyContext& ctx);
};

class HitReactionSolver : public Component {
    ENG_COMPONENT(HitReactionSolver, Component)
public:
    static void Describe(Schema<HitReactionSolver>& s);

    // Settings
    Ref<FullBodySolver> ik;
    std::vector<HitPoint> hitPoints;
    float length = 0.3f;       // seconds of one reaction
    float offsetScale = 0.1f;  // metres per unit force at the peak
    float maxOffset = 0.3f;
    float boneAngle = 15;      // degrees per unit force at the peak
    float maxAngle = 45;

    // False when the collider is not in the map.
    bool Hit(const Component* collider, const Vector3& force, const Vector3& point);
    bool InProgress() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Modify();
    void AfterSolve();
    static constexpr int kMaxActive = 8;
    struct Active {
        int point = -1;
        Vector3 force{0, 0, 0};
        Vector3 at{0, 0, 0};
        double start = 0;
    };
    float Curve(const Active& a) const;
    std::array<Active, kMaxActive> _active{};
    Ref<FullBodySolver> _hooked;
};

}  // namespace eng
