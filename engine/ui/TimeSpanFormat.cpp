/*
 * Splits a time span into a sign and calendar-like parts, then writes them out by a one-letter
 * standard format or a custom pattern. Format picks between StandardSpan and CustomSpan; both
 * append to the caller's string as they go and may fail midway, so Format clears it again on
 * failure.
 */
#include "engine/ui/TimeSpanFormat.h"

#include "engine/ui/NumberFormat.h"

#include <charconv>
#include <cstring>

namespace eng::ui {

namespace {

// ---- time spans ----

constexpr int64_t kTicksPerSecond = 10'000'000;  // 100 ns ticks, the precision of "fffffff"

// The magnitude with its sign kept apart. Days are open-ended; the other parts stay below 24, 60,
// 60 and one second's ticks.
struct SpanParts {
    bool negative = false;
    uint64_t days = 0, hours = 0, minutes = 0, seconds = 0, ticks = 0;  // ticks: fraction of a second
};

// Anything under 100 ns is cut off, not rounded. A span of 90061.5 seconds becomes 1 day, 1 hour,
// 1 minute, 1 second and 5,000,000 ticks.
SpanParts Split(std::chrono::nanoseconds span) {
    SpanParts p;
    int64_t ns = span.count();
    p.negative = ns < 0;
    // Unsigned, so the most negative span does not overflow.
    uint64_t t = (p.negative ? 0 - static_cast<uint64_t>(ns) : static_cast<uint64_t>(ns)) / 100;
    p.ticks = t % kTicksPerSecond;
    uint64_t s = t / kTicksPerSecond;
    p.seconds = s % 60;
    p.minutes = s / 60 % 60;
    p.hours = s / 3600 % 24;
    p.days = s / 86400;
    return p;
}

// Lays the ticks out as seven digits with leading zeros and keeps the first `digits`, at most 7,
// without rounding. For 1,200,000 ticks, three digits give "120", or "12" when trimmed; zero ticks
// trimmed give nothing.
void AppendFraction(std::string& out, uint64_t ticks, int digits, bool trim) {
    char buf[8];
    uint64_t v = ticks;
    for (int i = 6; i >= 0; --i) {
        buf[i] = static_cast<char>('0' + v % 10);
        v /= 10;
    }
    int n = digits;
    if (trim)
        while (n > 0 && buf[n - 1] == '0') --n;
    out.append(buf, static_cast<size_t>(n));
}

// One day, 2:03:04 and a half second reads "1.02:03:04.5000000" with 'c', "1:2:03:04.5" with 'g'
// and "1:02:03:04.5000000" with 'G'. An unknown letter returns false, possibly after the sign was
// written.
bool StandardSpan(const SpanParts& p, char kind, std::string& out) {
    if (p.negative) out.push_back('-');
    if (kind == 'c' || kind == 't' || kind == 'T') {
        if (p.days) {
            NumberFormat::AppendPadded(out, p.days, 1);
            out.push_back('.');
        }
        NumberFormat::AppendPadded(out, p.hours, 2);
        out.push_back(':');
        NumberFormat::AppendPadded(out, p.minutes, 2);
        out.push_back(':');
        NumberFormat::AppendPadded(out, p.seconds, 2);
        if (p.ticks) {
            out.push_back('.');
            AppendFraction(out, p.ticks, 7, false);
        }
        return true;
    }
    if (kind == 'g' || kind == 'G') {
        bool longForm = kind == 'G';
        if (p.days || longForm) {
            NumberFormat::AppendPadded(out, p.days, 1);
            out.push_back(':');
        }
        NumberFormat::AppendPadded(out, p.hours, longForm ? 2 : 1);
        out.push_back(':');
        NumberFormat::AppendPadded(out, p.minutes, 2);
        out.push_back(':');
        NumberFormat::AppendPadded(out, p.seconds, 2);
        // The short form gets here only with ticks left over, so trimming leaves at least one
        // digit after the point.
        if (longForm || p.ticks) {
            out.push_back('.');
            AppendFraction(out, p.ticks, 7, !longForm);
        }
        return true;
    }
    return false;
}

// Each pass handles a run of one repeated character, and `run` says how far to advance; escapes
// and quotes set it anew because they span different characters. In "hh\:mm" the passes take "hh",
// then the backslash with its colon, then "mm".
bool CustomSpan(const SpanParts& p, std::string_view f, std::string& out) {
    size_t i = 0;
    while (i < f.size()) {
        char c = f[i];
        size_t run = 1;
        while (i + run < f.size() && f[i + run] == c) ++run;
        switch (c) {
            case 'd':
                if (run > 8) return false;
                NumberFormat::AppendPadded(out, p.days, static_cast<int>(run));
                break;
            case 'h':
            case 'm':
            case 's': {
                if (run > 2) return false;
                uint64_t v = c == 'h' ? p.hours : (c == 'm' ? p.minutes : p.seconds);
                NumberFormat::AppendPadded(out, v, static_cast<int>(run));
                break;
            }
            case 'f':
            case 'F':
                if (run > 7) return false;
                AppendFraction(out, p.ticks, static_cast<int>(run), c == 'F');
                break;
            case '\\':
                if (i + 1 >= f.size()) return false;
                out.push_back(f[i + 1]);
                run = 2;
                break;
            case '\'':
            case '"': {
                // Looks for the same kind of quote, so the other kind can stand inside as text.
                // For ':' in quotes at i = 0, end is 2: one character is copied and run = 3 skips
                // both quotes.
                size_t end = f.find(c, i + 1);
                if (end == std::string_view::npos) return false;
                out.append(f.substr(i + 1, end - i - 1));
                run = end - i + 1;
                break;
            }
            case '%':
                // "%h": a lone custom specifier, told apart from a standard format.
                if (i + 1 >= f.size() || std::strchr("dhmsfF", f[i + 1]) == nullptr) return false;
                // Consumes only the '%'; the next pass formats the specifier itself.
                run = 1;
                break;
            // Literals must be escaped or quoted, so a bare colon as in "mm:ss" is a bad format.
            default: return false;
        }
        i += run;
    }
    return true;
}

}  // namespace

// A single character is always taken as a standard format, so "h" fails where "%h" works. `format`
// must not point into `out`, which is cleared before the format is read.
bool TimeSpanFormat::Format(std::chrono::nanoseconds span, std::string_view format, std::string& out) {
    out.clear();
    SpanParts p = Split(span);
    bool ok = format.empty() ? StandardSpan(p, 'c', out)
                             : (format.size() == 1 ? StandardSpan(p, format[0], out) : CustomSpan(p, format, out));
    if (!ok) out.clear();
    return ok;
}

// A bad format shows up only as an empty string here.
std::string TimeSpanFormat::Format(std::chrono::nanoseconds span, std::string_view format) {
    std::string s;
    Format(span, format, s);
    return s;
}

}  // namespace eng::ui
