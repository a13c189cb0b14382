/*
 * Hands play from the walking character to one Titan, on trigger entry or through the "Board"
 * operation, once both the Titan and the player toggle are found.
 */
#include "game/titan/TitanBoardTrigger.h"

#include "engine/core/Log.h"
#include "game/player/ToggleCharacterController.h"

void TitanBoardTrigger::Describe(eng::Schema<TitanBoardTrigger>& s) {
    s.Field("_titan", &TitanBoardTrigger::_titan, "the Titan boarded from this pad").Op("Board", &TitanBoardTrigger::Board);
}

void TitanBoardTrigger::OnTriggerEnterHandler() { Board(); }

void TitanBoardTrigger::Board() {
    TitanController* titan = _titan.Get();
    ToggleCharacterController* toggle = ToggleCharacterController::Instance.Get();
    if (!titan || !toggle) {
        eng::Log::Warning("TitanBoardTrigger on '" + gameObject().Name() + "': no Titan or no player to board it");
        return;
    }
    // Activate enables the controller, so a second entry during a ride stops here.
    if (titan->IsRidden()) return;
    toggle->DisableCharacterAndActivate(titan);
}
