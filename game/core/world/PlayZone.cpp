/*
 * Keeps two separate states for a zone, opened and entered, each with its own object lists and
 * feedback. Neither pair of calls checks the other, so a zone can be entered while closed, and
 * closing it does not exit it. Both guards set their flag before raising the event, so a listener
 * that repeats the call returns at once.
 */
#include "game/core/world/PlayZone.h"

#include "engine/core/Log.h"

namespace {
void SetAll(const std::vector<eng::Ref<eng::GameObject>>& list, bool active) {
    for (const auto& ref : list)
        if (eng::GameObject* o = ref.Get()) o->SetActive(active);
}
}  // namespace

void PlayZone::Describe(eng::Schema<PlayZone>& s) {
    s.Field("_enableOnEnter", &PlayZone::_enableOnEnter, "shown while the zone is entered")
        .Field("_disableOnEnter", &PlayZone::_disableOnEnter, "hidden while the zone is entered")
        .Field("_enableOnOpen", &PlayZone::_enableOnOpen, "shown while the zone is open")
        .Field("_disableOnOpen", &PlayZone::_disableOnOpen, "hidden while the zone is open")
        .Field("OnOpenPlayer", &PlayZone::OnOpenPlayer, "played on opening, reset on closing (optional)")
        .Field("OnClosePlayer", &PlayZone::OnClosePlayer, "played on closing (optional)")
        .Field("OnEnterPlayer", &PlayZone::OnEnterPlayer, "played on entering, reset on exiting (optional)")
        .Field("IsEntered", &PlayZone::IsEntered, "entered at load")
        .Op("Open", &PlayZone::Open)
        .Op("Close", &PlayZone::Close)
        .Op("Enter", &PlayZone::Enter)
        .Op("Exit", &PlayZone::Exit);
}

void PlayZone::Open() {
    if (_isOpened) return;
    _isOpened = true;
    eng::Log::Info("Zone open {}", gameObject().Name());
    // Raised before the lists switch, so listeners run while the opening content is still in its
    // earlier state.
    OnOpen.Raise();
    SetAll(_enableOnOpen, true);
    SetAll(_disableOnOpen, false);
    if (eng::FeedbackPlayer* p = OnOpenPlayer.Get()) p->Play();
}

// Raises no event. The closing feedback is started before the open content is hidden, which comes
// last.
void PlayZone::Close() {
    _isOpened = false;
    SetAll(_disableOnOpen, true);
    eng::Log::Info("Close zone {}", gameObject().Name());
    if (eng::FeedbackPlayer* p = OnOpenPlayer.Get()) p->Reset();
    eng::Log::Info("Close fb");
    if (eng::FeedbackPlayer* p = OnClosePlayer.Get()) p->Play();
    SetAll(_enableOnOpen, false);
}

void PlayZone::Enter() {
    // A zone marked as entered at load returns here on its first Enter, with no lists switched and
    // no feedback, until an Exit clears the flag.
    if (IsEntered) return;
    IsEntered = true;
    OnEnter.Raise();
    eng::Log::Info("Enter zone {}", gameObject().Name());
    SetAll(_enableOnEnter, true);
    SetAll(_disableOnEnter, false);
    if (eng::FeedbackPlayer* p = OnEnterPlayer.Get()) p->Play();
}

// Has no guard, so a zone that was never entered still raises OnExit and has its lists put in the
// exited state.
void PlayZone::Exit() {
    IsEntered = false;
    OnExit.Raise();
    eng::Log::Info("Exit zone {}", gameObject().Name());
    SetAll(_enableOnEnter, false);
    SetAll(_disableOnEnter, true);
    if (eng::FeedbackPlayer* p = OnEnterPlayer.Get()) p->Reset();
}
