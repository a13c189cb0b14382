/*
 * Listens for "Step" events on the mixer's clips and passes on only those from the heaviest child,
 * so that blended walk clips do not each sound their own step.
 */
#include "game/player/StepState.h"

#include "engine/core/Log.h"
#include "game/player/CustomCharacterAnimation.h"

void StepState::HookSteps(eng::BlendState* mixer) {
    _stepMixer = mixer;
    if (!mixer) return;
    for (int i = 0; i < mixer->ChildCount(); ++i) {
        eng::SingleClipState* child = mixer->Child(i);
        if (!child->Clip() || !child->Clip()->HasEvents()) continue;
        child->OnEvent("Step").Add(this, [this, child] { if (_stepsFollowed) OnStep(child); }, _owner);
    }
}

void StepState::OnStep(eng::SingleClipState* child) {
    if (child->Weight() < _weightFloor) return;
    float largest = 0;
    for (int i = 0; i < _stepMixer->ChildCount(); ++i) {
        eng::SingleClipState* c = _stepMixer->Child(i);
        if (!_largestOverAll && !(c->Clip() && c->Clip()->HasEvents())) continue;
        // With weights 0.6 and 0.4 only the first child steps; at 0.5 each, both pass the >= test.
        // With _largestOverAll, a child without events at 0.7 silences one at 0.3.
        largest = std::max(largest, c->Weight());
    }
    if (child->Clip() && child->Clip()->HasEvents() && child->Weight() >= largest) _owner->_stepPlayer.Invoke();
}
