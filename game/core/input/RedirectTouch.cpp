#include "game/core/input/RedirectTouch.h"

void RedirectTouch::Describe(eng::Schema<RedirectTouch>& s) {
    s.Field("IPointerDownTargetO", &RedirectTouch::IPointerDownTargetO, "object whose pointer-down handler gets the press")
        .Field("IPointerUpTargetO", &RedirectTouch::IPointerUpTargetO, "object whose pointer-up handler gets the release")
        .Field("IDragTargetO", &RedirectTouch::IDragTargetO, "object whose drag handler gets the drags");
}

namespace {
// The first live handler on the object, another forwarder included (chains pass events on); this
// forwarder itself is passed over, so one pointed at its own object reaches the next handler there.
template <class H>
H* HandlerOn(eng::GameObject* o, const RedirectTouch* self) {
    if (!o) return nullptr;
    for (auto& c : o->Components()) {
        if (!c->Alive() || c.get() == self) continue;
        if (auto* h = dynamic_cast<H*>(c.get())) return h;
    }
    return nullptr;
}

// Marks a forwarder busy while it passes an event on; a chain that comes back round to it stops.
class Busy {
public:
    explicit Busy(bool& flag) : _flag(flag), _entered(!flag) { _flag = true; }
    ~Busy() {
        if (_entered) _flag = false;
    }
    bool Entered() const { return _entered; }

private:
    bool& _flag;
    bool _entered;
};
}  // namespace

eng::ui::IPointerDownHandler* RedirectTouch::IPointerDownTarget() const {
    return HandlerOn<eng::ui::IPointerDownHandler>(IPointerDownTargetO.Get(), this);
}
eng::ui::IPointerUpHandler* RedirectTouch::IPointerUpTarget() const {
    return HandlerOn<eng::ui::IPointerUpHandler>(IPointerUpTargetO.Get(), this);
}
eng::ui::IDragHandler* RedirectTouch::IDragTarget() const { return HandlerOn<eng::ui::IDragHandler>(IDragTargetO.Get(), this); }

void RedirectTouch::OnPointerDown(eng::ui::PointerEventData& e) {
    Busy busy(_forwarding);
    if (!busy.Entered()) return;
    if (auto* h = IPointerDownTarget()) h->OnPointerDown(e);
}
void RedirectTouch::OnPointerUp(eng::ui::PointerEventData& e) {
    Busy busy(_forwarding);
    if (!busy.Entered()) return;
    if (auto* h = IPointerUpTarget()) h->OnPointerUp(e);
}
void RedirectTouch::OnDrag(eng::ui::PointerEventData& e) {
    Busy busy(_forwarding);
    if (!busy.Entered()) return;
    if (auto* h = IDragTarget()) h->OnDrag(e);
}
