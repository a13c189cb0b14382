#pragma once
// The Titan's boarding pad: the player walking in is taken out of play and the Titan boarded.
// Nothing happens while the Titan is already ridden or when the scene has no player toggle.
#include "game/core/world/AbstractCharacterTrigger.h"
#include "game/titan/TitanController.h"

class TitanBoardTrigger : public AbstractCharacterTrigger {
    ENG_COMPONENT(TitanBoardTrigger, AbstractCharacterTrigger)
public:
    static void Describe(eng::Schema<TitanBoardTrigger>& s);

    // Settings
    eng::Ref<TitanController> _titan;

    void Board();

protected:
    void OnTriggerEnterHandler() override;
};
