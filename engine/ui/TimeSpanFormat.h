#pragma once
// Time spans as text in the common custom-format notation: "mm\:ss", "hh\:mm\:ss", "mm':'ss",
// "%s", "d\.hh\:mm" (d days, h hours of the day, m minutes of the hour, s seconds of the minute,
// f/F fractions; '\' escapes one character, quotes enclose literals; custom formats show no
// sign) and the standard "c" (also ""), "g", "G". The result goes into the caller's string, whose
// capacity is reused. A bad format returns false and leaves `out` empty.
#include <chrono>
#include <string>
#include <string_view>

namespace eng::ui {

class TimeSpanFormat {
public:
    static bool Format(std::chrono::nanoseconds span, std::string_view format, std::string& out);
    static std::string Format(std::chrono::nanoseconds span, std::string_view format);
};

}  // namespace eng::ui
