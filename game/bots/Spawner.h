#pragma once
// A one-shot payload: on activation it plays its effect, drops a few copies of its templates where
// it stands, each turned against the player, and goes back to the pool 2 s later. A missile
// carries it; the player can also walk into its pad (the interaction is the same activation).
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/feedback/FeedbackPlayer.h"
#include "game/core/IActivatable.h"
#include "game/core/IActivatableWithAlt.h"
#include "game/core/IInteractable.h"

class Spawner : public eng::Component, public IActivatable, public IActivatableWithAlt, public IInteractable {
    ENG_COMPONENT(Spawner, eng::Component)
public:
    static void Describe(eng::Schema<Spawner>& s);

    void Activate() override;
    void AltActivate() override { Activate(); }
    void Interact() override { Activate(); }
    eng::Event<>& GetOnActivate() override { return OnActivate; }
    void SetOnActivate(const eng::Event<>& e) override { OnActivate = e; }

    eng::Event<> OnActivate;  // never raised here; followers may listen

    // Settings
    std::vector<eng::Ref<eng::GameObject>> _buildingPrefabs;
    eng::Ref<eng::FeedbackPlayer> _onSpawnPlayer;
    int _count = 2;

protected:
    void OnDisable() override;
};
