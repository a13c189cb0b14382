#pragma once
// The fill bar of a delayed interaction: it fills over the delay while the player stays in the
// trigger and resets, its objects switched back, when the player walks out first.
#include <vector>

#include "engine/core/Routine.h"
#include "game/core/world/TriggerInteractionDelayed.h"

namespace eng::ui {
class Image;
}

class InteractionDelayIndicator : public eng::Component {
    ENG_COMPONENT(InteractionDelayIndicator, eng::Component)
public:
    static void Describe(eng::Schema<InteractionDelayIndicator>& s);

    // Settings
    eng::Ref<TriggerInteractionDelayed> _delayedTrigger;
    std::vector<eng::Ref<eng::GameObject>> _enableOnInteraction;
    std::vector<eng::Ref<eng::GameObject>> _disableOnInteraction;
    eng::Ref<eng::ui::Image> _fillImage;

    // State
    eng::RoutineHandle _coroutine;

    void ShowInteraction(float time);
    void BreakInteraction();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    eng::Routine Progress(float time);
    void SwitchObjects(bool interacting);
    void SetFill(float v);
    eng::Ref<TriggerInteractionDelayed> _listened;
};
