#include "game/core/input/RedirectTouch.h"

void RedirectTouch::Describe(eng::Schema<RedirectTouch>& s) {
    s.Field("IPointerDownTargetO", &RedirectTouch::IPointerDownTargetO, "object whose pointer-down handler gets the press")
        .Field("IPointerUpTargetO", &RedirectTouch::IPointerUpTargetO, "object whose pointer-up handler gets the release")
        .Field("IDragTargetO", &RedirectTouch::IDragTargetO, "object whose drag handler gets the drags");
}

namespace {
// The first live handler on the object that is not a forwarder: one pointing back at itself
// (or at another forwarder) would pass the event round forever.
template <class H>
H* HandlerOn(eng::GameObject* o) {
    if (!o) return nullptr;
    for (auto& c : o->Components()) {
        if (!c->Alive() || dynamic_cast<RedirectTouch*>(c.get())) continue;
        if (auto* h = dynamic_cast<H*>(c.get())) return h;
    }
    return nullptr;
}
}  // namespace

eng::ui::IPointerDownHandler* RedirectTouch::IPointerDownTarget() const {
    return HandlerOn<eng::ui::IPointerDownHandler>(IPointerDownTargetO.Get());
}
eng::ui::IPointerUpHandler* RedirectTouch::IPointerUpTarget() const {
    return HandlerOn<eng::ui::IPointerUpHandler>(IPointerUpTargetO.Get());
}
eng::ui::IDragHandler* RedirectTouch::IDragTarget() const { return HandlerOn<eng::ui::IDragHandler>(IDragTargetO.Get()); }

void RedirectTouch::OnPointerDown(eng::ui::PointerEventData& e) {
    if (auto* h = IPointerDownTarget()) h->OnPointerDown(e);
}
void RedirectTouch::OnPointerUp(eng::ui::PointerEventData& e) {
    if (auto* h = IPointerUpTarget()) h->OnPointerUp(e);
}
void RedirectTouch::OnDrag(eng::ui::PointerEventData& e) {
    if (auto* h = IDragTarget()) h->OnDrag(e);
}
