#pragma once
// Offers the gravity gun once per installation, 3 s into the game: the popup's accept and its
// close both equip it. A popup already on screen at that moment is left alone and the offer
// waits for it to go, so neither is lost.
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

class GravigunPopup : public eng::Component {
    ENG_COMPONENT(GravigunPopup, eng::Component)
public:
    static void Describe(eng::Schema<GravigunPopup>& s);
    static constexpr const char* kSaveKey = "GraviGunOffered";
    static constexpr float kDelay = 3.0f;

    // Settings
    eng::Ref<eng::Transform> _image;
    eng::Ref<eng::GameObject> _weapon;  // the gravity gun's template

    void Accept();

protected:
    void OnStart() override;

private:
    eng::Routine Offer();
};
