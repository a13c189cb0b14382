#pragma once
// Whom a humanoid bot fights and how it shoots: setting a target turns the bot's decisions to
// Aggressive; while it stands to shoot, its gun gets ready at the weapon's pace, and half a
// second after it is ready the shot goes off: tracers, the laser, a javelin or a grenade at the
// target, when the line of fire from the gun reaches something. Neither the bot's own body nor a
// trigger volume (off the cover layer) stops its line of fire.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/physics/Physics.h"
#include "game/bots/BotWeapons.h"

class BotHealth;
class BotStates;
class Health;
class LaserProjectileVFX;
class PhysicalProjectile;
class ShootTracer;
class TweenProjectile;

class BotAggression : public eng::Component {
    ENG_COMPONENT(BotAggression, eng::Component)
public:
    using WeaponType = BotWeapons::WeaponType;
    static void Describe(eng::Schema<BotAggression>& s);

    static constexpr float kShotDelay = 0.5f;  // from ready to the shot
    static constexpr int kCoverLayer = 4;      // a first hit here cancels the shot
    static constexpr int kShotgunTracers = 6;
    static constexpr float kShotgunScatter = 0.6f;
    static constexpr float kJavelinStartSpeed = 200;
    static constexpr float kJavelinAcceleration = 100;

    float AdditiveDamage = 1;         // the damage syringe raises it
    eng::Ref<eng::Transform> Target;  // none while neutral
    eng::Event<> OnShootPreparing;

    void SetTarget(eng::Transform* target);
    // A shot is being readied or is on its way: the bot holds its ground until it is out.
    bool InShootingPosition() const { return _prepareGunTime > 0 || _isShootPrepared; }
    void PrepareToShoot();
    void Shoot();
    void ApplyDamage(Health* health, const eng::RaycastHit& hit, int damage);
    void CastJavelin(eng::Vector3 target);
    void CastProjectile();

    // Readiness gained per second of frame time.
    static float PrepareRate(WeaponType type);
    // What one hitscan shot deals (rounded half to even); 0 for the launchers.
    static int HitDamage(WeaponType type, float additiveDamage);
    float PrepareGunTime() const { return _prepareGunTime; }
    bool IsShootPrepared() const { return _isShootPrepared; }

protected:
    void OnCreate() override;

private:
    eng::Transform& Muzzle() { return _aim ? *_aim.Get() : transform(); }
    // The first thing between the gun and `to` on the shoot layers, past the bot's own body and
    // trigger volumes.
    bool LineOfFire(eng::Vector3 from, eng::Vector3 to, eng::RaycastHit& hit);
    bool PassesThrough(const eng::Collider* c) const;
    void SpawnTracer(eng::Vector3 from, eng::Vector3 to);

    // Settings
    eng::Ref<eng::Transform> _gunPosition;
    int _shootLayers = eng::Physics::DefaultRaycastLayers;
    eng::Ref<BotWeapons> _weapon;
    eng::Ref<eng::GameObject> _bloodFXPrefab;
    eng::Ref<eng::Transform> _aim;
    eng::Ref<ShootTracer> _bulletTracerPrefab;
    eng::Ref<TweenProjectile> _javelinProjectile;
    eng::Ref<PhysicalProjectile> _granade;
    eng::Ref<LaserProjectileVFX> _laser;
    // Companions, looked up when created
    eng::Ref<BotHealth> _botHealth;
    eng::Ref<BotStates> _states;
    // State
    float _prepareGunTime = 0;
    bool _isShootPrepared = false;
    static constexpr int kHitBuffer = 16;
    static inline eng::RaycastHit s_hits[kHitBuffer];  // shared: shots run one at a time, on the main thread
};
