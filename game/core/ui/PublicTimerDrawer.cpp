/*
 * Shows a timer source's time in a text field, once when it starts following and again on each
 * update the source raises. Enabling follows, disabling leaves, and changing the source does both
 * in turn. The source subscribed to is kept apart from the configured one, so Unfollow removes the
 * listener from the object it was added to.
 */
#include "game/core/ui/PublicTimerDrawer.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/TextFormat.h"

void PublicTimerDrawer::Describe(eng::Schema<PublicTimerDrawer>& s) {
    s.Field("_textField", &PublicTimerDrawer::_textField, "the timer text")
        .Field("_timer", &PublicTimerDrawer::_timer, "a component implementing IPublicTimer");
}

IPublicTimer* PublicTimerDrawer::Timer() const {
    if (auto* t = dynamic_cast<IPublicTimer*>(_timer.Get())) return t;
    return _manualTimer;
}

void PublicTimerDrawer::SetTimerSource(IPublicTimer* source) {
    // Read before Unfollow clears _followed; an enabled drawer that had no source so far also
    // starts following.
    bool following = _followed != nullptr || IsActiveAndEnabled();
    Unfollow();
    if (auto* c = dynamic_cast<eng::Component*>(source)) {
        _timer = c;
        _manualTimer = nullptr;
    } else {
        _timer.Reset(nullptr);
        _manualTimer = source;
    }
    if (following) Follow();
}

void PublicTimerDrawer::Follow() {
    IPublicTimer* t = Timer();
    if (!t) return;
    SetText(t->Timer());
    t->OnTimerUpdated().Add(this, &PublicTimerDrawer::SetText);
    _followed = t;
    // Stays unset when the source is no component. Unfollow then takes the source to be alive, so
    // such a source must outlive the subscription.
    _followedOwner = dynamic_cast<eng::Component*>(t);
}

void PublicTimerDrawer::Unfollow() {
    if (!_followed) return;
    // A component source may be gone already; then there is nothing to leave.
    bool alive = !_followedOwner.WasSet() || _followedOwner;
    if (alive) _followed->OnTimerUpdated().Remove(this, &PublicTimerDrawer::SetText);
    _followed = nullptr;
    _followedOwner.Reset(nullptr);
}

void PublicTimerDrawer::OnEnable() { Follow(); }
void PublicTimerDrawer::OnDisable() { Unfollow(); }

void PublicTimerDrawer::SetText(TimeSpan span) {
    if (!_textField) return;
    if (span.count() <= 0) {
        _textField->text.clear();
        return;
    }
    eng::ui::TextFormat::SetTimeSpan(*_textField, span, "mm\\:ss");
}
