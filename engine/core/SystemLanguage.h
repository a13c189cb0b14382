#pragma once
// The device's language by its English name ("English", "German", ...), as game texts are keyed.
// On the desktop it comes from the locale environment (LC_ALL, LC_MESSAGES, LANG, in that order);
// "C", "POSIX" and no locale at all read as English, an unknown language as "Unknown".
#include <string>

namespace eng {

std::string SystemLanguage();
// The name for a locale string such as "de_DE.UTF-8" or "pt-BR".
std::string LanguageOfLocale(const std::string& locale);
// Replaces the environment's answer (tests, a command line); empty gives it back.
void SetSystemLanguageOverride(const std::string& language);

}  // namespace eng
