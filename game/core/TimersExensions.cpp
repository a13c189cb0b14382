#include "game/core/TimersExensions.h"

#include "engine/core/Prefs.h"

void TimersExensions::WriteToPrefsDays(std::chrono::system_clock::duration span, const std::string& key) {
    auto days = std::chrono::duration_cast<std::chrono::days>(span).count();
    eng::Prefs::SetInt(key, static_cast<int>(days));
}
