/*
 * Waits in a routine for a free moment, records the offer and shows a popup whose two callbacks
 * lead to Accept, which equips the weapon through the player's slot.
 */
#include "game/arsenal/GravigunPopup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Prefs.h"
#include "game/core/ui/Notification.h"
#include "game/player/UserControlThirdPerson.h"
#include "game/player/WeaponController.h"

void GravigunPopup::Describe(eng::Schema<GravigunPopup>& s) {
    s.Field("_image", &GravigunPopup::_image, "icon shown in the popup")
        .Field("_weapon", &GravigunPopup::_weapon, "the gravity gun's template")
        .Op("Accept", &GravigunPopup::Accept);
}

void GravigunPopup::OnStart() {
    if (eng::Prefs::HasKey(kSaveKey)) return;
    StartRoutine(Offer());
}

eng::Routine GravigunPopup::Offer() {
    // The delay runs before the popup check, so a popup opened during these seconds is also waited
    // for. With no Notification object the wait ends at once.
    co_await eng::WaitSeconds{kDelay};
    co_await eng::WaitUntil([] {
        Notification* n = Notification::_instance.Get();
        return !n || !n->IsOpen();
    });
    // The key is written after both waits, so leaving the game during them keeps the offer for the
    // next start.
    eng::Prefs::SetInt(kSaveKey, 1);
    eng::Transform* image = _image.Get();
    // The popup may outlive this component (a scene change): the callbacks hold a handle.
    auto accept = [self = eng::Ref<GravigunPopup>(this)] {
        if (GravigunPopup* p = self.Get()) p->Accept();
    };
    Notification::ShowNotificationS(image ? &image->gameObject() : nullptr, "New weapon - GraviGun", accept, accept, true);
}

void GravigunPopup::Accept() {
    eng::GameObject* weapon = _weapon.Get();
    UserControlThirdPerson* player = UserControlThirdPerson::Player.Get();
    // The player is looked up at the time of acceptance, since it may have gone while the popup
    // was open.
    if (!weapon || !player) return;
    if (WeaponController* slot = player->GetComponent<WeaponController>()) slot->CreateAndChangeWeapon(weapon, false);
}
