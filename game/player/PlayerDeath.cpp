/*
 * Runs the player's return as one timed routine started by the health's death event. The steps
 * depend on their order: the materials are saved before the dissolve, the bodies are stopped and
 * made kinematic before the move, and physics and puppet come back only after it. The material
 * swap and the list of hidden weapon meshes carry state from the early steps to the late ones.
 */
#include "game/player/PlayerDeath.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/analytics/AnalyticsSender.h"
#include "game/core/world/CharSpawnPoints.h"
#include "game/player/PlayerTP.h"

void PlayerDeath::Describe(eng::Schema<PlayerDeath>& s) {
    s.Field("_health", &PlayerDeath::_health, "the player's health; its death starts the sequence")
        .Field("_puppet", &PlayerDeath::_puppet, "the player's ragdoll puppet")
        .Field("_renderers", &PlayerDeath::_renderers, "body renderers; empty: the meshes under the health's object")
        .Field("_defaultMaterial", &PlayerDeath::_defaultMaterial, "worn at the end; empty: the materials worn before")
        .Field("_dissolveMaterial", &PlayerDeath::_dissolveMaterial,
               "worn while dissolving (float \"_Dissolve\"); empty: the body's own materials dissolve")
        .Field("_weaponHolder", &PlayerDeath::_weaponHolder, "its meshes are hidden while the body is away")
        .Field("_rigidbodies", &PlayerDeath::_rigidbodies, "ragdoll bodies stopped dead; empty: the puppet's")
        .Field("_invulDuration", &PlayerDeath::_invulDuration, "seconds of invulnerability after the return")
        .Op("SetInvul", &PlayerDeath::SetInvul);
}

void PlayerDeath::OnCreate() {
    if (!_health) _health = GetComponentInParent<Health>();
    if (!_health) eng::Log::Warning("PlayerDeath on '" + gameObject().Name() + "': no health to follow");
}

void PlayerDeath::OnEnable() {
    if (Health* h = _health.Get(); h && !_following) {
        h->OnDeath.Add(this, &PlayerDeath::Died);
        _following = true;
    }
}

void PlayerDeath::OnDisable() {
    if (Health* h = _health.Get(); h && _following) h->OnDeath.Remove(this, &PlayerDeath::Died);
    _following = false;
}

void PlayerDeath::OnDestroy() { OnDisable(); }

void PlayerDeath::SetInvul() {
    // The same unit as _invulDuration, seconds, so this lasts ten hours.
    if (Health* h = _health.Get()) h->SetInvul(36000.0f);
}

void PlayerDeath::Died() {
    eng::Log::Info("Player death");
    AnalyticsSender::SendEvent("Death");
    if (eng::RagdollPuppet* p = _puppet.Get()) p->Kill();
    // A second death starts the timing over; two routines at once would both move and revive the
    // body.
    if (_respawn) StopRoutine(_respawn);
    _respawn = StartRoutine(Respawn());
}

eng::Routine PlayerDeath::Respawn() {
    co_await eng::WaitSeconds{kDissolveAt};
    Dissolve();
    // The constants count from the death, so each wait is the gap to the step before: 2.0, 1.0,
    // 0.5, 0.5 and 1.5 s, 5.5 in all. They must stay in rising order.
    co_await eng::WaitSeconds{kHoldAt - kDissolveAt};
    Hold();
    co_await eng::WaitSeconds{kMoveAt - kHoldAt};
    MoveToSpawnPoint();
    co_await eng::WaitSeconds{kReviveAt - kMoveAt};
    Revive();
    co_await eng::WaitSeconds{kDoneAt - kReviveAt};
    _swap.Restore(_defaultMaterial);
    _respawn = {};
}

void PlayerDeath::Dissolve() {
    Health* h = _health.Get();
    _swap.Collect(_renderers, h ? &h->transform() : nullptr, _weaponHolder.Get());
    // Has to come before Apply, or the dissolve material itself would be saved as the look to
    // restore.
    _swap.Save();
    _swap.Apply(_dissolveMaterial);
    // Takes the 1.0 s between kDissolveAt and kHoldAt, so the body is gone before it is held and
    // moved; change them together.
    _swap.TweenDissolve(1.0f, 1.0f, eng::Ease::OutSine);
}

// Looked up under the health's object at each use; null without a health or a body there, and the
// callers then skip the mover.
eng::Rigidbody* PlayerDeath::MoverBody() const {
    Health* h = _health.Get();
    return h ? h->GetComponentInChildren<eng::Rigidbody>(true) : nullptr;
}

void PlayerDeath::Hold() {
    SetWeaponShown(false);
    auto stop = [](eng::Rigidbody* b) {
        if (!b || b->IsKinematic()) return;
        b->SetVelocity(eng::Vec3Zero);
        b->SetAngularVelocity(eng::Vec3Zero);
    };
    eng::RagdollPuppet* puppet = _puppet.Get();
    // A list set in the scene replaces the puppet's muscles entirely; the two are not combined.
    if (!_rigidbodies.empty()) {
        for (const eng::Ref<eng::Rigidbody>& b : _rigidbodies) stop(b.Get());
    } else if (puppet) {
        for (eng::Muscle& m : puppet->Muscles()) stop(m.body.Get());
    }
    if (puppet) {
        puppet->SetMode(eng::PuppetMode::Kinematic);
        puppet->SetEnabled(false);
    }
    if (eng::Rigidbody* body = MoverBody()) {
        // The velocity is cleared first because stop skips a body that is already kinematic.
        stop(body);
        body->SetKinematic(true);
    }
}

void PlayerDeath::MoveToSpawnPoint() {
    eng::Transform* point = CharSpawnPoints::GetRandomPoint();
    // The sequence goes on without a point, so Revive still runs.
    if (!point) {
        eng::Log::Warning("PlayerDeath: no spawn point; the player gets up where it fell");
        return;
    }
    if (eng::Rigidbody* body = MoverBody()) PlayerTP::MoveWithRagdoll(*body, _puppet.Get(), point->Position(), point->Rotation());
}

void PlayerDeath::Revive() {
    SetWeaponShown(true);
    if (Health* h = _health.Get()) {
        h->ResetHP();
        // Covers the time from the revival, so with the default 10 s it outlasts the reappearance
        // by 8.5 s.
        h->SetInvul(_invulDuration);
    }
    // Undoes Hold: the mover is dynamic again before the puppet is enabled, made active and
    // resurrected.
    if (eng::Rigidbody* body = MoverBody()) body->SetKinematic(false);
    if (eng::RagdollPuppet* puppet = _puppet.Get()) {
        puppet->SetEnabled(true);
        puppet->SetMode(eng::PuppetMode::Active);
        puppet->Resurrect();
    }
    // Lasts the 1.5 s up to kDoneAt, when the routine restores the materials; a longer fade would
    // be cut off there.
    _swap.TweenDissolve(0.0f, 1.5f, eng::Ease::InSine);
}

// Only the meshes this sequence hid come back: one switched off for another reason stays off.
void PlayerDeath::SetWeaponShown(bool shown) {
    if (shown) {
        // A weapon mesh may have been destroyed while the body was away, so each reference is
        // checked.
        for (const eng::Ref<eng::Renderer>& r : _hiddenWeaponMeshes)
            if (r) r->SetEnabled(true);
        _hiddenWeaponMeshes.clear();
        return;
    }
    eng::Transform* holder = _weaponHolder.Get();
    if (!holder) return;
    _found.clear();
    holder->gameObject().GetComponentsInChildren(_found, true);
    for (eng::Renderer* r : _found) {
        // Other kinds of renderer under the holder are neither hidden nor recorded.
        if (r->Kind() != eng::RendererKind::Mesh && r->Kind() != eng::RendererKind::Skinned) continue;
        // If the sequence restarts before Revive, the meshes hidden earlier are skipped here but
        // are still in the list, so each is recorded once and still comes back.
        if (!r->Enabled()) continue;
        r->SetEnabled(false);
        _hiddenWeaponMeshes.emplace_back(r);
    }
}
