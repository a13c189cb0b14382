#pragma once
// A bot's ragdoll: collects the limbs among its children, holds them kinematic while the bot
// stands and lets them fall while it hangs limp. Grab guns read RagdollParts to gather every limb
// of a grabbed bot.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/ik/FullBodySolver.h"

class BotBehaviour;
class BotSyringeApplier;
class RagdollPart;

class BotRagdoll : public eng::Component {
    ENG_COMPONENT(BotRagdoll, eng::Component)
public:
    static void Describe(eng::Schema<BotRagdoll>& s);

    const std::vector<eng::Ref<RagdollPart>>& RagdollParts() const { return _ragdollParts; }
    bool IsInitialized() const { return _initialized; }
    eng::FullBodySolver* FullBodyIK() const { return _fullbodyIK.Get(); }

    void StartRagdoll();
    void DisableRagdoll();
    void KillRagdoll();
    void TurnOnIK();
    void TurnOffIK();

    eng::Ref<::BotBehaviour> BotBehaviour;  // the humanoid brain beside it; none on a shock bot
    eng::Ref<BotSyringeApplier> SyringeApplier;  // the one beside it when not set
    eng::Event<> OnInitialized;
    eng::Event<bool> OnGrabbed;

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    eng::Routine Initialize();
    void SetIK(bool on);

    // Settings
    eng::Ref<eng::FullBodySolver> _fullbodyIK;
    // State
    std::vector<eng::Ref<RagdollPart>> _ragdollParts;
    bool _initialized = false;
};
