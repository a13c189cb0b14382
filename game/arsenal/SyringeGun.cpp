/*
 * Turns trigger input into darts. The first press and the hold share one time gate; a shot then
 * checks the stock, pays for it, raises OnShoot and launches a pooled dart. The syringe shown on
 * the gun is hidden at each shot and comes back after `_shotDelay`.
 */
#include "game/arsenal/SyringeGun.h"

#include "engine/pool/ObjectPool.h"
#include "game/arsenal/SyringeManager.h"

void SyringeGun::Describe(eng::Schema<SyringeGun>& s) {
    s.Field("_shotDelay", &SyringeGun::_shotDelay, "seconds between shots")
        .Field("_projectile", &SyringeGun::_projectile, "the dart template, taken from the pool")
        .Field("_syringeShowed", &SyringeGun::_syringeShowed, "the syringe shown loaded on the gun")
        .Op("ShowSyringe", &SyringeGun::ShowSyringe);
}

void SyringeGun::OnEnable() {
    if (SyringeManager* m = SyringeManager::Instance.Get()) m->ShowUIPanel();
}

void SyringeGun::OnDisable() {
    if (SyringeManager* m = SyringeManager::Instance.Get()) m->HideUIPanel();
}

void SyringeGun::HitStart() { TryShoot(); }
void SyringeGun::HitHold() { TryShoot(); }

void SyringeGun::TryShoot() {
    if (PassGate(_shotTime, _shotDelay)) ShootSyringe();
}

void SyringeGun::ShowSyringe() {
    if (eng::GameObject* o = _syringeShowed.Get()) o->SetActive(true);
}

void SyringeGun::ShootSyringe() {
    SyringeManager* m = SyringeManager::Instance.Get();
    if (!m || !m->HasDose(m->SelectedSyringe)) return;
    // The dart carries the level that is paid for: a boost at level 2 takes two doses and flies
    // with Level 2.
    const int level = m->GetSelectedLevel();
    m->DecreaseSelected();
    if (eng::GameObject* o = _syringeShowed.Get()) {
        o->SetActive(false);
        Invoke("ShowSyringe", _shotDelay);
    }
    const eng::Vector3 p = AimPosition();
    const eng::Quaternion r = AimRotation();
    OnShoot.Raise(p, r);
    SyringeProjectile* dart = eng::ObjectPool::Take(_projectile.Get(), p, r);
    if (!dart) return;
    // Launch resets neither kind nor level, so a pooled dart would inject those of its last use if
    // they were not set here.
    dart->SetType(m->SelectedSyringe);
    dart->SetLevel(level);
    dart->Launch(AimForward(), kDartSpeed);
}
