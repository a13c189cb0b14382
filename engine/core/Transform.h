#pragma once
// Position, rotation and scale of an object, local to its parent.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

class Transform final : public Component {
    friend struct StepDetect<Transform>;

public:
    const TypeInfo& Type() const override;
    static constexpr std::string_view TypeName = "Transform";

    Vector3 LocalPosition() const { return _localPosition; }
    Quaternion LocalRotation() const { return _localRotation; }
    Vector3 LocalScale() const { return _localScale; }
    Vector3 LocalEulerAngles() const { return EulerAngles(_localRotation); }
    void SetLocalPosition(const Vector3& p) { _localPosition = p; }
    void SetLocalRotation(const Quaternion& r) { _localRotation = NormalizedQ(r); }
    void SetLocalScale(const Vector3& s) { _localScale = s; }
    void SetLocalEulerAngles(const Vector3& e) { _localRotation = Euler(e); }

    Vector3 Position() const;
    Quaternion Rotation() const;
    Vector3 LossyScale() const;
    Vector3 EulerAnglesWorld() const { return EulerAngles(Rotation()); }
    void SetPosition(const Vector3& p);
    void SetRotation(const Quaternion& r);
    void SetEulerAngles(const Vector3& e) { SetRotation(Euler(e)); }
    void SetPositionAndRotation(const Vector3& p, const Quaternion& r) {
        SetPosition(p);
        SetRotation(r);
    }

    Vector3 Forward() const { return Rotation() * Vec3Forward; }
    Vector3 Right() const { return Rotation() * Vec3Right; }
    Vector3 Up() const { return Rotation() * Vec3Up; }
    void SetForward(const Vector3& f) { SetRotation(LookRotation(f, Vec3Up)); }

    Matrix4 LocalToWorld() const;
    Matrix4 WorldToLocal() const;
    Vector3 TransformPoint(const Vector3& p) const;
    Vector3 InverseTransformPoint(const Vector3& p) const;
    Vector3 TransformDirection(const Vector3& d) const { return Rotation() * d; }
    Vector3 InverseTransformDirection(const Vector3& d) const { return Inverse(Rotation()) * d; }
    Vector3 TransformVector(const Vector3& v) const;
    Vector3 InverseTransformVector(const Vector3& v) const;

    void Translate(const Vector3& d, bool worldSpace = false);
    void Rotate(const Vector3& eulerDegrees, bool worldSpace = false);
    void RotateAround(const Vector3& point, const Vector3& axis, float degrees);
    void LookAt(const Vector3& target, const Vector3& up = Vec3Up);

    Transform* Parent() const { return _parent; }
    // Keeps the world pose unless worldPositionStays is false.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    const std::vector<Transform*>& Children() const { return _children; }
    int ChildCount() const { return static_cast<int>(_children.size()); }
    Transform* GetChild(int i) const { return _children[static_cast<size_t>(i)]; }
    Transform* Find(std::string_view path) const;  // "a/b/c" among descendants by name
    Transform* FindDeep(std::string_view name) const;
    Transform* Root();
    bool IsChildOf(const Transform* t) const;
    int SiblingIndex() const;
    void SetSiblingIndex(int index);

private:
    friend class GameObject;
    friend class World;
    friend class SceneLoader;
    Vector3 _localPosition{0, 0, 0};
    Quaternion _localRotation = QuatIdentity();
    Vector3 _localScale{1, 1, 1};
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
};

}  // namespace eng

#include "engine/core/GameObject.h"
