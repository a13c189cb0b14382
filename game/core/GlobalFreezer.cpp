/*
 * Freezes physics by putting each active body's kinematic flag on record in _rbDataMap and then
 * turning the body kinematic; Unfreeze writes the flags back. The list, the frozen flag and the
 * events are static, while the player's mover and puppet belong to the registered instance. A body
 * added through AddRigidbody must come after Freeze has filled the list, because each freeze
 * empties it first.
 */
#include "game/core/GlobalFreezer.h"

#include "engine/core/World.h"
#include "engine/physics/Physics.h"

eng::Ref<GlobalFreezer> GlobalFreezer::Instance;
eng::Event<> GlobalFreezer::OnFreeze;
eng::Event<> GlobalFreezer::OnUnfreeze;
bool GlobalFreezer::IsFreezed = false;
std::vector<GlobalFreezer::Record> GlobalFreezer::_rbDataMap;

namespace {
// Filled by every freeze; kept so a freeze allocates only when the world has grown.
std::vector<eng::Rigidbody*> g_bodies;
}

eng::Rigidbody* GlobalFreezer::MoverBody() const {
    CharacterPuppet* p = _characterPuppet.Get();
    return p ? p->R.Get() : nullptr;
}

void GlobalFreezer::Describe(eng::Schema<GlobalFreezer>& s) {
    s.Field("_characterPuppet", &GlobalFreezer::_characterPuppet,
            "the player's mover, whose body stays dynamic while the world is frozen")
        .Field("_characterPuppetMaster", &GlobalFreezer::_characterPuppetMaster, "the player's ragdoll puppet")
        .Op("FreezeShortcut", &GlobalFreezer::FreezeShortcut)
        .Op("Unfreeze", &GlobalFreezer::Unfreeze);
}

// First one wins; a second freezer (a reloaded scene's twin) removes its own object.
void GlobalFreezer::OnCreate() {
    if (Instance) {
        eng::Destroy(&gameObject());
        return;
    }
    Instance = this;
}

void GlobalFreezer::ToggleFreeze() {
    GlobalFreezer* f = Instance.Get();
    if (!f) return;
    if (IsFreezed) f->Unfreeze();
    else f->Freeze();
}

void GlobalFreezer::AddRigidbody(eng::Rigidbody* body) {
    if (!eng::IsAlive(body)) return;
    RbUnfreezeData data{body->IsKinematic()};
    // A body already on record has its flag replaced instead of getting a second entry, so the
    // unfreeze restores one value, the latest.
    for (Record& r : _rbDataMap)
        if (r.body.Get() == body) {
            r.data = data;
            return;
        }
    _rbDataMap.push_back({body, data});
}

void GlobalFreezer::FreezeShortcut() { Freeze(); }

eng::Task GlobalFreezer::Freeze() {
    _rbDataMap.clear();
    eng::Physics::GetActiveBodies(g_bodies);
    for (eng::Rigidbody* rb : g_bodies) {
        // The flag is read before it is overwritten; a body that was already kinematic is recorded
        // as true and stays kinematic after the unfreeze.
        _rbDataMap.push_back({rb, {rb->IsKinematic()}});
        rb->SetKinematic(true);
    }
    OnFreeze.Raise();
    // Set after the event, so when an unfrozen world freezes, OnFreeze listeners still read false
    // here.
    IsFreezed = true;
    // The loop above may have frozen the mover along with the rest, so it is released afterwards.
    if (eng::Rigidbody* mover = MoverBody()) mover->SetKinematic(false);
    if (eng::RagdollPuppet* puppet = _characterPuppetMaster.Get()) puppet->SetMode(eng::PuppetMode::Kinematic);

    // The puppet holds still for a moment so its limbs settle around the frozen pose; this runs
    // on even when an unfreeze comes first.
    co_await eng::Tasks::Delay(100, eng::DelayKind::RealTime, eng::TaskPhase::Update, DestroyToken());
    // Looked up again because the puppet may have been destroyed during the wait.
    if (eng::RagdollPuppet* puppet = _characterPuppetMaster.Get()) puppet->SetMode(eng::PuppetMode::Active);
}

void GlobalFreezer::Unfreeze() {
    IsFreezed = false;
    // Bodies destroyed during the freeze resolve to null and are skipped.
    for (Record& r : _rbDataMap)
        if (eng::Rigidbody* rb = r.body.Get()) rb->SetKinematic(r.data.IsKinematic);
    if (eng::RagdollPuppet* puppet = _characterPuppetMaster.Get()) {
        puppet->SetMode(eng::PuppetMode::Kinematic);
        puppet->SetMode(eng::PuppetMode::Active);
    }
    // Comes after the restore, so the mover ends up dynamic whatever flag was on record for it.
    if (eng::Rigidbody* mover = MoverBody()) mover->SetKinematic(false);
    OnUnfreeze.Raise();
}
