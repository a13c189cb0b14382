#pragma once
// Numbers and time spans as UI text (see NumberFormat and TimeSpanFormat for the notation):
// "mm\:ss" cooldowns, "hh\:mm\:ss" timers, "F1" or "N0" values. Results go into the caller's
// string (a text's own, for the setters), so a text updated every frame allocates nothing once
// warm. A bad format returns false and leaves the string empty; the setters also log an error
// naming the text's object.
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/ui/NumberFormat.h"
#include "engine/ui/TimeSpanFormat.h"

namespace eng::ui {

class Text;

class TextFormat {
public:
    static bool TimeSpan(std::chrono::nanoseconds span, std::string_view format, std::string& out) {
        return TimeSpanFormat::Format(span, format, out);
    }
    static bool Number(double value, std::string_view format, std::string& out) {
        return NumberFormat::Format(value, format, out);
    }
    static bool Number(float value, std::string_view format, std::string& out) {
        return NumberFormat::Format(value, format, out);
    }
    static bool Number(int64_t value, std::string_view format, std::string& out) {
        return NumberFormat::Format(value, format, out);
    }
    static bool Number(int value, std::string_view format, std::string& out) {
        return NumberFormat::Format(static_cast<int64_t>(value), format, out);
    }

    // Convenience for one-off texts (allocates the result).
    static std::string TimeSpan(std::chrono::nanoseconds span, std::string_view format) {
        return TimeSpanFormat::Format(span, format);
    }
    template <class N>
    static std::string Number(N value, std::string_view format) {
        std::string s;
        Number(value, format, s);
        return s;
    }

    // Write into a text component; a bad format logs an error naming the object and shows nothing.
    static void SetTimeSpan(Text& text, std::chrono::nanoseconds span, std::string_view format);
    static void SetNumber(Text& text, double value, std::string_view format = "");
    static void SetNumber(Text& text, float value, std::string_view format = "");
    static void SetNumber(Text& text, int64_t value, std::string_view format = "");
    static void SetNumber(Text& text, int value, std::string_view format = "") {
        SetNumber(text, static_cast<int64_t>(value), format);
    }
};

}  // namespace eng::ui
