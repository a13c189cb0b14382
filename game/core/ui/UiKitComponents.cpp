#include "game/core/ui/UiKitComponents.h"

#include "engine/core/Type.h"
#include "game/core/ui/GUITimer.h"
#include "game/core/ui/Notification.h"
#include "game/core/ui/PopupOnAction.h"
#include "game/core/ui/PopupOnStart.h"
#include "game/core/ui/PublicTimerDrawer.h"
#include "game/core/ui/PublicTimerDrawerShort.h"
#include "game/core/ui/TweenShowHideScale.h"

void RegisterUiKitComponents() {
    eng::TypeOf<Notification>();
    eng::TypeOf<GUITimer>();
    eng::TypeOf<TweenShowHideScale>();
    eng::TypeOf<PublicTimerDrawer>();
    eng::TypeOf<PublicTimerDrawerShort>();
    eng::TypeOf<PopupOnAction>();
    eng::TypeOf<PopupOnStart>();
}
