/*
 * Readies and fires the bot's gun at Target. While the bot stands to shoot, PrepareToShoot is
 * called each frame and adds to _prepareGunTime until it reaches 1; it then sets _isShootPrepared
 * and schedules Shoot. Shoot clears that flag, traces the line of fire and either damages what the
 * line meets or launches a javelin or grenade. The two fields together tell InShootingPosition
 * that a shot is pending, so they must stay in step.
 */
#include "game/bots/BotAggression.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/pool/ObjectPool.h"
#include "game/arsenal/LaserProjectileVFX.h"
#include "game/arsenal/PhysicalProjectile.h"
#include "game/arsenal/TweenProjectile.h"
#include "game/bots/BotHealth.h"
#include "game/bots/BotRagdoll.h"
#include "game/bots/BotStates.h"
#include "game/bots/RagdollPart.h"
#include "game/bots/ShootTracer.h"
#include "game/core/damage/Explosible.h"

void BotAggression::Describe(eng::Schema<BotAggression>& s) {
    s.Field("_gunPosition", &BotAggression::_gunPosition, "where the line of fire starts")
        .Field("_shootLayers", &BotAggression::_shootLayers, "layers the line of fire can hit")
        .Field("_weapon", &BotAggression::_weapon, "the bot's drawn gun")
        .Field("_bloodFXPrefab", &BotAggression::_bloodFXPrefab, "effect taken from the pool where a hit lands")
        .Field("_aim", &BotAggression::_aim, "the muzzle: tracers, laser, javelins and grenades start here")
        .Field("_bulletTracerPrefab", &BotAggression::_bulletTracerPrefab, "tracer template")
        .Field("_javelinProjectile", &BotAggression::_javelinProjectile, "javelin template of the rocket launcher")
        .Field("_granade", &BotAggression::_granade, "grenade template of the grenade launcher")
        .Field("_laser", &BotAggression::_laser, "beam of the laser gun")
        .Field("AdditiveDamage", &BotAggression::AdditiveDamage, "damage multiplier of the bot's hitscan shots")
        .Op("Shoot", &BotAggression::Shoot);
}

void BotAggression::OnCreate() {
    _botHealth = GetComponent<BotHealth>();
    _states = GetComponent<BotStates>();
}

void BotAggression::SetTarget(eng::Transform* target) {
    Target = target;
    // Target is stored first, so the Aggressive state already has one when it begins; BotBehaviour
    // goes neutral on a frame without a target.
    if (BotStates* states = _states.Get()) states->Stop(States::Aggressive);
}

// A shot is ready when the sum reaches 1: the AK needs 1/60 s, the grenade launcher 1 / 0.35,
// about 2.9 s, and the others 1 s.
float BotAggression::PrepareRate(WeaponType type) {
    switch (type) {
        case WeaponType::AK: return 60;
        case WeaponType::GrenadeLauncher: return 0.35f;
        default: return 1;
    }
}

int BotAggression::HitDamage(WeaponType type, float additiveDamage) {
    float base = 0;
    switch (type) {
        case WeaponType::Deagle:
        case WeaponType::AK: base = 45; break;
        case WeaponType::EsIdlearm: base = 100; break;
        case WeaponType::Shotgun: base = 120; break;
        default: return 0;
    }
    // A base of 45 with a multiplier of 2.5 is 112.5 and gives 112.
    return eng::RoundToInt(additiveDamage * base);
}

void BotAggression::PrepareToShoot() {
    // One shot at a time: until Shoot has run, further calls neither add readiness nor schedule
    // another.
    if (_isShootPrepared) return;
    const BotWeapons* w = _weapon.Get();
    _prepareGunTime += eng::Time::DeltaTime() * PrepareRate(w ? w->Type_ : WeaponType::Shotgun);
    if (_prepareGunTime < 1) return;
    _isShootPrepared = true;
    _prepareGunTime = 0;
    OnShootPreparing.Raise();
    Invoke("Shoot", kShotDelay);
}

void BotAggression::Shoot() {
    // Cleared before the early returns below: a lost target, a missing weapon or a blocked line
    // must still let the next shot be readied.
    _isShootPrepared = false;
    eng::Transform* target = Target.Get();
    BotWeapons* weapon = _weapon.Get();
    if (!target || !weapon) return;
    weapon->Shoot();
    const eng::Vector3 to = target->Position();
    const eng::Vector3 from = _gunPosition ? _gunPosition->Position() : Muzzle().Position();
    eng::RaycastHit hit;
    // An empty line ends the shot too, for the launchers as well; a first hit on the cover layer
    // counts as blocked.
    if (!LineOfFire(from, to, hit) || hit.collider->gameObject().Layer() == kCoverLayer) return;
    const eng::Vector3 muzzle = Muzzle().Position();
    switch (weapon->Type_) {
        case WeaponType::Deagle:
        // Tracers run to the target's position, while the damage below goes to whatever the line
        // met first.
        case WeaponType::AK: SpawnTracer(muzzle, to); break;
        case WeaponType::EsIdlearm:
            // The beam lives on the laser gun's model: only a drawn laser gun has one made.
            if (LaserProjectileVFX* laser = _laser.Get(); laser && laser->Created()) laser->CastLaser(muzzle, to);
            break;
        case WeaponType::Shotgun:
            // The scatter moves only the tracers; ApplyDamage below runs once, from the single
            // unscattered line.
            for (int i = 0; i < kShotgunTracers; ++i) {
                eng::Vector3 offset;
                offset.x = eng::Random::Range(-kShotgunScatter, kShotgunScatter);
                offset.y = eng::Random::Range(-kShotgunScatter, kShotgunScatter);
                offset.z = eng::Random::Range(-kShotgunScatter, kShotgunScatter);
                SpawnTracer(muzzle, to + offset);
            }
            break;
        // Launchers return before ApplyDamage, since the line only decides whether they may fire.
        case WeaponType::RocketLauncher: CastJavelin(to); return;
        case WeaponType::GrenadeLauncher: CastProjectile(); return;
        default: return;
    }
    ApplyDamage(hit.collider->GetComponentInParent<Health>(), hit, HitDamage(weapon->Type_, AdditiveDamage));
}

void BotAggression::ApplyDamage(Health* health, const eng::RaycastHit& hit, int damage) {
    if (!health) return;
    health->ApplyDamage(damage);
    // Checked after the damage, so a killing hit takes no blood effect from the pool here.
    if (health->HP > 0)
        if (eng::GameObject* blood = _bloodFXPrefab.Get()) eng::ObjectPool::Take(blood, hit.point, eng::QuatIdentity());
}

void BotAggression::SpawnTracer(eng::Vector3 from, eng::Vector3 to) {
    if (ShootTracer* t = eng::ObjectPool::Take(_bulletTracerPrefab.Get(), from, eng::QuatIdentity())) t->Init(to);
}

void BotAggression::CastJavelin(eng::Vector3 target) {
    eng::Transform& m = Muzzle();
    TweenProjectile* javelin = eng::ObjectPool::Take(_javelinProjectile.Get(), m.Position(), m.Rotation());
    if (!javelin) return;
    javelin->JavelinMove(m.Position(), kJavelinStartSpeed, target, kJavelinAcceleration);
    Explosible* e = javelin->Explosible_ ? javelin->Explosible_.Get() : javelin->GetComponent<Explosible>();
    // The blast is the bot's: credited to it, and it does not break bots apart.
    if (e) e->Owner = _botHealth.Get();
}

void BotAggression::CastProjectile() {
    eng::Transform& m = Muzzle();
    PhysicalProjectile* grenade = eng::ObjectPool::Take(_granade.Get(), m.Position(), m.Rotation());
    if (!grenade) return;
    if (eng::Rigidbody* body = grenade->Body.Get()) {
        // Take has already placed the object; the physics body is given the same pose so that the
        // launch starts from the muzzle.
        body->SetPosition(m.Position());
        body->SetRotation(m.Rotation());
    }
    const int a = eng::Random::Range(15, 30);
    const int b = eng::Random::Range(7, 14);
    const float t = eng::Random::Value();
    // The speed lies between two random ends, a from 15 to 29 and b from 7 to 13: a = 20, b = 10
    // and t = 0.25 give 20 - 10 * 0.25 = 17.5.
    grenade->Launch(m.Forward(), static_cast<float>(a) + static_cast<float>(b - a) * t);
}

bool BotAggression::PassesThrough(const eng::Collider* c) const {
    // An invisible trigger volume stops no bullet; one on the cover layer still cancels the shot.
    if (c->IsTrigger() && c->gameObject().Layer() != kCoverLayer) return true;
    if (c->transform().IsChildOf(&transform())) return true;
    // A limp bot's limbs hang outside its hierarchy.
    const RagdollPart* part = c->GetComponent<RagdollPart>();
    const BotRagdoll* own = GetComponent<BotRagdoll>();
    // Without the test on own, a part with no owner would match a bot that has no ragdoll.
    return part && own && part->Owner() == own;
}

bool BotAggression::LineOfFire(eng::Vector3 from, eng::Vector3 to, eng::RaycastHit& hit) {
    // The common case needs only this one cast; the full list is fetched only when the first hit
    // is one to ignore.
    if (!eng::Physics::Linecast(from, to, hit, _shootLayers)) return false;
    if (!PassesThrough(hit.collider)) return true;
    // Past the bot's own limbs (the gun sits against them) and trigger volumes: the nearest hit beyond.
    const float length = eng::Distance(from, to);
    // Protects the division below when the gun and the target share a position.
    if (length < 1e-6f) return false;
    const int n = eng::Physics::RaycastAll(from, (to - from) / length, s_hits, kHitBuffer, length, _shootLayers);
    const eng::RaycastHit* best = nullptr;
    // Hits are compared by distance, so their order in the buffer does not matter; kHitBuffer caps
    // how many are looked at.
    for (int i = 0; i < n; ++i)
        if (!PassesThrough(s_hits[i].collider) && (!best || s_hits[i].distance < best->distance)) best = &s_hits[i];
    if (!best) return false;
    hit = *best;
    return true;
}
