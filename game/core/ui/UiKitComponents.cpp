/*
 * Asks the engine for the type of each component in the UI kit, so that one call covers them all.
 * It holds no state and returns nothing. A component added to the kit needs both its include and a
 * line in the function.
 */
#include "game/core/ui/UiKitComponents.h"

#include "engine/core/Type.h"
#include "game/core/ui/DropNote.h"
#include "game/core/ui/FillLoading.h"
#include "game/core/ui/GUITimer.h"
#include "game/core/ui/Notification.h"
#include "game/core/ui/PopupOnAction.h"
#include "game/core/ui/PopupOnStart.h"
#include "game/core/ui/ProgressBar.h"
#include "game/core/ui/PublicTimerDrawer.h"
#include "game/core/ui/PublicTimerDrawerShort.h"
#include "game/core/ui/PublicValueDrawer.h"
#include "game/core/ui/PublicValueStateControl.h"
#include "game/core/ui/PublicValueWidthImage.h"
#include "game/core/ui/PulseScale.h"
#include "game/core/ui/ScaleButton.h"
#include "game/core/ui/ScaleOnPress.h"
#include "game/core/ui/ScriptableFloatIndicator.h"
#include "game/core/ui/ScriptableIntIndicator.h"
#include "game/core/ui/Selector.h"
#include "game/core/ui/TweenOpacityOnEnable.h"
#include "game/core/ui/TweenShowHideScale.h"
#include "game/core/ui/ValueToText.h"
#include "game/core/ui/WhitePulseImage.h"
#include "game/core/ui/WindowStartScale.h"

// The results of TypeOf are discarded, so the calls matter only for what they do inside. Each
// component header included above has one matching line here.
void RegisterUiKitComponents() {
    eng::TypeOf<Notification>();
    eng::TypeOf<GUITimer>();
    eng::TypeOf<TweenShowHideScale>();
    eng::TypeOf<PublicTimerDrawer>();
    // Names PublicTimerDrawer as its base in ENG_COMPONENT and is listed after it, but still needs
    // a line of its own.
    eng::TypeOf<PublicTimerDrawerShort>();
    eng::TypeOf<PopupOnAction>();
    eng::TypeOf<PopupOnStart>();
    eng::TypeOf<PublicValueDrawer>();
    eng::TypeOf<PublicValueWidthImage>();
    eng::TypeOf<PublicValueStateControl>();
    eng::TypeOf<TweenOpacityOnEnable>();
    eng::TypeOf<WindowStartScale>();
    eng::TypeOf<PulseScale>();
    // Works together with PulseScale, whose curve height it reads each frame.
    eng::TypeOf<WhitePulseImage>();
    eng::TypeOf<ScaleButton>();
    eng::TypeOf<ScaleOnPress>();
    eng::TypeOf<ProgressBar>();
    eng::TypeOf<FillLoading>();
    eng::TypeOf<ScriptableFloatIndicator>();
    eng::TypeOf<ScriptableIntIndicator>();
    eng::TypeOf<ValueToText>();
    eng::TypeOf<Selector>();
    eng::TypeOf<DropNote>();
}
