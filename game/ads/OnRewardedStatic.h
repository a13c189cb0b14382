#pragma once
// The rewarded-ad notifications other subsystems follow: an ad starts showing, a reward was
// earned, and which item id a reward button granted.
#include <string>

#include "engine/core/Event.h"

class OnRewardedStatic {
public:
    static eng::Event<const std::string&> OnGet;
    static eng::Event<> OnRewarded;
    static eng::Event<> OnRewardShow;

    // A fresh process's state (tests).
    static void ResetStatics();
};
