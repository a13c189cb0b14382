#pragma once
// The layout of a UI element inside its parent's rectangle: anchors, pivot, anchored position and
// size. The object's Transform carries the result (on an overlay canvas, world units are screen
// pixels, origin bottom-left), so code may also move a UI object through its Transform; the next
// read of the anchored position picks that move up.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng::ui {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    Vector2 min() const { return {x, y}; }
    Vector2 max() const { return {x + width, y + height}; }
    Vector2 size() const { return {width, height}; }
    Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Contains(const Vector2& p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
};

class RectTransform : public Component {
    ENG_COMPONENT(RectTransform, Component)
public:
    static void Describe(Schema<RectTransform>& s);

    Vector2 anchorMin() const { return _anchorMin; }
    Vector2 anchorMax() const { return _anchorMax; }
    Vector2 pivot() const { return _pivot; }
    Vector2 sizeDelta() const { return _sizeDelta; }
    Vector2 anchoredPosition();
    void SetAnchorMin(const Vector2& v);
    void SetAnchorMax(const Vector2& v);
    void SetPivot(const Vector2& v);
    void SetSizeDelta(const Vector2& v);
    void SetAnchoredPosition(const Vector2& v);
    // Sets the size along both axes keeping the anchors (sizeDelta minus the anchored stretch).
    void SetSize(const Vector2& size);

    // The rectangle in this object's own space (the pivot at the origin).
    Rect rect() const;
    // The parent's rectangle, or an empty one at the origin for a root.
    RectTransform* parentRect() const;
    // Writes the anchored position into the Transform for the parent's current size.
    void ApplyLayout();

    // Screen point to this rectangle's local space; false when the element is flattened to nothing.
    bool ScreenToLocal(const Vector2& screen, Vector2& local) const;
    Vector2 LocalToScreen(const Vector2& local) const;
    bool ContainsScreenPoint(const Vector2& screen) const;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void SyncFromTransform();
    // Sets a field of the rectangle; a real change moves the hit-test version on.
    void Resize(Vector2& field, const Vector2& v);
    Vector2 AnchorReference() const;

    // Settings
    Vector2 _anchorMin{0.5f, 0.5f};
    Vector2 _anchorMax{0.5f, 0.5f};
    Vector2 _pivot{0.5f, 0.5f};
    Vector2 _anchoredPosition{0, 0};
    Vector2 _sizeDelta{100, 100};

    // State: what layout last wrote, to notice moves made through the Transform.
    Vector2 _reference{0, 0};
    Vector2 _written{0, 0};
    bool _hasWritten = false;
};

// The screen point in a rectangle's local space (overlay canvases: no camera involved).
bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, const Vector2& screen, Vector2& local);
bool RectangleContainsScreenPoint(const RectTransform& rect, const Vector2& screen);

}  // namespace eng::ui
