/*
 * String helpers that work byte by byte and keep no state; the blanks that Trim strips are fixed
 * here and do not depend on the locale.
 */
#include "game/core/SheetText.h"

namespace {
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
}  // namespace

void SheetText::ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    // An empty search text is found at every position, so the loop below would never end.
    if (from.empty()) return;
    size_t pos = 0;
    while ((pos = text.find(from, pos)) != std::string::npos) {
        text.replace(pos, from.size(), to);
        // Steps over the inserted text, so replacing "a" with "aa" ends: "ab" becomes "aab".
        pos += to.size();
    }
}

std::string SheetText::Trim(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && IsSpace(s[b])) ++b;
    while (e > b && IsSpace(s[e - 1])) --e;
    return s.substr(b, e - b);
}

std::vector<std::string> SheetText::Split(const std::string& s, char sep) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        size_t p = s.find(sep, start);
        // Empty pieces are kept: "a,,b" split at the comma gives "a", "" and "b", and an empty
        // string gives one empty piece.
        out.push_back(s.substr(start, p == std::string::npos ? std::string::npos : p - start));
        if (p == std::string::npos) break;
        start = p + 1;
    }
    return out;
}
