/*
 * Drives a fill bar from a delayed trigger's events. The start event brings the delay to
 * ShowInteraction, which switches the objects and starts the Progress routine; that routine fills
 * the bar frame by frame and switches the objects back at the end. The exit event leads to
 * BreakInteraction, which stops the routine early. _coroutine is the link between them, and is
 * empty when no fill is running.
 */
#include "game/core/world/InteractionDelayIndicator.h"

#include "engine/core/Time.h"
#include "engine/ui/Graphic.h"

void InteractionDelayIndicator::Describe(eng::Schema<InteractionDelayIndicator>& s) {
    s.Field("_delayedTrigger", &InteractionDelayIndicator::_delayedTrigger, "the delayed interaction shown")
        .Field("_enableOnInteraction", &InteractionDelayIndicator::_enableOnInteraction, "shown while it counts")
        .Field("_disableOnInteraction", &InteractionDelayIndicator::_disableOnInteraction, "hidden while it counts")
        .Field("_fillImage", &InteractionDelayIndicator::_fillImage, "the bar; its fill amount shows the progress")
        .Op("ShowInteraction", &InteractionDelayIndicator::ShowInteraction)
        .Op("BreakInteraction", &InteractionDelayIndicator::BreakInteraction);
}

// Listening only while enabled: an indicator enabled again does not follow twice, and a switched
// off one starts no routine on its inactive object.
void InteractionDelayIndicator::OnEnable() {
    // Remembers which trigger was subscribed to, so OnDisable unsubscribes from that one even if
    // _delayedTrigger has been changed since.
    _listened = _delayedTrigger;
    if (TriggerInteractionDelayed* t = _listened.Get()) {
        t->OnInteractionStart.Add(this, &InteractionDelayIndicator::ShowInteraction);
        t->OnTriggerExited.Add(this, &InteractionDelayIndicator::BreakInteraction);
    }
}

void InteractionDelayIndicator::OnDisable() {
    if (TriggerInteractionDelayed* t = _listened.Get()) {
        t->OnInteractionStart.Remove(this, &InteractionDelayIndicator::ShowInteraction);
        t->OnTriggerExited.Remove(this, &InteractionDelayIndicator::BreakInteraction);
    }
    _listened.Reset(nullptr);
}

void InteractionDelayIndicator::SwitchObjects(bool interacting) {
    for (auto& o : _enableOnInteraction)
        if (eng::GameObject* g = o.Get()) g->SetActive(interacting);
    for (auto& o : _disableOnInteraction)
        if (eng::GameObject* g = o.Get()) g->SetActive(!interacting);
}

void InteractionDelayIndicator::SetFill(float v) {
    if (eng::ui::Image* img = _fillImage.Get()) img->SetFillAmount(v);
}

void InteractionDelayIndicator::ShowInteraction(float time) {
    SwitchObjects(true);
    SetFill(0);
    // Two routines at once would both write to the bar, so a running one is stopped before the new
    // one starts.
    if (_coroutine) StopRoutine(_coroutine);
    _coroutine = StartRoutine(Progress(time));
}

void InteractionDelayIndicator::BreakInteraction() {
    if (_coroutine) StopRoutine(_coroutine);
    _coroutine = {};
    SetFill(0);
    SwitchObjects(false);
}

eng::Routine InteractionDelayIndicator::Progress(float time) {
    if (eng::ui::Image* img = _fillImage.Get()) img->gameObject().SetActive(true);
    float timer = 0;
    // With a time of 1 and frames of 0.25 the bar shows 0.25, 0.5, 0.75 and 1. A time of 0 skips
    // the loop, and with it the division.
    while (timer < time) {
        timer += eng::Time::DeltaTime();
        SetFill(timer / time);
        co_await eng::WaitNextFrame{};
    }
    SetFill(1);
    // Leaves the full bar up for one frame before the objects switch back.
    co_await eng::WaitNextFrame{};
    _coroutine = {};
    SwitchObjects(false);
}
