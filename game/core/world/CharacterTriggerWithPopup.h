#pragma once
// Opens the notification popup when the player walks in; its accept and close buttons raise the
// scene's event lists. While the popup is up further entries do nothing.
#include <string>

#include "engine/core/SceneEvent.h"
#include "game/core/world/AbstractCharacterTrigger.h"

class CharacterTriggerWithPopup : public AbstractCharacterTrigger {
    ENG_COMPONENT(CharacterTriggerWithPopup, AbstractCharacterTrigger)
public:
    static void Describe(eng::Schema<CharacterTriggerWithPopup>& s);

    // Settings
    eng::SceneEvent _onAccept;
    eng::SceneEvent _onClose;
    std::string _popupText;
    eng::Ref<eng::Transform> _popupImage;

    // State
    bool _isShowing = false;

    void Accept();
    void Close();

protected:
    void OnTriggerEnterHandler() override;
};
