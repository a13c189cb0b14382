#pragma once
// The world freeze (time gun, build mode): every active body turns kinematic and keeps its old
// flag on record until the unfreeze; the player's mover body stays dynamic so the player can
// still walk about. It does not touch the time scale; agents and timers pause themselves by
// following IsFreezed, OnFreeze and OnUnfreeze. Bodies that appear while frozen are left alone
// unless their creator records them with AddRigidbody.
// Static operations do nothing while no freezer is registered (before the game scene).
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Task.h"
#include "engine/physics/Rigidbody.h"
#include "engine/puppet/RagdollPuppet.h"
#include "game/player/CharacterPuppet.h"

struct RbUnfreezeData {
    bool IsKinematic = false;  // the body's flag when it was recorded
};

class GlobalFreezer : public eng::Component {
    ENG_COMPONENT(GlobalFreezer, eng::Component)
public:
    static void Describe(eng::Schema<GlobalFreezer>& s);

    static eng::Ref<GlobalFreezer> Instance;
    static eng::Event<> OnFreeze;
    static eng::Event<> OnUnfreeze;
    static bool IsFreezed;

    static void ToggleFreeze();
    // Records a body with its current flag; the flag itself is not changed.
    static void AddRigidbody(eng::Rigidbody* body);

    void FreezeShortcut();
    eng::Task Freeze();
    void Unfreeze();

protected:
    void OnCreate() override;

private:
    eng::Rigidbody* MoverBody() const;

private:
    struct Record {
        eng::Ref<eng::Rigidbody> body;
        RbUnfreezeData data;
    };
    // Keyed by body; a plain list so repeated freezes reuse its storage.
    static std::vector<Record> _rbDataMap;

    // Settings
    // The player's mover; only its body R is used, kept dynamic while frozen.
    eng::Ref<CharacterPuppet> _characterPuppet;
    eng::Ref<eng::RagdollPuppet> _characterPuppetMaster;
};
