/*
 * Keeps one Image on the layer's own object switched on exactly while the layer is enabled and has
 * an active child. Creation finds or adds that Image and starts it disabled; Refresh then
 * recomputes the state on enable and in each late frame, so popups only need to be activated or
 * deactivated.
 */
#include "engine/ui/ModalLayer.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace eng::ui {

void ModalLayer::Describe(Schema<ModalLayer>& s) {
    s.Field("dimColor", &ModalLayer::dimColor, "colour laid over the screen under a popup");
}

void ModalLayer::OnCreate() {
    Image* img = Blocker();
    img->color = dimColor;
    img->raycastTarget = true;
    img->SetEnabled(false);
    // A canvas root is already the whole screen; anywhere else, stretch to the parent.
    Canvas* c = GetComponent<Canvas>();
    if (!(c && c->isRootCanvas()))
        if (RectTransform* rt = GetComponent<RectTransform>()) {
            rt->SetAnchorMin({0, 0});
            rt->SetAnchorMax({1, 1});
            rt->SetSizeDelta({0, 0});
            rt->SetAnchoredPosition({0, 0});
        }
}

Image* ModalLayer::Blocker() {
    if (Image* b = _blocker.Get()) return b;
    Image* b = GetComponent<Image>();
    if (!b) b = gameObject().AddComponent<Image>();
    _blocker = b;
    return b;
}

bool ModalLayer::IsShowing() const {
    // With the layer itself known active, ActiveSelf on a child is enough to prove it is active in
    // the hierarchy.
    if (!gameObject().ActiveInHierarchy()) return false;
    for (Transform* c : transform().Children())
        if (c->gameObject().ActiveSelf()) return true;
    return false;
}

void ModalLayer::Refresh() {
    Image* b = Blocker();
    bool on = Enabled() && IsShowing();
    b->color = dimColor;
    if (b->Enabled() != on) b->SetEnabled(on);
}

void ModalLayer::OnEnable() { Refresh(); }
void ModalLayer::OnLateFrame() { Refresh(); }
void ModalLayer::OnDisable() {
    // Reads the reference directly, because Blocker() would add an Image to an object being
    // disabled.
    if (Image* b = _blocker.Get(); b && b->Enabled()) b->SetEnabled(false);
}

}  // namespace eng::ui
