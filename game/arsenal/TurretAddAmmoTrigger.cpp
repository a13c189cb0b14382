/*
 * Subscribes to the configured action at creation and, each time it fires, adds to the stock and
 * then shows the notification. With no stock set it does neither.
 */
#include "game/arsenal/TurretAddAmmoTrigger.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/arsenal/TurretAmmo.h"
#include "game/core/IAction.h"
#include "game/core/ui/Notification.h"

void TurretAddAmmoTrigger::Describe(eng::Schema<TurretAddAmmoTrigger>& s) {
    s.Field("IAction", &TurretAddAmmoTrigger::IAction, "the IAction whose completion grants the bullets")
        .Field("_ammo", &TurretAddAmmoTrigger::_ammo, "the turrets' bullet stock")
        .Field("_imageT", &TurretAddAmmoTrigger::_imageT, "icon template of the notification")
        .Op("FindAndSet", &TurretAddAmmoTrigger::FindAndSet);
}

void TurretAddAmmoTrigger::OnCreate() {
    // Inside the class the field IAction hides the interface of the same name, hence the leading
    // ::. An empty field and a component without the interface both give null.
    auto* action = dynamic_cast<::IAction*>(IAction.Get());
    if (!action) {
        eng::Log::Warning("TurretAddAmmoTrigger on '" + gameObject().Name() + "': no IAction to follow");
        return;
    }
    action->GetOnInvoke().Add(this, &TurretAddAmmoTrigger::FindAndSet);
}

void TurretAddAmmoTrigger::FindAndSet() {
    TurretAmmo* ammo = _ammo.Get();
    if (!ammo) return;
    ammo->AddBullets(kPickup);
    eng::Transform* icon = _imageT.Get();
    // The 150 in the text is not derived from kPickup, so the two must change together.
    Notification::ShowNotificationS(icon ? &icon->gameObject() : nullptr, "+150 Bullets added", [] {}, [] {}, false);
}
