/*
 * Switches a bot's limbs between held and limp, with the full-body IK off whenever they are let
 * go. OnCreate gathers the limbs and starts a routine that, a frame later, binds each one to this
 * ragdoll, holds it, relays its grabs through OnGrabbed and raises OnInitialized. StartRagdoll and
 * DisableRagdoll then walk the same list, passing over limbs that no longer exist.
 */
#include "game/bots/BotRagdoll.h"

#include "game/bots/BotBehaviour.h"
#include "game/bots/BotSyringeApplier.h"
#include "game/bots/RagdollPart.h"

void BotRagdoll::Describe(eng::Schema<BotRagdoll>& s) {
    s.Field("_fullbodyIK", &BotRagdoll::_fullbodyIK, "full-body IK solver, off while limp")
        .Field("SyringeApplier", &BotRagdoll::SyringeApplier, "syringe effects on this bot (default: the one beside it)")
        .Op("StartRagdoll", &BotRagdoll::StartRagdoll)
        .Op("DisableRagdoll", &BotRagdoll::DisableRagdoll)
        .Op("KillRagdoll", &BotRagdoll::KillRagdoll)
        .Op("TurnOnIK", &BotRagdoll::TurnOnIK)
        .Op("TurnOffIK", &BotRagdoll::TurnOffIK);
}

void BotRagdoll::OnCreate() {
    BotBehaviour = GetComponent<::BotBehaviour>();
    if (!SyringeApplier) SyringeApplier = GetComponent<BotSyringeApplier>();
    std::vector<RagdollPart*> parts;
    GetComponentsInChildren(parts, true);
    _ragdollParts.assign(parts.begin(), parts.end());
    StartRoutine(Initialize());
}

// One frame late, so every limb's body exists before it is made kinematic.
eng::Routine BotRagdoll::Initialize() {
    co_await eng::WaitNextFrame{};
    for (auto& ref : _ragdollParts) {
        RagdollPart* part = ref.Get();
        if (!part) continue;
        part->Init(this);
        part->Deactivate();
        // Registered under this as the key, which is what OnDestroy uses to take the relay off
        // again.
        part->OnGrabbed.Add(this, [this](bool flag) { OnGrabbed.Raise(flag); }, this);
    }
    _initialized = true;
    OnInitialized.Raise();
}

// The relay captures this, so a limb that is still there must drop it, or a later grab would call
// into a destroyed ragdoll.
void BotRagdoll::OnDestroy() {
    for (auto& ref : _ragdollParts)
        if (RagdollPart* part = ref.Get()) part->OnGrabbed.Remove(this);
}

void BotRagdoll::StartRagdoll() {
    for (auto& ref : _ragdollParts)
        if (RagdollPart* part = ref.Get()) part->Activate();
    SetIK(false);
}

void BotRagdoll::DisableRagdoll() {
    for (auto& ref : _ragdollParts)
        if (RagdollPart* part = ref.Get()) part->Deactivate();
    SetIK(true);
}

// Unlike the two switches above, this leaves the IK as it was.
void BotRagdoll::KillRagdoll() {
    for (auto& ref : _ragdollParts)
        if (RagdollPart* part = ref.Get()) part->Disable();
}

void BotRagdoll::TurnOnIK() { SetIK(true); }
void BotRagdoll::TurnOffIK() { SetIK(false); }

void BotRagdoll::SetIK(bool on) {
    if (eng::FullBodySolver* ik = _fullbodyIK.Get()) ik->SetEnabled(on);
}
