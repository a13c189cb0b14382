#pragma once
// An explosive: barrels, rockets, grenades, sticky charges, mines. Activate counts its delay down
// (paused while the world is frozen) and then detonates; AltActivate detonates at once; the death
// of its own Health starts the countdown. A second of game time after the blast it goes back to
// the pool (a scene-placed one is removed). With delay 0 the blast happens inside the call, so a
// barrel that dies inside another blast detonates in that same blast.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/feedback/FeedbackPlayer.h"
#include "engine/physics/Physics.h"
#include "game/core/IActivatable.h"
#include "game/core/IActivatableWithAlt.h"

class Health;

class Explosible : public eng::Component, public IActivatable, public IActivatableWithAlt {
    ENG_COMPONENT(Explosible, eng::Component)
public:
    static void Describe(eng::Schema<Explosible>& s);
    static constexpr float kDespawnDelay = 1.0f;  // seconds of game time after the blast

    // Settings
    eng::Ref<Health> _health;
    eng::Ref<Health> Owner;  // who fired it; credited with the damage
    eng::Ref<eng::FeedbackPlayer> _explosionPlayer;
    eng::Ref<eng::FeedbackPlayer> _preExplosionPlayer;
    float _radius = 5;
    int _damage = 100;
    float _impulse = 10;
    float _delay = 0;
    int _layerMask = eng::Physics::AllLayers;
    eng::Ref<eng::GameObject> _decalPrefab;

    // IActivatable: never raised by the explosive itself.
    eng::Event<> OnActivate;
    eng::Event<>& GetOnActivate() override { return OnActivate; }
    void SetOnActivate(const eng::Event<>& e) override { OnActivate = e; }

    void Activate() override { ExplodeWithDelay(); }
    void AltActivate() override { ExplodeNow(); }
    void ExplodeWithDelay();
    void ExplodeNow();
    void SetDelay(float delay) { _delay = delay; }
    float Delay() const { return _delay; }
    void Despawn();
    bool IsExploded() const { return _isExploded; }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    eng::Routine Countdown();
    eng::Routine DespawnLater();
    void ProjectScorch(eng::GameObject* decal, eng::Vector3 at);

    // State
    bool _isExploded = false;
};
