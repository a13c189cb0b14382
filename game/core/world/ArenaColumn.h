#pragma once
// A column of the arena minigame: it rises out of the floor (its model from local height -7 to 0),
// slides over the floor to a target at 5 units a second, and sinks again once it or its partner
// has arrived. The stage calls MoveTo every frame it plays; the sinking runs on its own.
#include "engine/core/Component.h"
#include "engine/core/Event.h"

class ArenaColumn : public eng::Component {
    ENG_COMPONENT(ArenaColumn, eng::Component)
public:
    static void Describe(eng::Schema<ArenaColumn>& s);

    static constexpr float kSunkHeight = -7.0f;
    static constexpr float kOpenHeight = -0.1f;  // risen enough to start sliding
    static constexpr float kArriveDistance = 0.15f;
    static constexpr float kSlideSpeed = 5.0f;
    static constexpr float kRiseRate = 1.5f;  // share of the remaining height per second

    // Settings
    eng::Ref<eng::Transform> _columnModel;

    // Run-time state
    bool _isOpened = false;
    bool _isDone = false;
    eng::Event<> OnDone;

    void Reset();
    void Warp(eng::Transform* to);
    void MoveTo(eng::Transform* target);
    void MakeDone();

protected:
    void OnEnable() override { Reset(); }
    void OnFrame() override;

    static float Rate();
};
