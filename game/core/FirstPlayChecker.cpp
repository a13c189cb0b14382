/*
 * Reads the saved "fp" flag at creation; a missing flag counts as 1 and marks a first run, which
 * then stores 0 so that later runs read as not first.
 */
#include "game/core/FirstPlayChecker.h"

#include <ctime>

#include <fmt/format.h>

#include "engine/core/Prefs.h"
#include "engine/core/Time.h"

bool FirstPlayChecker::_isFirstPlay = true;

std::string FirstPlayChecker::FormatUtc(std::chrono::system_clock::time_point t) {
    std::time_t secs = std::chrono::system_clock::to_time_t(t);
    std::tm tm{};
    gmtime_r(&secs, &tm);
    // tm counts months from 0 and years from 1900: 5 January 2024 is held as month 0 and year 124,
    // and comes out as 01/05/2024.
    return fmt::format("{:02}/{:02}/{:04} {:02}:{:02}:{:02}", tm.tm_mon + 1, tm.tm_mday, tm.tm_year + 1900,
                       tm.tm_hour, tm.tm_min, tm.tm_sec);
}

void FirstPlayChecker::OnCreate() {
    _isFirstPlay = eng::Prefs::GetInt("fp", 1) == 1;
    if (!_isFirstPlay) return;
    eng::Prefs::SetInt("fp", 0);
    eng::Prefs::SetString("fpDate", FormatUtc(eng::Time::UtcNow()));
}
