/*
 * Hides the weapon models, draws one at creation and shows it, and keeps its hitscan component so
 * that Shoot can play its feedbacks. With no such component Shoot does nothing.
 */
#include "game/bots/BotWeapons.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "game/arsenal/AbstractHitscan.h"

void BotWeapons::Describe(eng::Schema<BotWeapons>& s) {
    s.Field("_weapons", &BotWeapons::_weapons,
            "weapon models under the hand: Shotgun, RocketLauncher, GrenadeLauncher, EsIdlearm, Deagle, AK")
        .Op("Shoot", &BotWeapons::Shoot);
}

int BotWeapons::Draw(int count) {
    if (count <= 0) return -1;
    int i = eng::Random::Range(0, count);
    // With six models the launcher is kept 1/6 × 1/6 = 1/36 of the time, and each other model
    // comes up 1/6 + 1/36 = 7/36.
    if (i == static_cast<int>(WeaponType::GrenadeLauncher)) i = eng::Random::Range(0, count);
    return i;
}

void BotWeapons::OnCreate() {
    for (const eng::Ref<eng::GameObject>& w : _weapons)
        if (eng::GameObject* o = w.Get()) o->SetActive(false);
    const int i = Draw(static_cast<int>(_weapons.size()));
    if (i < 0) return;  // no models: the bot fires with no gun to show
    Type_ = static_cast<WeaponType>(i);
    eng::GameObject* chosen = _weapons[static_cast<size_t>(i)].Get();
    _currentWeapon = chosen;
    // An empty slot still sets Type_, but there is no model to show.
    if (!chosen) return;
    chosen->SetActive(true);
    _hitscanWeapon = chosen->GetComponent<AbstractHitscan>();
}

void BotWeapons::Shoot() {
    if (AbstractHitscan* h = _hitscanWeapon.Get()) h->PlayFeedbacks();
}
