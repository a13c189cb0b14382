/*
 * Writes the jet's hover settings to the mover at setup, then moves the hover height and the
 * engine pitch on each run. Disable only raises events: the legs slot puts the mover's recorded
 * settings back after calling it.
 */
#include "game/player/JetLegs.h"

#include <cmath>

#include "engine/core/Time.h"
#include "game/player/CharacterThirdPerson.h"
#include "game/player/LegsController.h"
#include "game/player/UserControlThirdPerson.h"

void JetLegs::Describe(eng::Schema<JetLegs>& s) {
    s.Field("_hoverHeight", &JetLegs::_hoverHeight, "mean hover height while worn")
        .Field("_hoverSpring", &JetLegs::_hoverSpring, "hover spring while worn")
        .Field("_hoverDamper", &JetLegs::_hoverDamper, "hover damper while worn")
        .Field("spherecastRadius", &JetLegs::spherecastRadius, "ground probe radius while worn")
        .Field("_audioSource", &JetLegs::_audioSource, "the jet's engine sound");
}

void JetLegs::Setup(CharacterThirdPerson* character, LegsController* legsController) {
    if (character) {
        character->SetIsHovering(true);
        character->SetIsWalkReplaced(true);
        character->_hoverHeight = _hoverHeight;
        character->_hoverSpring = _hoverSpring;
        character->_hoverDamper = _hoverDamper;
        character->spherecastRadius = spherecastRadius;
    }
    if (legsController)
        if (eng::GameObject* g = legsController->GrounderObject.Get()) g->SetActive(false);
    if (eng::AudioSource* a = _audioSource.Get()) {
        a->SetEnabled(true);
        // A source that already plays goes on, so its sound does not start over.
        if (!a->IsPlaying()) a->Play();
    }
    SetHoveringActive.Raise(true);
    LegsImplant::Setup(character, legsController);
}

void JetLegs::Run(CharacterThirdPerson* character) {
    if (!character) return;
    // Built from the setting and not from the mover's current height, so the bob cannot add up: a
    // setting of 0.5 stays between 0.4 and 0.6.
    character->_hoverHeight = _hoverHeight + std::sin(eng::Time::TimeF()) * 0.1f;
    eng::AudioSource* a = _audioSource.Get();
    if (!a) return;
    const bool lifting = UserControlThirdPerson::IsJumpHolding() && character->EnergyCurrent > 0;
    float move = 0;
    if (UserControlThirdPerson* u = character->userControl.Get()) move = std::sqrt(u->state.input.x * u->state.input.x + u->state.input.y * u->state.input.y);
    // With no move input the pitch is 0.8, or 1.2 while lifting; an input of length 1 gives 1.0 or
    // 1.5.
    a->pitch = (lifting ? 1.5f : 1.0f) * (0.8f + 0.2f * move);
}

void JetLegs::Disable() {
    OnDisable.Raise();
    SetHoveringActive.Raise(false);
}
