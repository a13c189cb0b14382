/*
 * Registers two scene events and the operations that raise them; each operation invokes its own
 * event and no state is kept between calls.
 */
#include "game/core/world/SceneEventShowHide.h"

void SceneEventShowHide::Describe(eng::Schema<SceneEventShowHide>& s) {
    s.Field("_showEvent", &SceneEventShowHide::_showEvent, "raised by Show")
        .Field("_hideEvent", &SceneEventShowHide::_hideEvent, "raised by Hide")
        .Op("Show", &SceneEventShowHide::Show)
        .Op("Hide", &SceneEventShowHide::Hide);
}
