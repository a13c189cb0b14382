/*
 * Shows the shared popup after a wait and passes its acceptance on: the popup's callback calls
 * Accept, which raises OnInvoke. As the component is itself an IAction, other components can
 * listen to it as an action.
 */
#include "game/core/ui/PopupOnStart.h"

#include "game/core/FirstPlayChecker.h"
#include "game/core/TimersHelper.h"
#include "game/core/ui/Notification.h"

void PopupOnStart::Describe(eng::Schema<PopupOnStart>& s) {
    s.Field("_image", &PopupOnStart::_image, "the popup's icon template")
        .Field("_text", &PopupOnStart::_text, "the popup's text")
        .Field("_firstPlayOnly", &PopupOnStart::_firstPlayOnly, "show only on the first run on this device")
        .Op("Accept", &PopupOnStart::Accept);
}

void PopupOnStart::OnStart() {
    if (_firstPlayOnly && !FirstPlayChecker::IsFirstPlay()) return;
    StartRoutine(ShowLater());
}

eng::Routine PopupOnStart::ShowLater() {
    co_await TimersHelper::Wait3;
    // Tied to this component, so accepting after it is gone raises nothing.
    eng::Ref<PopupOnStart> self(this);
    // The close callback is null, so closing the popup raises nothing. The same holds when no
    // popup is registered, as only the close callback would run then.
    Notification::ShowNotificationS(
        _image.Get(), _text, [self] { if (self) self->Accept(); }, nullptr, true);
}

void PopupOnStart::Accept() { OnInvoke.Raise(); }
