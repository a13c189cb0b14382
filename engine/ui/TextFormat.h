#pragma once
// Numbers and time spans as UI text, in the common custom-format notation:
//  time spans: "mm\:ss", "hh\:mm\:ss", "mm':'ss", "%s", "d\.hh\:mm" and the standard "c", "g", "G"
//    (d days, h hours of the day, m minutes of the hour, s seconds of the minute, f/F fractions;
//    '\' escapes one character, quotes enclose literals; custom formats show no sign).
//  numbers: "F1", "N0", "D2", "P0", "E3", "G", "R", "" (shortest round trip) and custom "0", "0.0",
//    "#,##0.##", "0%", "0;-0;zero" sections. Midpoints round away from zero on the exact value.
//    A value that shows as zero gets no minus sign.
// Results go into the caller's string (its capacity is reused: no allocation once warm).
// A bad format returns false and leaves `out` empty. Limit: no exponent in custom number formats.
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

namespace eng::ui {

class Text;

class TextFormat {
public:
    static bool TimeSpan(std::chrono::nanoseconds span, std::string_view format, std::string& out);
    static bool Number(double value, std::string_view format, std::string& out);
    // Shortest round trip of a float (not of its double widening): 0.1f shows as "0.1".
    static bool Number(float value, std::string_view format, std::string& out);
    static bool Number(int64_t value, std::string_view format, std::string& out);
    static bool Number(int value, std::string_view format, std::string& out) {
        return Number(static_cast<int64_t>(value), format, out);
    }

    // Convenience for one-off texts (allocates the result).
    static std::string TimeSpan(std::chrono::nanoseconds span, std::string_view format);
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
