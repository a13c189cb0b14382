#pragma once
// The root of a UI tree drawn over the game (screen-space overlay: one canvas unit is one pixel
// times the scale factor). A root canvas sizes itself to the screen and lays its tree out when
// something its layout reads changed (a rect, its scale settings, the screen size, an element
// enabled, disabled or re-parented), before pointers are routed and again before drawing; its
// graphics draw in hierarchy order, later ones on top, and canvases by sorting order.
// A canvas below another canvas is laid out and drawn as part of that one.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Serde.h"

namespace eng::ui {

class Graphic;
class RectTransform;

enum class CanvasScaleMode : uint8_t { ConstantPixelSize, ScaleWithScreenSize };

class Canvas : public Component {
    ENG_COMPONENT(Canvas, Component)
    static constexpr bool RegistersEarly = true;  // registered before game components are created
public:
    static void Describe(Schema<Canvas>& s);

    // Settings
    int sortingOrder = 0;
    CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    float constantScaleFactor = 1.0f;
    Vector2 referenceResolution{1280, 720};
    float matchWidthOrHeight = 0.5f;  // 0 follows the width, 1 the height, between: log-average
    // The camera of a canvas placed in the world (a Camera component); overlays draw without one.
    Ref<Component> worldCamera;

    bool isRootCanvas() const;
    float scaleFactor() const { return _scaleFactor; }
    RectTransform* rectTransform() const;

    // Sizes and lays out this canvas (root canvases only) for the current screen size.
    void UpdateLayout();
    // True when something the last layout read has changed since.
    bool NeedsLayout() const;
    // Every active, enabled graphic of the tree in draw order (back to front); `out` is cleared.
    void CollectGraphics(std::vector<Graphic*>& out) const;

    // Enabled root canvases, back to front (sorting order, then enabling order).
    static void RootCanvases(std::vector<Canvas*>& out);
    // Lays out the root canvases that need it.
    static void LayoutAll();
    // A rect or the set of laid-out elements changed: every canvas lays out again.
    static void LayoutChanged();
    // Layout passes so far (for tests and benches).
    static uint64_t LayoutPasses();
    // Moves on whenever what a hit test finds may have changed (a canvas or graphic enabled or
    // disabled, an element resized or moved), so a pointer that stays still skips its hit test.
    static uint64_t HitTestVersion();
    static void HitTestChanged();

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    float _scaleFactor = 1.0f;
    // What the last layout read.
    struct Laid {
        uint64_t layoutVersion = 0;
        uint64_t parentingVersion = 0;
        Vector2 screen{0, 0};
        CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
        float constantScaleFactor = 0;
        Vector2 referenceResolution{0, 0};
        float matchWidthOrHeight = 0;
    };
    Laid _laid;
    bool _laidOnce = false;
};

}  // namespace eng::ui

template <>
struct eng::EnumNames<eng::ui::CanvasScaleMode> {
    static constexpr const char* const list[] = {"ConstantPixelSize", "ScaleWithScreenSize"};
    static constexpr const char* const* names = list;
    static constexpr int count = 2;
};
