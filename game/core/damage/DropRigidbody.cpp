/*
 * Copies a template body on request and lets the copy go. Detach only starts a routine, which
 * waits for a physics step, instantiates the template at the drop point with no parent, activates
 * it, and turns kinematic off two frames later. The references are read after the first wait, so a
 * change made meanwhile counts.
 */
#include "game/core/damage/DropRigidbody.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

void DropRigidbody::Describe(eng::Schema<DropRigidbody>& s) {
    s.Field("_rb", &DropRigidbody::_rb, "the body copied")
        .Field("targetPos", &DropRigidbody::targetPos, "where the copy appears")
        .Op("Detach", &DropRigidbody::Detach);
}

void DropRigidbody::Detach() { StartRoutine(DropNextStep()); }

eng::Routine DropRigidbody::DropNextStep() {
    eng::Log::Debug("{}: drop asked", gameObject().Name());
    co_await eng::WaitPhysicsStep{};
    eng::Log::Debug("{}: dropping", gameObject().Name());
    eng::Rigidbody* original = _rb.Get();
    eng::Transform* at = targetPos.Get();
    if (!original || !at) {
        eng::Log::Error("{}: nothing dropped, {}", gameObject().Name(), original ? "no drop point" : "no body to copy");
        co_return;
    }
    eng::Rigidbody* copy = eng::World::Get().Instantiate(original, at->Position(), at->Rotation(), nullptr);
    if (!copy) co_return;
    copy->gameObject().SetActive(true);
    copy->transform().SetPosition(at->Position());
    copy->SetPosition(at->Position());
    // Held as a Ref across the two waits, since the copy may be destroyed before they end.
    eng::Ref<eng::Rigidbody> ref = copy;
    co_await eng::WaitNextFrame{};
    co_await eng::WaitNextFrame{};
    if (eng::Rigidbody* rb = ref.Get()) rb->SetKinematic(false);
}
