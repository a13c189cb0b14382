/*
 * Works out the colour a UI element draws with and whether a point hits it, and answers what the
 * canvas groups around an object allow. DrawColor combines the element's colour, its state tint
 * and the group alpha at each call, so a changed group shows without any notice. The three group
 * queries share WalkGroups and differ in how they combine values and when they stop.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace eng::ui {

void Graphic::Describe(Schema<Graphic>& s) {
    s.Field("color", &Graphic::color, "tint of the element, alpha included")
        .Field("raycastTarget", &Graphic::raycastTarget, "whether pointers hit this element");
}

void Graphic::OnCreate() {
    // Layout and hit testing both go through the RectTransform, so one is added if the object has
    // none.
    if (!GetComponent<RectTransform>()) gameObject().AddComponent<RectTransform>();
}

// Raises the shared version so that a pointer at rest tests again and finds, or stops finding,
// this element.
void Graphic::OnEnable() { Canvas::HitTestChanged(); }
void Graphic::OnDisable() { Canvas::HitTestChanged(); }

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }
Canvas* Graphic::canvas() const { return GetComponentInParent<Canvas>(); }

Color Graphic::DrawColor() const {
    // The factors multiply: a colour alpha of 0.5, a tint alpha of 0.5 and a group alpha of 0.5
    // draw at 0.125.
    Color c{color.r * _tint.r, color.g * _tint.g, color.b * _tint.b, color.a * _tint.a};
    c.a *= CanvasGroup::AlphaOf(gameObject());
    return c;
}

bool Graphic::Raycast(const Vector2& screen) const {
    RectTransform* rt = rectTransform();
    // The whole rect counts as a hit here, whatever is drawn in it; without a RectTransform
    // nothing is hit.
    return rt && rt->ContainsScreenPoint(screen);
}

void Image::Describe(Schema<Image>& s) {
    s.Field("sprite", &Image::sprite, "PNG or sprite/texture asset path; empty draws a plain rectangle")
        .Field("imageType", &Image::type, "Simple, Sliced, Tiled or Filled")
        .Field("sliceBorder", &Image::sliceBorder, "Sliced: left, bottom, right, top in sprite pixels; zero: the sprite's")
        .Field("borderScale", &Image::borderScale, "Sliced: canvas units per border pixel")
        .Field("fillMethod", &Image::fillMethod, "how a Filled image is cut")
        .Field("fillOrigin", &Image::fillOrigin, "side or corner the fill starts from")
        .Field("fillAmount", &Image::_fillAmount, "0..1 shown of a Filled image")
        .Field("fillClockwise", &Image::fillClockwise, "radial fill direction")
        .Field("preserveAspect", &Image::preserveAspect, "keep the sprite's proportions")
        .Field("alphaHitTestMinimumThreshold", &Image::alphaHitTestMinimumThreshold,
               "sprite alpha below which pointers pass through");
}

// Values outside the range go to the nearer end: 1.2 is stored as 1 and -0.1 as 0.
void Image::SetFillAmount(float v) { _fillAmount = v < 0 ? 0 : (v > 1 ? 1 : v); }

void Text::Describe(Schema<Text>& s) {
    s.Field("text", &Text::text, "the string shown")
        .Field("font", &Text::font, "font asset path; empty: the built-in font")
        .Field("fontSize", &Text::fontSize, "size in canvas units")
        .Field("alignment", &Text::alignment, "UpperLeft .. LowerRight");
}

void CanvasGroup::Describe(Schema<CanvasGroup>& s) {
    s.Field("alpha", &CanvasGroup::alpha, "opacity multiplied into everything below")
        .Field("interactable", &CanvasGroup::interactable, "buttons below react to pointers")
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts, "elements below can be hit")
        .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups, "stop at this group");
}

namespace {
// Visits the enabled groups from the object itself up to the root, nearest first, until f returns
// false or a group ignores its parents.
template <class F>
void WalkGroups(const GameObject& o, F&& f) {
    for (const Transform* t = &o.transform(); t; t = t->Parent()) {
        const GameObject& g = t->gameObject();
        for (auto& c : g.Components()) {
            auto* cg = ComponentAs<CanvasGroup>(c.get());
            if (!cg || !cg->Alive() || !cg->Enabled()) continue;
            if (!f(*cg)) return;
            // Tested after f, so a group that ignores its parents still counts itself.
            if (cg->ignoreParentGroups) return;
        }
    }
}
}  // namespace

float CanvasGroup::AlphaOf(const GameObject& o) {
    float a = 1;
    WalkGroups(o, [&](const CanvasGroup& g) {
        a *= g.alpha;
        // Does not stop early, as each group has its say: 0.5 under 0.8 gives 0.4, and no groups
        // at all gives 1.
        return true;
    });
    return a;
}

bool CanvasGroup::InteractableOf(const GameObject& o) {
    bool r = true;
    WalkGroups(o, [&](const CanvasGroup& g) {
        r = r && g.interactable;
        // Once one group says no, those above cannot change the answer, so the walk ends there.
        return r;
    });
    return r;
}

bool CanvasGroup::BlocksRaycastsOf(const GameObject& o) {
    bool r = true;
    WalkGroups(o, [&](const CanvasGroup& g) {
        // Combines as interactable does, but from a separate flag: a group can stop its buttons
        // reacting while its elements still catch pointers and shield what lies behind.
        r = r && g.blocksRaycasts;
        return r;
    });
    return r;
}

}  // namespace eng::ui
