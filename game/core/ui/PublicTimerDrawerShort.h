#pragma once
// A public timer in short form: "5 m" from a minute up, "07 s" below, empty at 0 s or less.
#include <string>

#include "game/core/ui/PublicTimerDrawer.h"

class PublicTimerDrawerShort : public PublicTimerDrawer {
    ENG_COMPONENT(PublicTimerDrawerShort, PublicTimerDrawer)
public:
    void SetText(TimeSpan span) override;

private:
    std::string fmt = "%m' m'";
};
