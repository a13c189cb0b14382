#pragma once
// Position, rotation and scale of an object, local to its parent. The world pose is cached and
// rebuilt on the next read after a local change anywhere up its parent chain: a change marks the
// transform and everything below it stale (a stale transform's children are always stale too, so
// marking stops at the first one already stale).
#include <cstdint>
#include <cstring>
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
    void SetLocalPosition(const Vector3& p) { Assign(_localPosition, p); }
    void SetLocalRotation(const Quaternion& r) { Assign(_localRotation, NormalizedQ(r)); }
    void SetLocalScale(const Vector3& s) {
        if (s != _localScale) ++s_scaleVersion;
        Assign(_localScale, s);
    }
    void SetLocalEulerAngles(const Vector3& e) { Assign(_localRotation, Euler(e)); }

    Vector3 Position() const { return Fresh()._worldPosition; }
    Quaternion Rotation() const { return Fresh()._worldRotation; }
    Vector3 LossyScale() const { return Fresh()._lossyScale; }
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

    const Matrix4& LocalToWorld() const { return Fresh()._world; }
    const Matrix4& WorldToLocal() const;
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
    // Moves on whenever any transform changes parent (layouts that depend on parents check it).
    static uint64_t ParentingVersion() { return s_parentingVersion; }
    // Moves on whenever any local scale changes: lossy scales change only then or on a reparenting.
    static uint64_t ScaleVersion() { return s_scaleVersion; }
    // Watched transforms (the UI's) move WatchedChangeVersion on with every real local change, so
    // hit tests notice elements moved through their Transform without walking the UI each frame.
    void SetChangeWatched(bool on) { _watched = on; }
    static uint64_t WatchedChangeVersion() { return s_watchedVersion; }
    // Moves on when a change (its own or a parent's) first reaches it after its world pose was
    // read: read the pose, keep the count, and an equal count later means nothing moved it.
    uint32_t Moves() const { return _moves; }
    // Asks the cache for the poses a pass is about to read (passes over crowds fetch ahead).
    void Prefetch() const {
        __builtin_prefetch(&_localPosition);
        __builtin_prefetch(&_stale);
    }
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
    static inline uint64_t s_parentingVersion = 0;
    static inline uint64_t s_scaleVersion = 0;
    static inline uint64_t s_watchedVersion = 0;
    friend class GameObject;
    friend class World;
    friend class SceneLoader;
    // A local value changed: only a real change (bit for bit) makes the world pose stale.
    template <class V>
    void Assign(V& field, const V& value) {
        if (std::memcmp(&field, &value, sizeof(V)) == 0) return;
        field = value;
        if (_watched) ++s_watchedVersion;
        Invalidate();
    }
    // Marks this transform and its subtree stale; whoever writes a local field or the parent
    // link directly calls it.
    void Invalidate();
    // This transform with its world pose up to date.
    const Transform& Fresh() const {
        if (_stale) Rebuild();
        return *this;
    }
    void Rebuild() const;

    // The local pose and the cached world pose lie together: a read of a fresh transform touches
    // one or two cache lines.
    Vector3 _localPosition{0, 0, 0};
    Quaternion _localRotation = QuatIdentity();
    Vector3 _localScale{1, 1, 1};
    Transform* _parent = nullptr;

    // Cache of the world pose, valid while _stale is false.
    mutable Vector3 _worldPosition{0, 0, 0};
    mutable Quaternion _worldRotation = QuatIdentity();
    mutable Vector3 _lossyScale{1, 1, 1};
    mutable bool _stale = true;
    mutable bool _inverseStale = true;
    bool _watched = false;
    uint32_t _moves = 0;
    std::vector<Transform*> _children;
    mutable Matrix4 _world{1.0f};
    mutable Matrix4 _worldInverse{1.0f};
};

}  // namespace eng

#include "engine/core/GameObject.h"
