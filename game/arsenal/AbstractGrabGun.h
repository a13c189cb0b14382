#pragma once
// What the tool gun and the gravity gun share: the search ray that catches the nearest body, the
// hold that carries it along the aim with the obstacle test, the six-point beam, the outline of
// what is held and the release with the carried speed. A bot limb is held alone; the bot hangs
// from it by its joints, and its other limbs are ignored by the obstacle test.
// Guards: a body held by another grab gun (an akimbo twin) or belonging to the player who holds
// the gun is never caught; a held body destroyed under the gun ends the hold; a gun switched off
// (a weapon switch destroys it) lets go of its body first.
#include <array>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/arsenal/AbstractWeapon.h"

class GameControls;
class BotRagdollPart;

class AbstractGrabGun : public AbstractWeapon {
    ENG_COMPONENT(AbstractGrabGun, AbstractWeapon)
public:
    static void Describe(eng::Schema<AbstractGrabGun>& s);

    static constexpr int kBeamPoints = 6;
    static constexpr int kMaxHits = 10;
    static constexpr float kIdleWidth = 0.15f;
    static constexpr float kSearchLength = 200;
    static constexpr float kMaxMass = 1000;

    // Settings
    eng::Ref<eng::LineRenderer> _lineRenderer;
    eng::Ref<eng::Transform> _rayStart;  // first beam point, inside the gun
    eng::Ref<eng::Transform> _muzzle;    // second beam point
    eng::Vector4 Length{1, 1, 1, 1};     // beam tiling: main (x, y), noise (z, w)
    float MainTextureLength = 1;
    float NoiseTextureLength = 1;
    std::vector<eng::Ref<eng::ParticleSystem>> Effects;

    // State
    float _defaultWidth = 1;
    std::vector<eng::Vector3> _rayPositions;
    std::vector<eng::RaycastHit> _hitResults;
    eng::Vector3 _deltaPos{0, 0, 0};
    float _lastDt = 0;
    float _linkedRange = 0;
    eng::Ref<eng::Rigidbody> _linkedRB;
    std::vector<eng::Ref<eng::Rigidbody>> _linkedBodies;
    bool _linkSearch = false;
    bool _linkedKinematic = false;
    static inline ::GameControls* _gameControls = nullptr;

    virtual void CreateLink(eng::Rigidbody* rb, eng::Vector3 pos) = 0;

    bool IsHolding() const { return static_cast<bool>(_linkedRB); }
    eng::Rigidbody* LinkedBody() const { return _linkedRB.Get(); }
    float LinkedRange() const { return _linkedRange; }
    // The speed the held body was carried at in the last step (zero before the first step).
    eng::Vector3 CarriedVelocity() const;
    // Whether any grab gun holds this body now.
    static bool IsHeldByAny(const eng::Rigidbody* rb);

    void Setup(WeaponController* controller) override;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnPhysicsStep() override;
    void OnFrame() override;

    // The per-step range change before the obstacle test.
    virtual void UpdateRange(float dt) = 0;
    // Lets go of the held body without any throw (switch-off, a destroyed body).
    virtual void Drop() = 0;

    // Link steps both guns share: log, sound, range, body, bot limb, outline, interaction,
    // gravity, puppet. Leaves kinematic and layer handling to the caller's order.
    void BeginLink(eng::Rigidbody* rb, eng::Vector3 pos);
    void FinishLink(eng::Rigidbody* rb);
    // The release steps both guns share: sound, puppet, kinematic (a limb falls, a prop gets back
    // its own setting), the bot's release, gravity on, the carried speed plus `extra`.
    void ReleaseBody(eng::Vector3 extra);
    // Forgets the held body, its bot's limbs and the outline.
    void ForgetLink();
    void StartSearch();
    void SetBeamWidth(float w);
    void PlayEffects(bool on);
    // Each step: the nearest hit of the search ray; true with a body to catch.
    bool FindCatch(eng::RaycastHit& out);
    // The held limb's bot part, when the held body is one.
    BotRagdollPart* LinkedPart() const;
    // A held body gone from the world: end the hold cleanly.
    bool CheckLinkAlive();

    eng::RoutineHandle _shortLinkCoroutine;
    bool _shortLinkShown = false;
    eng::Vector3 _shortLinkTarget{0, 0, 0};

private:
    void Hold(float dt);
    void WriteBeam();
    bool IsOwnBody(const eng::Rigidbody* rb) const;
    eng::Ref<eng::Transform> _ownerRoot;  // the holder's hierarchy, never caught
    std::vector<eng::Renderer*> _rendererBuffer;
    static inline std::vector<eng::Ref<eng::Rigidbody>> s_held;  // bodies every grab gun holds
};
