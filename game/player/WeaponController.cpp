/*
 * Moves weapons through the player's hand. CreateAndChangeWeapon makes the copies; ChangeWeapon
 * clears out the old guns, hangs the new ones and saves the choice; SetupWeapons fills the slot,
 * feeds the aim solvers and announces the result. A gun already placed under the holder enters at
 * SetupWeapons directly, so it is neither moved nor saved. Presses come in at HitPressed, and aim
 * changes come back through the static OnAimToggled.
 */
#include "game/player/WeaponController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/World.h"
#include "game/arsenal/CharacterSyringeApplier.h"
#include "game/core/audio/AudioPlayer.h"
#include "game/player/TransformMirror.h"
#include "game/player/WeaponAnimationSystem.h"
#include "game/progression/Inventory.h"

void WeaponController::Describe(eng::Schema<WeaponController>& s) {
    s.Field("_weaponHolder", &WeaponController::_weaponHolder, "parent of the held weapon")
        .Field("_weaponHolder2", &WeaponController::_weaponHolder2, "parent of the akimbo copy")
        .Field("_health", &WeaponController::_health, "the player's health")
        .Field("WeaponAnimationSystem", &WeaponController::WeaponAnimationSystem, "the player's aiming")
        .Field("_startWeapon", &WeaponController::_startWeapon, "weapon template held at start");
}

void WeaponController::OnCreate() {
    Super::OnCreate();
    if (!_weaponHolder) {
        eng::Log::Warning("WeaponController on '" + gameObject().Name() + "': no weapon holder, switched off");
        SetEnabled(false);
        return;
    }
    if (AbstractWeapon* placed = _weaponHolder->gameObject().GetComponentInChildren<AbstractWeapon>())
        SetupWeapons(placed, nullptr);
    if (Health* h = _health.Get()) {
        // Base() gives the object the type of the class the handlers belong to; OnDestroy must
        // pass the same pairs to take them off.
        h->OnDeath.Add(Base(), &AbstractWeaponController::DisableWeapon);
        h->OnReset.Add(Base(), &AbstractWeaponController::EnableWeapon);
    }
    WeaponAnimationSystem::OnAimToggled.Add(this, &WeaponController::AimToggled);
}

void WeaponController::OnStart() {
    const std::string id = eng::Prefs::GetString("equipedWeapon", "");
    const int akimbo = eng::Prefs::GetInt("equipedAkimbo", 0);
    eng::Log::Info("equipedWeapon " + id);
    // A restored weapon replaces even one placed in the hand. An id that is not available, or
    // whose template has no AbstractWeapon, falls through to the start weapon below.
    if (!id.empty() && Inventory::IsItemAvailableS(id)) {
        eng::GameObject* weaponTemplate = Inventory::GetItemS(id);
        if (weaponTemplate && weaponTemplate->GetComponent<AbstractWeapon>()) {
            eng::Log::Info("SET");
            CreateAndChangeWeapon(weaponTemplate, akimbo > 0);
            return;
        }
    }
    if (!Weapon && _startWeapon) CreateAndChangeWeapon(_startWeapon.Get(), false);
}

void WeaponController::OnDestroy() {
    if (Health* h = _health.Get()) {
        h->OnDeath.Remove(Base(), &AbstractWeaponController::DisableWeapon);
        h->OnReset.Remove(Base(), &AbstractWeaponController::EnableWeapon);
    }
    WeaponAnimationSystem::OnAimToggled.Remove(this, &WeaponController::AimToggled);
    Super::OnDestroy();
}

void WeaponController::CreateAndChangeWeapon(eng::GameObject* weaponTemplate, bool isAkimbo) {
    if (!weaponTemplate) return;
    eng::World& world = eng::World::Get();
    eng::GameObject* first = world.Instantiate(weaponTemplate);
    eng::GameObject* second = isAkimbo ? world.Instantiate(weaponTemplate) : nullptr;
    ChangeWeapon(first ? first->GetComponent<AbstractWeapon>() : nullptr,
                 second ? second->GetComponent<AbstractWeapon>() : nullptr);
    if (AudioPlayer* audio = AudioPlayer::instance.Get()) audio->Weapons.PlaySwitchWeaponSimple();
    if (const AbstractWeapon* w = weaponTemplate->GetComponent<AbstractWeapon>()) Inventory::SelectedWeapon = w->InventoryName;
    // Raised last and with the template, not the copy: by now listeners find the new gun in the
    // slot.
    OnWeaponCreated.Raise(weaponTemplate, isAkimbo);
}

void WeaponController::ChangeWeapon(AbstractWeapon* weapon, AbstractWeapon* weapon2) {
    eng::Log::Info("ChangeWeapon " + (weapon ? weapon->InventoryName : std::string()));
    eng::World& world = eng::World::Get();
    if (AbstractWeapon* old = Weapon.Get()) {
        // Raised while the old guns are still whole, so listeners such as WeaponAnimationSystem
        // can take their handlers off them.
        OnWeaponClear.Raise();
        // Switched off now, not at the end of the frame: a grab gun lets go of its body.
        AbstractWeapon* old2 = Weapon2.Get();
        if (old2 && old2 != weapon && old2 != weapon2) old2->SetEnabled(false);
        if (old != weapon && old != weapon2) old->SetEnabled(false);
        world.Destroy(&old->gameObject());
        if (old2) world.Destroy(&old2->gameObject());
    }
    // A hold running for the old gun would hand the new one holds and a release it never started.
    DropHold();
    // SetupWeapons returns at once for a null weapon, so the slot has to be emptied here.
    Weapon = nullptr;
    Weapon2 = nullptr;
    if (weapon) Hang(weapon, _weaponHolder.Get());
    if (weapon2) Hang(weapon2, _weaponHolder2 ? _weaponHolder2.Get() : _weaponHolder.Get());
    SetupWeapons(weapon, weapon2);
    // The left-hand copy turned into its mirror image, once, as it is installed.
    if (weapon2)
        if (TransformMirror* m = weapon2->GetComponent<TransformMirror>()) m->InverseSide();
    // Emptying the hand leaves the saved choice alone, so the next start can restore the last gun
    // held.
    if (weapon) {
        eng::Prefs::SetString("equipedWeapon", weapon->InventoryName);
        eng::Prefs::SetInt("equipedAkimbo", weapon2 ? 1 : 0);
    }
}

// The pose is zeroed after the parent is set, so it is relative to the holder and the gun sits
// exactly on it. The scale is left alone.
void WeaponController::Hang(AbstractWeapon* weapon, eng::Transform* holder) {
    weapon->gameObject().SetActive(true);
    weapon->SetEnabled(true);
    weapon->transform().SetParent(holder, false);
    weapon->transform().SetLocalPosition(eng::Vec3Zero);
    weapon->transform().SetLocalRotation(eng::QuatIdentity());
}

// A second gun is never installed alone: without the first, nothing changes. The slot and the aim
// solvers are filled before OnWeaponSelected is raised, but Weapon2 still has its previous value
// while the first gun's Setup runs.
void WeaponController::SetupWeapons(AbstractWeapon* weapon, AbstractWeapon* weapon2) {
    if (!weapon) return;
    Weapon = weapon;
    if (eng::AimSolver* aim = _rightIkAim.Get()) aim->aimTransform = weapon->AimTransform;
    weapon->Setup(this);
    Weapon2 = weapon2;
    if (weapon2) {
        if (eng::AimSolver* aim = _leftIkAim.Get()) aim->aimTransform = weapon2->AimTransform;
        weapon2->Setup(this);
    }
    OnWeaponSelected.Raise(weapon, weapon2);
}

void WeaponController::HitPressed(const eng::input::CallbackContext& context) {
    // While the zoom delay runs, further presses are dropped, so tapping does not start a second
    // delayed shot.
    if (!Weapon || _delayCoroutine.Running()) return;
    ::WeaponAnimationSystem* aim = WeaponAnimationSystem.Get();
    if (!aim || aim->IsAimOn) {
        Super::HitPressed(context);
        return;
    }
    // Toggling comes first because it raises OnAimToggled, whose handler interrupts both guns;
    // that must be over before the delayed shot is started.
    aim->ToggleAim();
    _delayCoroutine = StartRoutine(HitDelay(waitForZoom));
}

// The twin too: two gravity guns would otherwise keep the second body held through the toggle.
void WeaponController::AimToggled(bool) {
    if (AbstractWeapon* w = Weapon.Get()) w->HitIterrupt();
    if (AbstractWeapon* w = Weapon2.Get()) w->HitIterrupt();
}

float WeaponController::DamageMultiplier() {
    SyringeManager* m = SyringeManager::Instance.Get();
    // A missing manager or applier counts as no boost, so callers can multiply without a check.
    CharacterSyringeApplier* a = m ? m->CharacterApplier.Get() : nullptr;
    return a ? a->DamageMultiplier : 1.0f;
}
