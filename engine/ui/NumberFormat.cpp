/*
 * Formats numbers by turning them into decimal digits first and laying those digits out
 * afterwards. A format of one letter with up to two digits takes the standard path; everything
 * else is split into sections, analysed and emitted as a custom pattern. Fixed and custom layouts
 * share the Decimal digit strings, filled by RoundExact for floating values and by FromInteger for
 * unscaled integers, while the general form works from significant digits and an exponent. Signs
 * are held apart from the digits, so a result that rounds to zero can drop its minus.
 */
#include "engine/ui/NumberFormat.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <type_traits>

namespace eng::ui {

namespace {

// ---- numbers ----

// |value| rounded half away from zero at `decimals` places, as digit strings: the integer part
// without leading zeros (empty for zero) and exactly `decimals` fraction digits.
struct Decimal {
    // Room for the 309 integer digits of the largest double plus the carry slot RoundExact puts in
    // front.
    std::array<char, 360> intDigits{};
    int intLen = 0;
    std::array<char, 64> frac{};
    int fracLen = 0;
    bool IsZero() const {
        for (int i = 0; i < intLen; ++i)
            if (intDigits[static_cast<size_t>(i)] != '0') return false;
        for (int i = 0; i < fracLen; ++i)
            if (frac[static_cast<size_t>(i)] != '0') return false;
        return true;
    }
};

// Callers cap decimals here before filling a Decimal: it keeps `frac` within its 64 characters,
// and RoundExact's text within its buffer (309 digits, a point and 60 decimals make 370 of 420).
constexpr int kMaxDecimals = 40;

// Expects `a` to be non-negative and `decimals` to lie in 0..kMaxDecimals; the sign is the
// caller's business.
void RoundExact(double a, int decimals, Decimal& d) {
    // glibc prints the exact binary value; 20 guard digits decide the rounding.
    char buf[420];
    int n = std::snprintf(buf, sizeof buf, "%.*f", decimals + 20, a);
    if (n <= 0 || n >= static_cast<int>(sizeof buf)) n = 0;
    // A finite value has a point here because at least 20 decimals are requested, so a missing
    // point means infinity or a failed print.
    const char* dot = static_cast<const char*>(std::memchr(buf, '.', static_cast<size_t>(n)));
    if (!dot) {
        // Only a value scaled past the largest double gets here: show it as zero, never read past.
        d.intLen = 0;
        d.fracLen = decimals;
        std::memset(d.frac.data(), '0', static_cast<size_t>(decimals));
        return;
    }
    int il = static_cast<int>(dot - buf);
    // One spare leading slot for a carry (9.99 -> 10.0).
    d.intDigits[0] = '0';
    std::memcpy(d.intDigits.data() + 1, buf, static_cast<size_t>(il));
    d.intLen = il + 1;
    d.fracLen = decimals;
    std::memcpy(d.frac.data(), dot + 1, static_cast<size_t>(decimals));
    // The first guard digit alone decides: 0.125 at two places prints as 0.125000..., the digit
    // after "12" is '5', and the result is "13".
    if (dot[1 + decimals] >= '5') {
        int i = decimals - 1;
        for (; i >= 0; --i) {
            char& c = d.frac[static_cast<size_t>(i)];
            if (c == '9') c = '0';
            else {
                ++c;
                break;
            }
        }
        // The carry ran through every fraction digit, so it goes on into the integer part. For
        // 9.99 at one place, "09" and "9" become "10" and "0"; the spare slot guarantees that the
        // carry finds a digit to stop on.
        if (i < 0)
            for (int k = d.intLen - 1; k >= 0; --k) {
                char& c = d.intDigits[static_cast<size_t>(k)];
                if (c == '9') c = '0';
                else {
                    ++c;
                    break;
                }
            }
    }
    // Drops the unused carry slot and any zero before the point, so 0.5 ends with intLen 0. Layout
    // code adds back the zeros it needs.
    int lead = 0;
    while (lead < d.intLen && d.intDigits[static_cast<size_t>(lead)] == '0') ++lead;
    std::memmove(d.intDigits.data(), d.intDigits.data() + lead, static_cast<size_t>(d.intLen - lead));
    d.intLen -= lead;
}

// Takes the digits straight from the integer, so values above 2^53, which a double may not hold,
// stay exact.
void FromInteger(uint64_t v, Decimal& d, int decimals) {
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    d.intLen = v == 0 ? 0 : static_cast<int>(r.ptr - buf);
    std::memcpy(d.intDigits.data(), buf, static_cast<size_t>(d.intLen));
    d.fracLen = decimals;
    std::memset(d.frac.data(), '0', static_cast<size_t>(decimals));
}

void AppendGrouped(std::string& out, const Decimal& d, int minInt, bool group) {
    int len = std::max(d.intLen, minInt);
    for (int i = 0; i < len; ++i) {
        // A negative source index means padding: two digits shown with minInt 5 give src = i - 3,
        // hence three zeros first. Padding zeros count towards the groups as well.
        int src = i - (len - d.intLen);
        out.push_back(src < 0 ? '0' : d.intDigits[static_cast<size_t>(src)]);
        // Separators depend on the digits still to come: in 1234 the first digit has three left,
        // which gives "1,234".
        int left = len - 1 - i;
        if (group && left > 0 && left % 3 == 0) out.push_back(',');
    }
}

// "F", "N", "P" layout: [-]int[.frac]
void AppendFixed(std::string& out, bool negative, const Decimal& d, bool group) {
    // The test is on the rounded digits, so -0.04 as "F1" gives "0.0" with no minus.
    if (negative && !d.IsZero()) out.push_back('-');
    AppendGrouped(out, d, 1, group);
    if (d.fracLen > 0) {
        out.push_back('.');
        out.append(d.frac.data(), static_cast<size_t>(d.fracLen));
    }
}

// Shortest round-trip digits in scientific form: mantissa digits and the decimal exponent.
template <class T>
int ShortestDigits(T a, char* digits, int& exp10) {
    // 1500 prints as "1.5e+03", which yields digits "15", exponent 3 and a count of 2. The type T
    // matters, since a float needs fewer digits to round-trip than its double widening.
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific);
    int n = 0;
    const char* p = buf;
    for (; p < r.ptr && *p != 'e'; ++p)
        if (*p != '.') digits[n++] = *p;
    // from_chars accepts a minus but not a plus, so a plus is stepped over.
    std::from_chars(p + 1 + (p[1] == '+'), r.ptr, exp10);
    while (n > 1 && digits[n - 1] == '0') --n;
    return n;
}

void AppendExponent(std::string& out, char e, int exp10, int minDigits) {
    out.push_back(e);
    out.push_back(exp10 < 0 ? '-' : '+');
    NumberFormat::AppendPadded(out, static_cast<uint64_t>(exp10 < 0 ? -exp10 : exp10), minDigits);
}

// The general form: fixed for exponents in [-4, maxDigits), else d.dddE+XX.
void AppendGeneral(std::string& out, bool negative, const char* digits, int n, int exp10, int maxDigits, char e) {
    if (negative) out.push_back('-');
    if (exp10 >= -4 && exp10 < maxDigits) {
        if (exp10 >= 0) {
            // Places beyond the known digits are zeros: "15" with exponent 3 gives "1500".
            for (int i = 0; i <= exp10; ++i) out.push_back(i < n ? digits[i] : '0');
            if (n > exp10 + 1) {
                out.push_back('.');
                out.append(digits + exp10 + 1, static_cast<size_t>(n - exp10 - 1));
            }
        } else {
            out.append("0.");
            // The exponent counts from the first significant digit, so "15" with exponent -4 needs
            // three zeros: "0.00015".
            out.append(static_cast<size_t>(-exp10 - 1), '0');
            out.append(digits, static_cast<size_t>(n));
        }
        return;
    }
    out.push_back(digits[0]);
    if (n > 1) {
        out.push_back('.');
        out.append(digits + 1, static_cast<size_t>(n - 1));
    }
    AppendExponent(out, e, exp10, 2);
}

// False is not an error here; it sends the format to the custom path. A letter that means nothing
// still passes and is refused later by the switch on `kind`. A precision of -1 means none was
// given, which lets each kind pick its own default.
bool ParseStandard(std::string_view f, char& kind, int& precision) {
    if (f.empty() || f.size() > 3 || !std::isalpha(static_cast<unsigned char>(f[0]))) return false;
    precision = -1;
    if (f.size() > 1) {
        int p = 0;
        auto r = std::from_chars(f.data() + 1, f.data() + f.size(), p);
        if (r.ec != std::errc() || r.ptr != f.data() + f.size()) return false;
        precision = p;
    }
    kind = f[0];
    return true;
}

// ---- custom numeric formats ----

struct Section {
    // Points into the caller's format string, so a Section must not outlive the formatting call.
    std::string_view text;
    int intPlaceholders = 0;
    // Integer digits from the first '0' up to the point are mandatory: "##00" has four
    // placeholders and minInt 2.
    int minInt = 0;
    int minFrac = 0;
    int maxFrac = 0;
    bool group = false;
    bool point = false;
    int percent = 0;
    // Each one divides the value by 1000.
    int scaleCommas = 0;
};

// Splits on unquoted ';'. False when a quote or escape is left open.
bool Sections(std::string_view f, std::string_view (&out)[3], int& count) {
    count = 0;
    size_t start = 0;
    // Runs one step past the end so that the last section is closed by the same code as the
    // others. A fourth section makes the format bad.
    for (size_t i = 0; i <= f.size(); ++i) {
        if (i == f.size() || f[i] == ';') {
            if (count == 3) return false;
            out[count++] = f.substr(start, i - start);
            start = i + 1;
            continue;
        }
        if (f[i] == '\\') {
            if (++i >= f.size()) return false;
        } else if (f[i] == '\'' || f[i] == '"') {
            size_t end = f.find(f[i], i + 1);
            if (end == std::string_view::npos) return false;
            i = end;
        }
    }
    return true;
}

// Reads the pattern once before rounding, because the scale and the number of decimals must be
// known before any digit is produced. Its skipping of quotes and escapes has to match Emit's, or
// placeholders would be counted differently from how they are filled.
void Analyse(Section& s) {
    bool inFrac = false;
    int firstZero = -1;
    int lastFracZero = -1;
    int fracCount = 0;
    bool commaPending = false;
    std::string_view t = s.text;
    for (size_t i = 0; i < t.size(); ++i) {
        char c = t[i];
        if (c == '\\') {
            ++i;
            continue;
        }
        if (c == '\'' || c == '"') {
            // Sections has already refused open quotes, so the closing one is always found.
            i = t.find(c, i + 1);
            continue;
        }
        if (c == '0' || c == '#') {
            if (inFrac) {
                if (c == '0') lastFracZero = fracCount;
                ++fracCount;
            } else {
                // A comma has a meaning only once its successor is seen. Followed by another
                // integer placeholder it asks for grouping, as in "#,##0"; followed by the point,
                // another comma or the end it scales, so "0,," divides by a million.
                if (commaPending) s.group = true;
                commaPending = false;
                if (c == '0' && firstZero < 0) firstZero = s.intPlaceholders;
                ++s.intPlaceholders;
            }
        } else if (c == '.' && !inFrac) {
            inFrac = true;
            s.point = true;
            s.scaleCommas += commaPending ? 1 : 0;
            commaPending = false;
        } else if (c == ',' && !inFrac) {
            // A comma ahead of the first integer placeholder has no effect.
            if (s.intPlaceholders > 0) {
                if (commaPending) ++s.scaleCommas;
                commaPending = true;
            }
        } else if (c == '%') {
            ++s.percent;
        }
    }
    if (commaPending) ++s.scaleCommas;  // trailing commas divide by 1000
    s.minInt = firstZero < 0 ? 0 : s.intPlaceholders - firstZero;
    s.maxFrac = std::min(fracCount, kMaxDecimals);
    // "0.0#" gives minFrac 1 and maxFrac 2: the value is rounded to two places and the second is
    // shown only when it is not zero.
    s.minFrac = std::min(lastFracZero + 1, kMaxDecimals);
}

void Emit(const Section& s, const Decimal& dIn, bool minus, std::string& out) {
    // Works on a copy whose optional trailing zeros are cut: 1.50 under "0.0#" becomes 1.5.
    Decimal d = dIn;
    while (d.fracLen > s.minFrac && d.frac[static_cast<size_t>(d.fracLen - 1)] == '0') --d.fracLen;
    int len = std::max(d.intLen, s.minInt);
    if (minus) out.push_back('-');
    int placeholder = 0, fracIndex = 0;
    bool inFrac = false;
    auto intDigit = [&](int i) { return i - (len - d.intLen) < 0 ? '0' : d.intDigits[static_cast<size_t>(i - (len - d.intLen))]; };
    auto putInt = [&](int i) {
        out.push_back(intDigit(i));
        int left = len - 1 - i;
        if (s.group && left > 0 && left % 3 == 0) out.push_back(',');
    };
    std::string_view t = s.text;
    for (size_t i = 0; i < t.size(); ++i) {
        char c = t[i];
        if (c == '\\') {
            if (i + 1 < t.size()) out.push_back(t[++i]);
            continue;
        }
        if (c == '\'' || c == '"') {
            size_t end = t.find(c, i + 1);
            out.append(t.substr(i + 1, end - i - 1));
            i = end;
            continue;
        }
        if ((c == '0' || c == '#') && !inFrac) {
            // The first placeholder takes every digit the format has no room for.
            int idx = placeholder - (s.intPlaceholders - len);
            // With "000" and 12345, len is 5 and idx starts at 2, so digits 0 and 1 go out first
            // and each placeholder then writes one. With "###0" and 7, idx starts at -3, and the
            // first three placeholders write nothing.
            if (placeholder == 0)
                for (int k = 0; k < idx; ++k) putInt(k);
            if (idx >= 0) putInt(idx);
            ++placeholder;
        } else if ((c == '0' || c == '#') && inFrac) {
            if (fracIndex < d.fracLen) out.push_back(d.frac[static_cast<size_t>(fracIndex)]);
            ++fracIndex;
        } else if (c == '.' && !inFrac) {
            inFrac = true;
            // A pattern such as ".00" has no place for integer digits, so they go out just before
            // the point: 12.5 gives "12.50".
            if (s.intPlaceholders == 0)
                for (int k = 0; k < len; ++k) putInt(k);
            // No point is shown when all decimals were optional zeros: 3 under "0.##" gives "3".
            if (d.fracLen > 0) out.push_back('.');
        } else if (c == ',' && !inFrac) {
            // grouping or scaling marker, never shown
        } else {
            out.push_back(c);
        }
    }
}

bool CustomNumber(bool negative, bool integral, double a, uint64_t ia, std::string_view f, std::string& out) {
    std::string_view parts[3];
    int count = 0;
    if (!Sections(f, parts, count)) return false;
    Section sec[3];
    for (int i = 0; i < count; ++i) {
        sec[i].text = parts[i];
        Analyse(sec[i]);
    }
    auto round = [&](const Section& s, Decimal& d) {
        // "0%" multiplies by 100, so 0.5 shows as "50%"; "0,," turns 7000000 into "7". Integers go
        // through double only when such a scale applies.
        double scale = std::pow(100.0, s.percent) / std::pow(1000.0, s.scaleCommas);
        if (integral && scale == 1.0) FromInteger(ia, d, s.maxFrac);
        else RoundExact((integral ? static_cast<double>(ia) : a) * scale, s.maxFrac, d);
    };
    Decimal d;
    const Section* use = &sec[0];
    bool minus = negative;
    if (negative && count >= 2 && !parts[1].empty()) {
        use = &sec[1];
        minus = false;  // the negative section writes its own sign, if any
    }
    round(*use, d);
    // Zero is judged after rounding: -0.2 under "0;(0);zero" first picks the negative section,
    // rounds to 0 and so ends as "zero". The digits are made again because the third section may
    // have other decimals or scaling.
    if (d.IsZero()) {
        if (count == 3 && !parts[2].empty()) {
            use = &sec[2];
            round(*use, d);
        }
        minus = false;
    }
    Emit(*use, d, minus, out);
    return true;
}

}  // namespace

namespace {
// NaN and the infinities come out as words whatever the format says, before it is even parsed.
// Zero gets no sign in any of the standard kinds.
template <class T>
bool FormatFloating(T value, std::string_view format, std::string& out) {
    out.clear();
    double v = static_cast<double>(value);
    if (std::isnan(v)) {
        out = "NaN";
        return true;
    }
    if (std::isinf(v)) {
        out = v < 0 ? "-Infinity" : "Infinity";
        return true;
    }
    bool negative = std::signbit(v);
    double a = std::fabs(v);
    char kind = 'G';
    int precision = -1;
    if (!format.empty() && !ParseStandard(format, kind, precision))
        return CustomNumber(negative, false, a, 0, format, out);
    Decimal d;
    char digits[48];
    int exp10 = 0;
    switch (kind) {
        case 'F':
        case 'f':
        case 'N':
        case 'n':
            // Two typed digits can ask for 99 decimals; the cap limits what is written to
            // kMaxDecimals.
            RoundExact(a, std::min(precision < 0 ? 2 : precision, kMaxDecimals), d);
            AppendFixed(out, negative, d, kind == 'N' || kind == 'n');
            return true;
        case 'P':
        case 'p':
            RoundExact(a * 100.0, std::min(precision < 0 ? 2 : precision, kMaxDecimals), d);
            AppendFixed(out, negative, d, true);
            out.append(" %");
            return true;
        case 'E':
        case 'e': {
            int prec = std::min(precision < 0 ? 6 : precision, kMaxDecimals);
            char buf[96];
            std::snprintf(buf, sizeof buf, "%.*e", prec, a);
            char* e = std::strchr(buf, 'e');
            int x = std::atoi(e + 1);
            if (negative && std::strtod(buf, nullptr) != 0) out.push_back('-');
            out.append(buf, static_cast<size_t>(e - buf));
            // At least three exponent digits here, two in the general form: 1500 as "E2" gives
            // "1.50E+003".
            AppendExponent(out, kind, x, 3);
            return true;
        }
        case 'G':
        case 'g':
        case 'R':
        case 'r': {
            int n = 0;
            int general = std::is_same_v<T, float> ? 7 : 15;
            if (a == 0) {
                out.push_back('0');
                return true;
            }
            if ((kind == 'G' || kind == 'g') && precision > 0) {
                char buf[96];
                // One digit stands before the point, hence the minus one. For 1234.5 as "G3" this
                // prints "1.23e+03"; exponent 3 is not below the limit of 3, so the result is
                // "1.23E+03".
                std::snprintf(buf, sizeof buf, "%.*e", std::min(precision, 40) - 1, a);
                for (const char* p = buf; *p && *p != 'e'; ++p)
                    if (*p != '.') digits[n++] = *p;
                exp10 = std::atoi(std::strchr(buf, 'e') + 1);
                while (n > 1 && digits[n - 1] == '0') --n;
                general = precision;
            } else {
                // Narrowing back to T undoes the widening to double, which is exact, so 0.1f
                // yields "1" and not the digits of its double value.
                n = ShortestDigits(static_cast<T>(a), digits, exp10);
                general = std::max(general, n);  // every round-trip digit fits before going scientific
            }
            AppendGeneral(out, negative, digits, n, exp10, general, kind == 'g' ? 'e' : 'E');
            return true;
        }
        // Letters such as D and X, which apply to integers only, end here for floating values.
        default: return false;
    }
}
}  // namespace

bool NumberFormat::Format(double value, std::string_view format, std::string& out) {
    bool ok = FormatFloating(value, format, out);
    if (!ok) out.clear();
    return ok;
}

bool NumberFormat::Format(float value, std::string_view format, std::string& out) {
    bool ok = FormatFloating(value, format, out);
    if (!ok) out.clear();
    return ok;
}

bool NumberFormat::Format(int64_t value, std::string_view format, std::string& out) {
    out.clear();
    bool negative = value < 0;
    // Negating in unsigned arithmetic keeps the smallest int64_t valid: its magnitude, 2^63, does
    // not fit the signed type.
    uint64_t a = negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    char kind = 'G';
    int precision = -1;
    bool ok = true;
    if (!format.empty() && !ParseStandard(format, kind, precision)) {
        ok = CustomNumber(negative, true, 0, a, format, out);
    } else {
        Decimal d;
        switch (kind) {
            case 'D':
            case 'd':
            case 'G':
            case 'g':
            case 'R':
            case 'r':
                if (negative) out.push_back('-');
                FromInteger(a, d, 0);
                // Precision is a minimum digit count for D only, so 42 as "D4" gives "0042"; G and
                // R ignore it.
                AppendGrouped(out, d, (kind == 'D' || kind == 'd') ? std::max(precision, 1) : 1, false);
                break;
            case 'F':
            case 'f':
            case 'N':
            case 'n':
                FromInteger(a, d, std::min(precision < 0 ? 2 : precision, kMaxDecimals));
                AppendFixed(out, negative, d, kind == 'N' || kind == 'n');
                break;
            case 'X':
            case 'x': {
                char buf[24];
                // Hex shows the two's complement bits and no sign: -1 gives sixteen F digits.
                auto r = std::to_chars(buf, buf + sizeof buf, static_cast<uint64_t>(value), 16);
                int len = static_cast<int>(r.ptr - buf);
                for (int i = len; i < precision; ++i) out.push_back('0');
                for (int i = 0; i < len; ++i)
                    out.push_back(kind == 'X' ? static_cast<char>(std::toupper(static_cast<unsigned char>(buf[i]))) : buf[i]);
                break;
            }
            // P and E go through double, so integers above 2^53 may lose their low digits; unknown
            // letters fail there.
            default: ok = FormatFloating(static_cast<double>(value), format, out);
        }
    }
    if (!ok) out.clear();
    return ok;
}

// Adds to `out` without clearing it, and never cuts a number longer than `width`. The buffer
// exceeds the 20 digits of the largest uint64_t.
void NumberFormat::AppendPadded(std::string& out, uint64_t v, int width) {
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    int len = static_cast<int>(r.ptr - buf);
    for (int i = len; i < width; ++i) out.push_back('0');
    out.append(buf, static_cast<size_t>(len));
}

}  // namespace eng::ui
