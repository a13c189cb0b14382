#pragma once
// Text helpers of the spreadsheet sheets (the data tables and the localization sheets): the same
// cutting and trimming for both, so one sheet file reads alike wherever it is read.
#include <string>
#include <vector>

class SheetText {
public:
    // Every occurrence of `from` (never empty) replaced by `to`, left to right.
    static void ReplaceAll(std::string& text, const std::string& from, const std::string& to);
    // Without leading and trailing white space.
    static std::string Trim(const std::string& s);
    // The pieces between the separators, empty ones kept: "a,,b" gives three.
    static std::vector<std::string> Split(const std::string& s, char sep);
};
