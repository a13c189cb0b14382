/*
 * Drives one shared popup from request to answer. The static ShowNotificationS forms find the
 * registered instance, the ShowNotification forms fill in the texts, and Present does the rest:
 * icon, callbacks, window and close button. Accept and Close hand the matching static event to
 * Dismiss, then hide the window. _open ties these together: Present sets it, Dismiss clears it,
 * and a press while it is false runs no callback.
 */
#include "game/core/ui/Notification.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "game/core/ui/GUITimer.h"
#include "game/core/ui/TweenShowHideScale.h"

eng::Ref<Notification> Notification::_instance;
eng::Event<> Notification::OnAccept;
eng::Event<> Notification::OnClose;

void Notification::Describe(eng::Schema<Notification>& s) {
    s.Field("_tweenShowHideScale", &Notification::_tweenShowHideScale, "shows and hides the window")
        .Field("_textUp", &Notification::_textUp, "upper text of the two-text form")
        .Field("_textDown", &Notification::_textDown, "lower text of the two-text form")
        .Field("_textSingle", &Notification::_textSingle, "text of the single-text forms")
        .Field("_buttonText", &Notification::_buttonText, "the accept button's text")
        .Field("_imageHolder", &Notification::_imageHolder, "parent of the icon copy")
        .Field("_closeButton", &Notification::_closeButton, "the close button; its button closes the popup")
        .Field("_acceptButton", &Notification::_acceptButton, "the button that accepts the popup")
        .Field("_closeTimer", &Notification::_closeTimer, "countdown shown before the close button")
        .Op("EnableCloseButton", &Notification::EnableCloseButton)
        .Op("Accept", &Notification::Accept)
        .Op("Close", &Notification::Close);
}

void Notification::ResetStatics() {
    // Statics outlive the popup object, so the registration and both callback lists have to be
    // emptied by hand.
    _instance.Reset(nullptr);
    OnAccept.Clear();
    OnClose.Clear();
}

void Notification::OnCreate() {
    // Read before a custom label can replace it; OnDisable writes it back.
    if (_buttonText) _defaultButtonText = _buttonText->text;
    // The first popup keeps the registration. A duplicate destroys its own object and returns
    // before it adds a listener or touches the timer.
    if (_instance && _instance.Get() != this) {
        eng::Destroy(&gameObject());
        return;
    }
    _instance = this;
    if (_acceptButton) _acceptButton->onClick.runtime.Add(this, &Notification::Accept);
    if (auto* close = _closeButton ? _closeButton->GetComponent<eng::ui::Button>() : nullptr)
        close->onClick.runtime.Add(this, &Notification::Close);
    if (_closeTimer) {
        // The close must come even while the game is paused (time scale 0).
        _closeTimer->SetUnscaled(true);
        _closeTimer->OnTimerEnd.Add(this, &Notification::EnableCloseButton);
    }
}

void Notification::OnDisable() {
    if (_buttonText) _buttonText->text = _defaultButtonText;
}

void Notification::OnDestroy() {
    if (_closeTimer) _closeTimer->OnTimerEnd.Remove(this, &Notification::EnableCloseButton);
    // A duplicate destroyed by OnCreate also comes through here and must leave the registered
    // popup in place.
    if (_instance.Get() == this) _instance.Reset(nullptr);
}

// Returns null, with a warning, when no popup is registered, so callers have to check the result.
Notification* Notification::Registered() {
    if (_instance) return _instance.Get();
    eng::Log::Warning("No notification popup is registered; the popup is not shown");
    return nullptr;
}

// With no popup to show, the close callback still runs, so whoever waits on the popup goes on.
void Notification::ShowNotificationS(eng::GameObject* image, const std::string& text, Callback onAccept,
                                     Callback onClose, bool closeWithTimer) {
    if (Notification* n = Registered()) n->ShowNotification(image, text, std::move(onAccept), std::move(onClose), closeWithTimer);
    else if (onClose) onClose();
}

void Notification::ShowNotificationS(eng::GameObject* image, const std::string& text, const std::string& buttonText,
                                     Callback onAccept, Callback onClose, bool closeWithTimer) {
    if (Notification* n = Registered())
        n->ShowNotification(image, text, buttonText, std::move(onAccept), std::move(onClose), closeWithTimer);
    else if (onClose) onClose();
}

void Notification::ShowNotificationS(eng::GameObject* image, const TwoTexts& texts, Callback onAccept,
                                     Callback onClose, bool closeWithTimer) {
    if (Notification* n = Registered())
        n->ShowNotification(image, texts, std::move(onAccept), std::move(onClose), closeWithTimer);
    else if (onClose) onClose();
}

// Used by both single-text forms. It hides the upper and lower texts because an earlier two-text
// popup may have left them active.
void Notification::ShowSingle(const std::string& text) {
    if (_textUp) _textUp->gameObject().SetActive(false);
    if (_textDown) _textDown->gameObject().SetActive(false);
    if (_textSingle) {
        _textSingle->gameObject().SetActive(true);
        _textSingle->text = text;
    }
}

void Notification::ShowNotification(eng::GameObject* image, const std::string& text, Callback onAccept,
                                    Callback onClose, bool closeWithTimer) {
    ShowSingle(text);
    Present(image, std::move(onAccept), std::move(onClose), closeWithTimer);
}

void Notification::ShowNotification(eng::GameObject* image, const std::string& text, const std::string& buttonText,
                                    Callback onAccept, Callback onClose, bool closeWithTimer) {
    if (_buttonText) _buttonText->text = buttonText;
    ShowSingle(text);
    Present(image, std::move(onAccept), std::move(onClose), closeWithTimer);
}

void Notification::ShowNotification(eng::GameObject* image, const TwoTexts& texts, Callback onAccept,
                                    Callback onClose, bool closeWithTimer) {
    if (_textUp) {
        _textUp->gameObject().SetActive(true);
        _textUp->text = texts.up;
    }
    if (_textDown) {
        _textDown->gameObject().SetActive(true);
        _textDown->text = texts.down;
    }
    // The reverse of ShowSingle: a single text left from an earlier popup would otherwise show
    // along with the pair.
    if (_textSingle) _textSingle->gameObject().SetActive(false);
    Present(image, std::move(onAccept), std::move(onClose), closeWithTimer);
}

// The common end of the three forms, called once the texts are set. The order inside matters: the
// old icon goes, the replaced popup is dismissed, the new callbacks go in, and only then is the
// window shown.
void Notification::Present(eng::GameObject* image, Callback onAccept, Callback onClose, bool closeWithTimer) {
    if (_imageT) eng::Destroy(&_imageT->gameObject());
    _imageT.Reset(nullptr);
    if (image) {
        // The icon is a copy under _imageHolder, so the caller's object stays as it is. It is
        // activated explicitly because the template may be inactive, and _imageT remembers it so
        // that the next popup can destroy it.
        eng::GameObject* copy = eng::World::Get().Instantiate(image, _imageHolder.Get());
        if (copy) {
            copy->SetActive(true);
            _imageT = &copy->transform();
        }
    }
    // The popup being replaced was never answered: it counts as closed.
    if (_open) Dismiss(OnClose);
    // Must come after the dismissal above, which still needs the old OnClose; cleared earlier, the
    // replaced popup's close callback would be lost. Listeners that other code put straight on
    // these public events are dropped here too.
    OnAccept.Clear();
    OnClose.Clear();
    // An empty callback is left out, since calling an empty std::function throws.
    if (onAccept) OnAccept += std::move(onAccept);
    if (onClose) OnClose += std::move(onClose);
    _open = true;
    if (_tweenShowHideScale) _tweenShowHideScale->Show();
    else gameObject().SetActive(true);
    if (closeWithTimer) {
        if (_closeButton) _closeButton->SetActive(false);
        if (_closeTimer) {
            // The object must be active before SetTimer, which starts counting only on an object
            // active in the hierarchy. The text then goes from 3 down to 0, and OnTimerEnd brings
            // the close button through EnableCloseButton.
            _closeTimer->gameObject().SetActive(true);
            _closeTimer->SetTimer(kCloseDelaySeconds);
        }
    } else {
        if (_closeButton) _closeButton->SetActive(true);
        // Disabling the timer also stops a countdown left from an earlier popup, without raising
        // its end.
        if (_closeTimer) _closeTimer->gameObject().SetActive(false);
    }
}

// Runs when the countdown ends and swaps the timer for the close button.
void Notification::EnableCloseButton() {
    if (_closeButton) _closeButton->SetActive(true);
    if (_closeTimer) _closeTimer->gameObject().SetActive(false);
}

// Takes both callbacks before running the chosen one, so a second press during the hide (or a
// callback that opens the next popup) cannot run them again.
void Notification::Dismiss(eng::Event<>& which) {
    // The parameter refers to OnAccept or OnClose itself, so it has to be copied before both are
    // cleared; raised directly afterwards, it would be empty.
    eng::Event<> chosen = which;
    OnAccept.Clear();
    OnClose.Clear();
    // Cleared before the callback runs, so a callback that shows another popup finds none open to
    // dismiss, and the true that Present sets is not overwritten.
    _open = false;
    chosen.Raise();
}

// Say popup A's accept callback shows popup B. Dismiss sets _open to false, B's Present sets it to
// true, and the second check sees that and returns without hiding B. If the callback shows
// nothing, _open stays false and the window hides.
void Notification::Accept() {
    bool wasOpen = _open;
    if (wasOpen) Dismiss(OnAccept);
    // A callback may have opened the next popup; leave that one on screen.
    if (_open) return;
    if (_tweenShowHideScale) _tweenShowHideScale->Hide();
    else gameObject().SetActive(false);
}

// With nothing open this runs no callback but still hides the window.
void Notification::Close() {
    if (_open) Dismiss(OnClose);
    if (_open) return;
    if (_tweenShowHideScale) _tweenShowHideScale->Hide();
    else gameObject().SetActive(false);
}
