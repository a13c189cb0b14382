/*
 * Drives the gauge from two static events, subscribed at start and dropped at destruction: one
 * switches the image's object on or off, the other sets its fill.
 */
#include "game/arsenal/JumpEnergyIndicator.h"

#include "engine/core/GameObject.h"
#include "game/player/CharacterThirdPerson.h"
#include "game/player/JetLegs.h"

void JumpEnergyIndicator::Describe(eng::Schema<JumpEnergyIndicator>& s) {
    s.Field("_image", &JumpEnergyIndicator::_image, "the gauge: a filled image");
}

void JumpEnergyIndicator::OnStart() {
    JetLegs::SetHoveringActive.Add(this, &JumpEnergyIndicator::SetHoveringActive);
    CharacterThirdPerson::JumpEnergyUpdate.Add(this, &JumpEnergyIndicator::JumpEnergyUpdate);
    // Hidden until a hover event shows it.
    SetHoveringActive(false);
}

void JumpEnergyIndicator::OnDestroy() {
    JetLegs::SetHoveringActive.Remove(this, &JumpEnergyIndicator::SetHoveringActive);
    CharacterThirdPerson::JumpEnergyUpdate.Remove(this, &JumpEnergyIndicator::JumpEnergyUpdate);
}

void JumpEnergyIndicator::SetHoveringActive(bool active) {
    if (eng::ui::Image* i = _image.Get()) i->gameObject().SetActive(active);
}

void JumpEnergyIndicator::JumpEnergyUpdate(float ratio) {
    // Written even while the gauge is hidden, so it already shows the latest ratio when it
    // appears.
    if (eng::ui::Image* i = _image.Get()) i->SetFillAmount(ratio);
}
