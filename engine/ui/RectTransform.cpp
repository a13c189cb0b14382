/*
 * Turns anchors, pivot, offset and size into a position written to the object's Transform, and
 * converts points between screen and element space. Each layout setter ends up on the same path:
 * SyncFromTransform adopts a move made through the Transform, the field changes, and ApplyLayout
 * writes the new position. _reference and _written remember the last layout, which is how a later
 * outside move is noticed. Sizes are not stored but worked out on demand, up the chain of parents.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace eng::ui {

void RectTransform::Describe(Schema<RectTransform>& s) {
    s.Field("anchorMin", &RectTransform::_anchorMin, "lower-left anchor in the parent, 0..1")
        .Field("anchorMax", &RectTransform::_anchorMax, "upper-right anchor in the parent, 0..1")
        .Field("pivot", &RectTransform::_pivot, "the point the element is placed and scaled about, 0..1")
        .Field("anchoredPosition", &RectTransform::_anchoredPosition, "pivot offset from the anchors, canvas units")
        .Field("sizeDelta", &RectTransform::_sizeDelta, "size beyond the anchors' stretch, canvas units");
}

void RectTransform::OnCreate() {
    transform().SetChangeWatched(true);
    ApplyLayout();
}
// An element coming or going may be laid out against a parent that changed meanwhile.
void RectTransform::OnEnable() { Canvas::LayoutChanged(); }
void RectTransform::OnDisable() { Canvas::LayoutChanged(); }

RectTransform* RectTransform::parentRect() const {
    Transform* p = transform().Parent();
    return p ? p->gameObject().GetComponent<RectTransform>() : nullptr;
}

// Recurses through the parents, so it reflects their current fields without any layout pass. With
// anchors 0 and 1 in a parent 800 wide, a sizeDelta of -20 gives a width of 780, and a pivot of
// 0.5 puts x at -390.
Rect RectTransform::rect() const {
    Vector2 parentSize{0, 0};
    if (RectTransform* p = parentRect()) parentSize = p->rect().size();
    Vector2 size = _sizeDelta + (_anchorMax - _anchorMin) * parentSize;
    return {-_pivot.x * size.x, -_pivot.y * size.y, size.x, size.y};
}

// The pivot picks a point between the two anchors, and the parent's min() moves it into the
// parent's pivot-based space. For a centred parent 800 wide, anchors 0 and 1 and pivot 0.25 give
// -400 + 0.25 * 800 = -200.
Vector2 RectTransform::AnchorReference() const {
    RectTransform* p = parentRect();
    if (!p) return {0, 0};
    Rect pr = p->rect();
    Vector2 anchor = _anchorMin + (_anchorMax - _anchorMin) * _pivot;
    return pr.min() + anchor * pr.size();
}

// Before the first layout there is nothing to compare with, so the set position stands. The move
// is measured from the stored reference, the one the last layout used: with reference 100 and 130
// written, a Transform now at 150 gives an anchored position of 50.
void RectTransform::SyncFromTransform() {
    if (!_hasWritten) return;
    Vector3 lp = transform().LocalPosition();
    Vector2 now{lp.x, lp.y};
    if (now != _written) {
        Canvas::HitTestChanged();  // moved through the Transform
        _anchoredPosition = now - _reference;
        _written = now;
    }
}

void RectTransform::ApplyLayout() {
    // Must come before _reference is replaced, or an outside move would be measured from the wrong
    // anchor point.
    SyncFromTransform();
    _reference = AnchorReference();
    Vector2 p = _reference + _anchoredPosition;
    Vector3 lp = transform().LocalPosition();
    if (lp.x != p.x || lp.y != p.y) {
        // Keeps the z the Transform already has; layout decides only x and y.
        transform().SetLocalPosition({p.x, p.y, lp.z});
        Canvas::HitTestChanged();
    }
    _written = p;
    _hasWritten = true;
}

// Setting an equal value marks nothing as changed. SetAnchoredPosition does not come through here,
// because a move leaves this rectangle, and so the children's layout, as it was.
void RectTransform::Resize(Vector2& field, const Vector2& v) {
    if (field != v) {
        Canvas::HitTestChanged();
        Canvas::LayoutChanged();  // the children's rects follow this one
    }
    field = v;
}

Vector2 RectTransform::anchoredPosition() {
    SyncFromTransform();
    return _anchoredPosition;
}

void RectTransform::SetAnchoredPosition(const Vector2& v) {
    SyncFromTransform();
    _anchoredPosition = v;
    ApplyLayout();
}
void RectTransform::SetAnchorMin(const Vector2& v) {
    SyncFromTransform();
    Resize(_anchorMin, v);
    ApplyLayout();
}
void RectTransform::SetAnchorMax(const Vector2& v) {
    SyncFromTransform();
    Resize(_anchorMax, v);
    ApplyLayout();
}
void RectTransform::SetPivot(const Vector2& v) {
    SyncFromTransform();
    Resize(_pivot, v);
    ApplyLayout();
}
void RectTransform::SetSizeDelta(const Vector2& v) {
    SyncFromTransform();
    Resize(_sizeDelta, v);
    ApplyLayout();
}
// Solves the size formula of rect() for sizeDelta: a width of 300 under anchors 0 and 1 in a
// parent 800 wide needs 300 - 800 = -500.
void RectTransform::SetSize(const Vector2& size) {
    Vector2 parentSize{0, 0};
    if (RectTransform* p = parentRect()) parentSize = p->rect().size();
    SetSizeDelta(size - (_anchorMax - _anchorMin) * parentSize);
}

namespace {
// The 2D part of the local-to-world matrix: UI elements live in the z = 0 plane of their parent.
struct Affine2 {
    // ax and ay are where one local unit along x and y lands in the world, t is where the local
    // origin lands.
    Vector2 ax, ay, t;
};
Affine2 AffineOf(const Transform& t) {
    Matrix4 m = t.LocalToWorld();
    return {{m[0][0], m[0][1]}, {m[1][0], m[1][1]}, {m[3][0], m[3][1]}};
}
}  // namespace

// Inverts the 2D matrix, so rotated and scaled elements work too. A determinant near zero, as from
// a zero scale, returns false and leaves `local` untouched. With scale 2 and origin (100, 50),
// screen (120, 60) gives d = (20, 10), det = 4 and local (10, 5).
bool RectTransform::ScreenToLocal(const Vector2& screen, Vector2& local) const {
    Affine2 a = AffineOf(transform());
    float det = a.ax.x * a.ay.y - a.ay.x * a.ax.y;
    if (std::fabs(det) < 1e-12f) return false;
    Vector2 d = screen - a.t;
    local = {(d.x * a.ay.y - a.ay.x * d.y) / det, (a.ax.x * d.y - d.x * a.ax.y) / det};
    return true;
}

Vector2 RectTransform::LocalToScreen(const Vector2& local) const {
    Affine2 a = AffineOf(transform());
    return a.t + a.ax * local.x + a.ay * local.y;
}

bool RectTransform::ContainsScreenPoint(const Vector2& screen) const {
    Vector2 local;
    return ScreenToLocal(screen, local) && rect().Contains(local);
}

bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, const Vector2& screen, Vector2& local) {
    return rect.ScreenToLocal(screen, local);
}
bool RectangleContainsScreenPoint(const RectTransform& rect, const Vector2& screen) {
    return rect.ContainsScreenPoint(screen);
}

}  // namespace eng::ui
