#pragma once
// The waits and the one-second span every timed routine of the game shares: each is a plain
// description, so any number of routines wait on one at once and no wait object is allocated.
#include <chrono>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

class TimersHelper : public eng::Component {
    ENG_COMPONENT(TimersHelper, eng::Component)
public:
    static constexpr eng::WaitSeconds WaitHalf{0.5f};
    static constexpr eng::WaitRealSeconds WaitHalfR{0.5f};
    static constexpr eng::WaitSeconds Wait1{1.0f};
    static constexpr eng::WaitSeconds Wait2{2.0f};
    static constexpr eng::WaitSeconds Wait3{3.0f};
    static constexpr eng::WaitSeconds Wait5{5.0f};
    static constexpr eng::WaitSeconds Wait10{10.0f};
    static constexpr eng::WaitSeconds Wait15{15.0f};
    static constexpr eng::WaitSeconds Wait20{20.0f};
    static constexpr eng::WaitSeconds Wait60{60.0f};
    static constexpr eng::WaitPhysicsStep WaitFixed{};
    static constexpr eng::WaitRealSeconds Wait1rt{1.0f};
    // The step by which once-per-second public timers count down.
    static constexpr std::chrono::seconds _timeOne{1};
};
