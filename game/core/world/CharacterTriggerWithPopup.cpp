/*
 * Shows a popup on entry and turns its two answers into Accept or Close. _isShowing is set before
 * the popup opens and cleared by either answer, so a popup that gave neither would keep the
 * trigger silent.
 */
#include "game/core/world/CharacterTriggerWithPopup.h"

#include "game/analytics/AnalyticsSender.h"
#include "game/core/ui/Notification.h"

void CharacterTriggerWithPopup::Describe(eng::Schema<CharacterTriggerWithPopup>& s) {
    s.Field("_onAccept", &CharacterTriggerWithPopup::_onAccept, "raised when the popup is accepted")
        .Field("_onClose", &CharacterTriggerWithPopup::_onClose, "raised when the popup is closed")
        .Field("_popupText", &CharacterTriggerWithPopup::_popupText, "the popup's text")
        .Field("_popupImage", &CharacterTriggerWithPopup::_popupImage, "the popup's icon")
        .Op("Accept", &CharacterTriggerWithPopup::Accept)
        .Op("Close", &CharacterTriggerWithPopup::Close);
}

void CharacterTriggerWithPopup::OnTriggerEnterHandler() {
    if (_isShowing) return;
    _isShowing = true;
    // The popup outlives nothing of ours: a trigger destroyed meanwhile is simply not called back.
    eng::Ref<CharacterTriggerWithPopup> self(this);
    // The icon is optional: without one the popup is given null.
    eng::Transform* image = _popupImage.Get();
    Notification::ShowNotificationS(
        image ? &image->gameObject() : nullptr, _popupText,
        [self] {
            if (CharacterTriggerWithPopup* t = self.Get()) t->Accept();
        },
        [self] {
            if (CharacterTriggerWithPopup* t = self.Get()) t->Close();
        },
        false);
}

void CharacterTriggerWithPopup::Accept() {
    // The object's name is part of the event name, so an object called Shop sends "AcceptShop" and
    // renaming it changes what is reported.
    AnalyticsSender::SendEvent("Accept" + gameObject().Name());
    _onAccept.Invoke();
    _isShowing = false;
}

void CharacterTriggerWithPopup::Close() {
    _onClose.Invoke();
    // Cleared after the event list, so an entry caused by one of its handlers is still ignored.
    _isShowing = false;
}
