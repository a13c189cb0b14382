/*
 * Tracks the enabled canvases, scales root ones to the screen and lays out their trees. Changes
 * raise shared version counters rather than doing layout themselves. LayoutAll compares those
 * counters and the canvas's settings with what the last pass stored in _laid, and calls
 * UpdateLayout only on a mismatch. Hit testing uses the same RootCanvases and CollectGraphics
 * order, read backwards.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/input/Devices.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace eng::ui {

namespace {
// Holds plain pointers that OnEnable adds and OnDisable removes. Its order is the enabling order,
// which settles ties in sortingOrder.
std::vector<Canvas*>& EnabledCanvases() {
    static std::vector<Canvas*> v;
    return v;
}
// Versions start at 1, so a stored 0 can stand for "not seen yet" and never match.
uint64_t g_hitTestVersion = 1;
uint64_t g_layoutVersion = 1;
uint64_t g_layoutPasses = 0;

// Goes parent first, and the caller has already laid out t itself. An inactive object cuts off its
// whole subtree, while an object without a RectTransform is passed through and its children are
// still laid out.
void LayoutTree(Transform& t) {
    for (Transform* c : t.Children()) {
        if (!c->gameObject().ActiveSelf()) continue;
        if (auto* rt = c->gameObject().GetComponent<RectTransform>()) rt->ApplyLayout();
        LayoutTree(*c);
    }
}

// Adds an object's own graphics before those of its children, so children draw over their parent
// and later siblings over earlier ones. The active state of t itself is not tested here;
// CollectGraphics does that for the root.
void Collect(const Transform& t, std::vector<Graphic*>& out) {
    const GameObject& o = t.gameObject();
    for (auto& c : o.Components())
        if (auto* g = ComponentAs<Graphic>(c.get()); g && g->Alive() && g->Enabled()) out.push_back(g);
    for (Transform* c : t.Children())
        if (c->gameObject().ActiveSelf()) Collect(*c, out);
}
}  // namespace

void Canvas::Describe(Schema<Canvas>& s) {
    s.Field("sortingOrder", &Canvas::sortingOrder, "root canvases draw in this order, higher on top")
        .Field("scaleMode", &Canvas::scaleMode, "ConstantPixelSize or ScaleWithScreenSize")
        .Field("constantScaleFactor", &Canvas::constantScaleFactor, "scale in ConstantPixelSize mode")
        .Field("referenceResolution", &Canvas::referenceResolution, "the layout's design size in ScaleWithScreenSize mode")
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight, "0 match the width, 1 the height")
        .Field("worldCamera", &Canvas::worldCamera, "the camera of a canvas placed in the world");
}

void Canvas::OnCreate() {
    if (!GetComponent<RectTransform>()) gameObject().AddComponent<RectTransform>();
}

uint64_t Canvas::HitTestVersion() {
    // An element moved through its Transform changes what a hit test finds too.
    static uint64_t seenMoves = 0;
    // Moves are folded in only when the version is asked for, so any number of them between two
    // calls raises it by one.
    if (Transform::WatchedChangeVersion() != seenMoves) {
        seenMoves = Transform::WatchedChangeVersion();
        ++g_hitTestVersion;
    }
    return g_hitTestVersion;
}
void Canvas::HitTestChanged() { ++g_hitTestVersion; }
void Canvas::LayoutChanged() { ++g_layoutVersion; }
uint64_t Canvas::LayoutPasses() { return g_layoutPasses; }

void Canvas::OnEnable() {
    HitTestChanged();
    LayoutChanged();
    auto& v = EnabledCanvases();
    if (std::find(v.begin(), v.end(), this) == v.end()) v.push_back(this);
    // Gives a root canvas a valid layout as soon as it is enabled. For a nested canvas this
    // returns at once, and the raised layout version makes its root run again in the next
    // LayoutAll.
    UpdateLayout();
}

void Canvas::OnDisable() {
    HitTestChanged();
    LayoutChanged();
    auto& v = EnabledCanvases();
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

// The search starts at the parent so that this canvas cannot find itself.
bool Canvas::isRootCanvas() const {
    Transform* p = transform().Parent();
    return !p || !p->gameObject().GetComponentInParent<Canvas>(true);
}

RectTransform* Canvas::rectTransform() const { return GetComponent<RectTransform>(); }

bool Canvas::NeedsLayout() const {
    const Laid& l = _laid;
    // sortingOrder is left out because layout does not read it. A setting that UpdateLayout starts
    // to read must be added here and to _laid, or changing it will not trigger a pass.
    return !_laidOnce || l.layoutVersion != g_layoutVersion || l.parentingVersion != Transform::ParentingVersion() ||
           l.screen != input::ScreenSize() || l.scaleMode != scaleMode || l.constantScaleFactor != constantScaleFactor ||
           l.referenceResolution != referenceResolution || l.matchWidthOrHeight != matchWidthOrHeight;
}

void Canvas::UpdateLayout() {
    if (!isRootCanvas()) return;
    ++g_layoutPasses;
    Vector2 screen = input::ScreenSize();
    float s = constantScaleFactor;
    if (scaleMode == CanvasScaleMode::ScaleWithScreenSize && referenceResolution.x > 0 && referenceResolution.y > 0) {
        // Log-average of the two ratios, so a wider screen and a taller one scale alike.
        float lw = std::log2(screen.x / referenceResolution.x);
        float lh = std::log2(screen.y / referenceResolution.y);
        // A 2560x720 screen against 1280x720 gives lw = 1 and lh = 0; with a match of 0.5 the
        // scale is 2^0.5, about 1.41.
        s = std::exp2(lw + (lh - lw) * std::clamp(matchWidthOrHeight, 0.0f, 1.0f));
    }
    // A zero screen size makes the logarithms infinite and a constant factor can be zero or
    // negative. The negated test also catches NaN, and the size below is divided by s.
    if (!(s > 0) || !std::isfinite(s)) s = 1;
    _scaleFactor = s;
    Transform& t = transform();
    t.SetLocalRotation(QuatIdentity());
    t.SetLocalScale({s, s, 1});
    t.SetPosition({screen.x * 0.5f, screen.y * 0.5f, 0});
    if (RectTransform* rt = rectTransform()) {
        rt->SetAnchorMin({0.5f, 0.5f});
        rt->SetAnchorMax({0.5f, 0.5f});
        rt->SetPivot({0.5f, 0.5f});
        // The size is in canvas units, so size times scale covers the screen: 1920x1080 at scale
        // 1.5 gives 1280x720.
        rt->SetSizeDelta(screen / s);
        rt->ApplyLayout();
    }
    // The root's own layout must not fight the screen placement above.
    t.SetPosition({screen.x * 0.5f, screen.y * 0.5f, 0});
    LayoutTree(t);
    // Read after the pass: the pass's own writes are not changes to lay out again.
    _laid = {g_layoutVersion, Transform::ParentingVersion(), screen, scaleMode, constantScaleFactor,
             referenceResolution, matchWidthOrHeight};
    _laidOnce = true;
}

void Canvas::CollectGraphics(std::vector<Graphic*>& out) const {
    out.clear();
    if (!gameObject().ActiveInHierarchy()) return;
    Collect(transform(), out);
}

void Canvas::RootCanvases(std::vector<Canvas*>& out) {
    out.clear();
    for (Canvas* c : EnabledCanvases())
        if (c->isRootCanvas()) out.push_back(c);
    // Insertion sort: stable like stable_sort, but without its temporary buffer every frame.
    for (size_t i = 1; i < out.size(); ++i)
        for (size_t j = i; j > 0 && out[j]->sortingOrder < out[j - 1]->sortingOrder; --j) std::swap(out[j], out[j - 1]);
}

void Canvas::LayoutAll() {
    // Static so that the list keeps its storage from frame to frame.
    static std::vector<Canvas*> roots;
    RootCanvases(roots);
    for (Canvas* c : roots)
        if (c->NeedsLayout()) c->UpdateLayout();
}

}  // namespace eng::ui
