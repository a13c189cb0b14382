/*
 * Passes grabs on as an event and switches the limb's physics. Activate and Deactivate are
 * opposites and can alternate, while Disable also moves the object to another layer and turns its
 * collider off, which neither of them undoes. The body and the collider may be missing, so each
 * use checks first.
 */
#include "game/bots/RagdollPart.h"

#include <bit>

#include "engine/core/Log.h"
#include "game/bots/BotRagdoll.h"

void RagdollPart::Describe(eng::Schema<RagdollPart>& s) {
    s.Field("_rigidbody", &RagdollPart::_rigidbody, "the limb's body")
        .Field("_collider", &RagdollPart::_collider, "the limb's collider")
        .Field("_disabledLayermask", &RagdollPart::_disabledLayermask, "mask holding the layer a retired limb moves to")
        .Op("Grab", &RagdollPart::Grab)
        .Op("Activate", &RagdollPart::Activate)
        .Op("Deactivate", &RagdollPart::Deactivate)
        .Op("Disable", &RagdollPart::Disable);
}

void RagdollPart::Grab(bool flag) {
    eng::Log::Info("GrabPart");
    OnGrabbed.Raise(flag);
}

void RagdollPart::Activate() {
    if (eng::Rigidbody* rb = _rigidbody.Get()) {
        rb->SetKinematic(false);
        rb->SetUseGravity(true);
    }
}

void RagdollPart::Deactivate() {
    if (eng::Rigidbody* rb = _rigidbody.Get()) {
        rb->SetKinematic(true);
        rb->SetUseGravity(false);
    }
}

void RagdollPart::Disable() {
    const unsigned mask = static_cast<unsigned>(_disabledLayermask);
    // SetLayer takes an index, not a mask, so the lowest set bit is used: 1 << 2 is 4, which gives
    // layer 2. An empty mask would count 32 zeros, hence the fallback.
    gameObject().SetLayer(mask ? std::countr_zero(mask) : 2);
    if (eng::Rigidbody* rb = _rigidbody.Get()) rb->SetKinematic(true);
    if (eng::Collider* c = _collider.Get()) c->SetEnabled(false);
}

void RagdollPart::Init(::BotRagdoll* owner) { BotRagdoll = owner; }

::BotRagdoll* RagdollPart::Owner() const { return BotRagdoll.Get(); }
