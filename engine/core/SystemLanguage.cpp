/*
 * Finds the language name from an override if one is set, else from the first locale variable that
 * has a value, by cutting the locale down to its leading letters and looking them up in a table.
 */
#include "engine/core/SystemLanguage.h"

#include <cctype>
#include <cstdlib>
#include <utility>

namespace eng {

namespace {

std::string& Override() {
    static std::string language;
    return language;
}

// Codes must be lower case to match. Several codes may share a name, as nb, nn and no do.
constexpr std::pair<const char*, const char*> kLanguages[] = {
    {"af", "Afrikaans"}, {"ar", "Arabic"},     {"eu", "Basque"},     {"be", "Belarusian"}, {"bg", "Bulgarian"},
    {"ca", "Catalan"},   {"zh", "Chinese"},    {"cs", "Czech"},      {"da", "Danish"},     {"nl", "Dutch"},
    {"en", "English"},   {"et", "Estonian"},   {"fo", "Faroese"},    {"fi", "Finnish"},    {"fr", "French"},
    {"de", "German"},    {"el", "Greek"},      {"he", "Hebrew"},     {"hu", "Hungarian"},  {"is", "Icelandic"},
    {"id", "Indonesian"}, {"it", "Italian"},   {"ja", "Japanese"},   {"ko", "Korean"},     {"lv", "Latvian"},
    {"lt", "Lithuanian"}, {"nb", "Norwegian"}, {"nn", "Norwegian"},  {"no", "Norwegian"},  {"pl", "Polish"},
    {"pt", "Portuguese"}, {"ro", "Romanian"},  {"ru", "Russian"},    {"sr", "SerboCroatian"}, {"hr", "SerboCroatian"},
    {"sk", "Slovak"},    {"sl", "Slovenian"},  {"es", "Spanish"},    {"sv", "Swedish"},    {"th", "Thai"},
    {"tr", "Turkish"},   {"uk", "Ukrainian"},  {"vi", "Vietnamese"},
};

}  // namespace

// Reads letters up to the first other character: "de_DE.UTF-8" gives "de" and so German, "pt-BR"
// gives "pt".
std::string LanguageOfLocale(const std::string& locale) {
    std::string code;
    for (char c : locale) {
        if (!std::isalpha(static_cast<unsigned char>(c))) break;
        code += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (code.empty() || code == "c" || code == "posix") return "English";
    for (const auto& [iso, name] : kLanguages)
        if (code == iso) return name;
    return "Unknown";
}

std::string SystemLanguage() {
    // Returned as given, without a check against the table.
    if (!Override().empty()) return Override();
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        // An empty variable is passed over, but the first filled one decides: LC_ALL=xx gives
        // "Unknown" even when LANG is de_DE.
        if (v && *v) return LanguageOfLocale(v);
    }
    return "English";
}

void SetSystemLanguageOverride(const std::string& language) { Override() = language; }

}  // namespace eng
