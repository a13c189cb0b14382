#pragma once
// Tells the first run of the game on this device from later ones, and stamps its UTC date.
#include <chrono>
#include <string>

#include "engine/core/Component.h"

class FirstPlayChecker : public eng::Component {
    ENG_COMPONENT(FirstPlayChecker, eng::Component)
public:
    // True until the check has run, then whether this run is the first one.
    static bool IsFirstPlay() { return _isFirstPlay; }

    // "MM/dd/yyyy HH:mm:ss", 24-hour clock, as saved under "fpDate".
    static std::string FormatUtc(std::chrono::system_clock::time_point t);

protected:
    void OnCreate() override;

private:
    static bool _isFirstPlay;
};
