#pragma once
// One limb of a bot: a body that is kinematic while the bot stands and dynamic while it hangs
// limp. Grab guns announce grabs through it to its bot.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

class BotRagdoll;

class RagdollPart : public eng::Component {
    ENG_COMPONENT(RagdollPart, eng::Component)
public:
    static void Describe(eng::Schema<RagdollPart>& s);

    eng::Rigidbody* Rigidbody() const { return _rigidbody.Get(); }
    eng::Collider* Collider() const { return _collider.Get(); }
    ::BotRagdoll* Owner() const;

    void Grab(bool flag);
    void Activate();
    void Deactivate();
    void Disable();
    void Init(::BotRagdoll* owner);

    eng::Ref<::BotRagdoll> BotRagdoll;  // the owner, set by its initialisation
    eng::Event<bool> OnGrabbed;

protected:
    // Settings
    eng::Ref<eng::Rigidbody> _rigidbody;
    eng::Ref<eng::Collider> _collider;
    int _disabledLayermask = 1 << 2;
};
