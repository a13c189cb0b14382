/*
 * Links an action component to the shared popup. OnCreate subscribes ShowPopup to the component's
 * event and OnDestroy takes it off again; the popup gets no callbacks, so neither answer has a
 * follow-up here.
 */
#include "game/core/ui/PopupOnAction.h"

#include "engine/core/Log.h"
#include "game/core/IAction.h"
#include "game/core/ui/Notification.h"

void PopupOnAction::Describe(eng::Schema<PopupOnAction>& s) {
    s.Field("ActionComponent", &PopupOnAction::ActionComponent, "a component implementing IAction")
        .Field("_popupText", &PopupOnAction::_popupText, "the popup's text")
        .Field("_popupImage", &PopupOnAction::_popupImage, "the popup's icon template")
        .Op("ShowPopup", &PopupOnAction::ShowPopup);
}

void PopupOnAction::OnCreate() {
    // The reference is held as a plain component, so the cast looks for its IAction side. A
    // component without one gives null, and nothing is subscribed.
    if (auto* a = dynamic_cast<IAction*>(ActionComponent.Get())) a->GetOnInvoke().Add(this, &PopupOnAction::ShowPopup);
}

void PopupOnAction::OnDestroy() {
    if (auto* a = dynamic_cast<IAction*>(ActionComponent.Get())) a->GetOnInvoke().Remove(this, &PopupOnAction::ShowPopup);
}

void PopupOnAction::ShowPopup() {
    eng::Log::Info("show popup");
    Notification::ShowNotificationS(_popupImage.Get(), _popupText, nullptr, nullptr, true);
}
