#pragma once
// Things a canvas draws: a colour over a rectangle (Graphic), a sprite stretched, nine-sliced or
// filled (Image) and a line of text (Text). They are the targets of UI hit tests; the renderer
// reads them as they are.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Serde.h"

namespace eng {
class Sprite;
}

namespace eng::ui {

class Canvas;
class RectTransform;

class Graphic : public Component {
    ENG_COMPONENT(Graphic, Component)
public:
    static void Describe(Schema<Graphic>& s);

    // Settings
    Color color{1, 1, 1, 1};
    bool raycastTarget = true;

    RectTransform* rectTransform() const;
    Canvas* canvas() const;
    // The colour to draw: colour × the selectable's tint, alpha × the canvas groups above.
    Color DrawColor() const;
    // Set by buttons for their pressed and disabled looks.
    void SetTint(const Color& c) { _tint = c; }
    const Color& tint() const { return _tint; }
    // True when a hit test at this screen point should report this graphic.
    virtual bool Raycast(const Vector2& screen) const;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Color _tint{1, 1, 1, 1};
};

enum class ImageType : uint8_t { Simple, Sliced, Tiled, Filled };
enum class FillMethod : uint8_t { Horizontal, Vertical, Radial90, Radial180, Radial360 };

class Image : public Graphic {
    ENG_COMPONENT(Image, Graphic)
public:
    static void Describe(Schema<Image>& s);

    // Settings
    // A PNG, or an asset file holding a sprite or texture; empty or unreadable: a plain rectangle.
    std::string sprite;
    ImageType type = ImageType::Simple;
    // Sliced images: corners in sprite pixels (left, bottom, right, top) that keep their size
    // while the middle stretches; all zero takes the sprite's own border.
    Vector4 sliceBorder{0, 0, 0, 0};
    float borderScale = 1;  // canvas units per border pixel
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;
    float alphaHitTestMinimumThreshold = 0;  // against the sprite's pixels; a plain rectangle always hits

    float fillAmount() const { return _fillAmount < 0 ? 0 : (_fillAmount > 1 ? 1 : _fillAmount); }
    void SetFillAmount(float v);

    // A sprite made at run time (item icons) shows in place of the `sprite` path until cleared;
    // setting a path clears it.
    void SetSprite(std::shared_ptr<Sprite> s) { _runtimeSprite = std::move(s); }
    void SetSprite(const std::string& path) {
        sprite = path;
        _runtimeSprite.reset();
    }
    const std::shared_ptr<Sprite>& RuntimeSprite() const { return _runtimeSprite; }

private:
    float _fillAmount = 1;
    std::shared_ptr<Sprite> _runtimeSprite;
};

enum class TextAnchor : uint8_t {
    UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight
};

class Text : public Graphic {
    ENG_COMPONENT(Text, Graphic)
public:
    static void Describe(Schema<Text>& s);

    // Settings
    std::string text;
    std::string font;  // asset path; empty uses the built-in font
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
};

}  // namespace eng::ui

template <>
struct eng::EnumNames<eng::ui::ImageType> {
    static constexpr const char* const list[] = {"Simple", "Sliced", "Tiled", "Filled"};
    static constexpr const char* const* names = list;
    static constexpr int count = 4;
};
template <>
struct eng::EnumNames<eng::ui::FillMethod> {
    static constexpr const char* const list[] = {"Horizontal", "Vertical", "Radial90", "Radial180", "Radial360"};
    static constexpr const char* const* names = list;
    static constexpr int count = 5;
};
template <>
struct eng::EnumNames<eng::ui::TextAnchor> {
    static constexpr const char* const list[] = {"UpperLeft",  "UpperCenter", "UpperRight",  "MiddleLeft", "MiddleCenter",
                                                 "MiddleRight", "LowerLeft",  "LowerCenter", "LowerRight"};
    static constexpr const char* const* names = list;
    static constexpr int count = 9;
};
