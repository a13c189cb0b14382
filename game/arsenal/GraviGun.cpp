/*
 * Runs the gravity gun as a two-press cycle over the grab gun's link. The first press starts a
 * search, and CreateLink moves the found body to the held layer after saving its own. The release
 * of that press keeps the body, because _isReadyToThrow is still false. A second press raises the
 * flag, and its release goes through Unlink, which restores the layers and throws.
 */
#include "game/arsenal/GraviGun.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/core/damage/Explosible.h"

void GraviGun::Describe(eng::Schema<GraviGun>& s) {
    s.Field("_forceLimit", &GraviGun::_forceLimit, "speed added along the aim by a throw");
}

void GraviGun::OnCreate() {
    Super::OnCreate();
    _t = &transform();
}

void GraviGun::HitStart() {
    if (_linkedRB) {
        _isReadyToThrow = true;
        return;
    }
    _isReadyToThrow = false;
    StartSearch();
}

void GraviGun::HitEnd() {
    _linkSearch = false;
    PlayEffects(false);
    if (!_linkedRB) {
        SetBeamWidth(kIdleWidth);
        return;
    }
    if (_isReadyToThrow) Unlink(true);
}

void GraviGun::HitIterrupt() {
    // Unlink lowers the throw flag before HitEnd runs, so HitEnd just stops the search and the
    // effects.
    Unlink(false);
    HitEnd();
}

// Each call closes 18% of the remaining gap: from 10 m the range goes to 8.74, then 7.71, slowing
// as it nears 3 m.
void GraviGun::UpdateRange(float) { _linkedRange += (kHoldDistance - _linkedRange) * kPull; }

void GraviGun::CreateLink(eng::Rigidbody* rb, eng::Vector3 pos) {
    if (!rb) return;
    eng::Log::Info("Hit to " + rb->gameObject().Name());
    BeginLink(rb, pos);
    // Saved before the next line overwrites it; Unlink has no other record of the body's layer.
    _oldRBLayer = rb->gameObject().Layer();
    rb->gameObject().SetLayer(kHeldLayer);
    _colliderBuffer.clear();
    rb->GetComponentsInChildren(_colliderBuffer, true);
    _linkedColliders.clear();
    _linkedColliderLayers.clear();
    for (eng::Collider* c : _colliderBuffer) {
        _linkedColliders.emplace_back(c);
        // The body's own object already moved: its own layer is the one saved above.
        const bool own = &c->gameObject() == &rb->gameObject();
        _linkedColliderLayers.push_back(own ? _oldRBLayer : c->gameObject().Layer());
        c->gameObject().SetLayer(kHeldLayer);
    }
    FinishLink(rb);
}

void GraviGun::Unlink(bool shouldThrow) {
    SetBeamWidth(kIdleWidth);
    eng::Rigidbody* rb = _linkedRB.Get();
    // The body can be destroyed while held; the link state and the flag are still reset so that
    // the next press starts a new search.
    if (!rb) {
        _isReadyToThrow = false;
        ForgetLink();
        return;
    }
    if (Explosible* e = rb->GetComponent<Explosible>()) e->SetDelay(0);
    // A plain drop passes a zero push, which adds nothing to the carried speed.
    ReleaseBody(shouldThrow ? AimForward() * _forceLimit : eng::Vec3Zero);
    rb->gameObject().SetLayer(_oldRBLayer);
    for (size_t i = 0; i < _linkedColliders.size(); ++i)
        if (eng::Collider* c = _linkedColliders[i].Get())
            if (&c->gameObject() != &rb->gameObject()) c->gameObject().SetLayer(_linkedColliderLayers[i]);
    _linkedColliders.clear();
    _linkedColliderLayers.clear();
    ForgetLink();
    _isReadyToThrow = false;
}
