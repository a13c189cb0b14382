/*
 * Keeps a tree of poses: local values are stored, while world values are derived from the parent
 * chain on the first read after a change and cached. World-space setters convert their argument
 * into the parent's space and store it through Assign, which marks the subtree stale. Reparenting
 * moves an object between sibling and root lists, carries the scene down its subtree and lets the
 * World run the steps if its active state changed.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace eng {

const TypeInfo& Transform::Type() const { return TypeOf<Transform>(); }

void Transform::Invalidate() {
    if (_stale) return;  // its subtree is stale already
    _stale = true;
    ++_moves;
    for (Transform* c : _children) c->Invalidate();
}

// The same arithmetic, in the same order, as composing the whole chain on every read.
void Transform::Rebuild() const {
    const Matrix4 local = TRS(_localPosition, _localRotation, _localScale);
    if (_parent) {
        // Fresh climbs until it meets an ancestor that is not stale, so only the stale part of the
        // chain is rebuilt.
        const Transform& p = _parent->Fresh();
        _world = p._world * local;
        _worldPosition = Vector3(p._world * Vector4(_localPosition, 1.0f));
        _worldRotation = NormalizedQ(p._worldRotation * _localRotation);
        _lossyScale = p._lossyScale * _localScale;
    } else {
        _world = local;
        _worldPosition = _localPosition;
        _worldRotation = _localRotation;
        _lossyScale = _localScale;
    }
    _stale = false;
    // The inverse is left for WorldToLocal, so a transform that is only read forwards never pays
    // for it.
    _inverseStale = true;
}

const Matrix4& Transform::WorldToLocal() const {
    // Must come first: Rebuild is what sets _inverseStale after a change.
    Fresh();
    if (_inverseStale) {
        _worldInverse = glm::inverse(_world);
        _inverseStale = false;
    }
    return _worldInverse;
}

void Transform::SetPosition(const Vector3& p) {
    // With an unrotated, unscaled parent at (10, 0, 0), a world position of (12, 0, 0) is stored
    // as (2, 0, 0).
    Assign(_localPosition, _parent ? Vector3(_parent->WorldToLocal() * Vector4(p, 1.0f)) : p);
}
void Transform::SetRotation(const Quaternion& r) {
    Assign(_localRotation, _parent ? NormalizedQ(Inverse(_parent->Rotation()) * r) : NormalizedQ(r));
}
Vector3 Transform::TransformPoint(const Vector3& p) const { return Vector3(LocalToWorld() * Vector4(p, 1.0f)); }
Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    return Vector3(WorldToLocal() * Vector4(p, 1.0f));
}
// The zero w leaves out the translation; scale still applies, unlike in TransformDirection.
Vector3 Transform::TransformVector(const Vector3& v) const { return Vector3(LocalToWorld() * Vector4(v, 0.0f)); }
Vector3 Transform::InverseTransformVector(const Vector3& v) const {
    return Vector3(WorldToLocal() * Vector4(v, 0.0f));
}
void Transform::Translate(const Vector3& d, bool worldSpace) {
    SetPosition(Position() + (worldSpace ? d : TransformDirection(d)));
}
void Transform::Rotate(const Vector3& e, bool worldSpace) {
    Quaternion q = Euler(e);
    // Multiplying on the left turns about the world axes, on the right about the transform's own.
    if (worldSpace) SetRotation(q * Rotation());
    else Assign(_localRotation, NormalizedQ(_localRotation * q));
}
void Transform::RotateAround(const Vector3& point, const Vector3& axis, float degrees) {
    Quaternion q = AngleAxis(degrees, axis);
    // Turns the offset from the point: with the point at (1, 0, 0), position (2, 0, 0) and 180
    // degrees about y, the result is (0, 0, 0).
    SetPosition(point + q * (Position() - point));
    SetRotation(q * Rotation());
}
void Transform::LookAt(const Vector3& target, const Vector3& up) {
    Vector3 d = target - Position();
    // A target practically at the position gives no direction, so the rotation is kept.
    if (SqrMagnitude(d) > 1e-12f) SetRotation(LookRotation(d, up));
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == _parent || parent == this) return;
    if (parent && parent->IsChildOf(this)) return;  // would make a cycle
    ++s_parentingVersion;
    ++s_scaleVersion;
    GameObject& o = gameObject();
    // The active state and world pose must be read before the parent link changes.
    bool wasActive = o.ActiveInHierarchy();
    Vector3 wp = Position();
    Quaternion wr = Rotation();
    Vector3 ws = LossyScale();
    World& w = World::Get();
    // From the back: a child is listed once, and the newest (a pooled item, say) goes first.
    if (_parent) {
        auto& sib = _parent->_children;
        if (auto it = std::find(sib.rbegin(), sib.rend(), this); it != sib.rend()) sib.erase(std::next(it).base());
    } else if (o._scene) {
        auto& r = o._scene->_roots;
        if (auto it = std::find(r.rbegin(), r.rend(), &o); it != r.rend()) r.erase(std::next(it).base());
    }
    _parent = parent;
    Invalidate();
    Scene* newScene = parent ? parent->gameObject()._scene : (o._scene ? o._scene : w.ActiveScene());
    if (parent) {
        parent->_children.push_back(this);
    } else if (newScene) {
        newScene->_roots.push_back(&o);
    }
    if (newScene != o._scene) {
        std::vector<Transform*> stack{this};
        while (!stack.empty()) {
            Transform* t = stack.back();
            stack.pop_back();
            t->gameObject()._scene = newScene;
            for (Transform* c : t->_children) stack.push_back(c);
        }
    }
    if (worldPositionStays) {
        SetPosition(wp);
        SetRotation(wr);
        // A lossy scale of 6 under a parent of 2 becomes a local 3. An axis where the parent's
        // scale is zero takes the old world value instead of dividing by zero.
        Vector3 ps = parent ? parent->LossyScale() : Vec3One;
        Assign(_localScale, Vector3{ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                                    ps.z != 0 ? ws.z / ps.z : ws.z});
    }
    // Last, because the steps it may run should see the finished tree and pose.
    w.OnParentChanged(o, wasActive);
}

Transform* Transform::Find(std::string_view path) const {
    auto slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    for (Transform* c : _children) {
        if (c->gameObject().Name() != head) continue;
        if (slash == std::string_view::npos) return c;
        // When the rest of the path fails here, a later sibling of the same name is still tried.
        if (Transform* r = c->Find(path.substr(slash + 1))) return r;
    }
    return nullptr;
}
Transform* Transform::FindDeep(std::string_view name) const {
    for (Transform* c : _children) {
        if (c->gameObject().Name() == name) return c;
        if (Transform* r = c->FindDeep(name)) return r;
    }
    return nullptr;
}
Transform* Transform::Root() {
    Transform* t = this;
    while (t->_parent) t = t->_parent;
    return t;
}
bool Transform::IsChildOf(const Transform* t) const {
    for (const Transform* p = this; p; p = p->_parent)
        if (p == t) return true;
    return false;
}
int Transform::SiblingIndex() const {
    if (!_parent) return 0;
    auto& s = _parent->_children;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}
void Transform::SetSiblingIndex(int index) {
    if (!_parent) return;
    auto& s = _parent->_children;
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    // Clamped after the removal, so the index counts the other siblings and the size itself means
    // last.
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
}

}  // namespace eng
