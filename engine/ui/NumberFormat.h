#pragma once
// Numbers as text in the common format notation: standard "F1", "N0", "D2", "P0", "E3", "X4",
// "G3", "G"/"R"/"" (shortest round trip) and custom "0", "0.0", "#,##0.##", "0%", "0' pts'",
// "0;(0);zero" sections. Midpoints round away from zero on the exact binary value; a value that
// shows as zero gets no minus sign. The result goes into the caller's string, whose capacity is
// reused. A bad format returns false and leaves `out` empty. Limit: no exponent in custom formats.
#include <cstdint>
#include <string>
#include <string_view>

namespace eng::ui {

class NumberFormat {
public:
    static bool Format(double value, std::string_view format, std::string& out);
    // Shortest round trip of the float itself (not of its double widening): 0.1f shows as "0.1".
    static bool Format(float value, std::string_view format, std::string& out);
    static bool Format(int64_t value, std::string_view format, std::string& out);
    // Appends the digits of `v`, zero-padded on the left to at least `width` of them.
    static void AppendPadded(std::string& out, uint64_t v, int width);
};

}  // namespace eng::ui
