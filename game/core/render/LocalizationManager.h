#pragma once
// The UI texts by key and language, read from the localization sheets: CSV tables with one row
// per key and one column per language (header: Key, English, German, ...). A sheet downloaded
// into the data folder's "Localization/" replaces the built-in copy of the same name (assets
// "Localization/") once it reads whole; a cached sheet that does not (no English column,
// not text, unreadable) is skipped with a log line and the built-in copy serves. Look-ups fall
// back to English and then to the key itself, so a missing text never leaves a label blank.
#include <map>
#include <string>
#include <vector>

#include "engine/core/Event.h"

class LocalizationManager {
public:
    using Texts = std::map<std::string, std::string>;
    // Language name (the engine's names: English, German, ...) to key to text.
    static std::map<std::string, Texts> LocDictionary;
    static eng::Event<> LocalizationChanged;

    static constexpr const char* kEnglish = "English";
    static constexpr const char* kFolder = "Localization/";

    static const std::string& Language() { return _language; }
    static void SetLanguage(const std::string& language);

    // Reads every sheet unless a language is held already, then picks English.
    static void Read();
    static void ClearAndRead();
    static void AutoLanguage() { SetLanguage(kEnglish); }
    static bool HasLanguage(const std::string& language) { return LocDictionary.count(language) != 0; }
    // The languages held, in name order.
    static std::vector<std::string> Languages();

    static std::string Localize(const std::string& key);
    static std::string Localize(const std::string& key, const std::vector<std::string>& args);

    // One sheet's rows added to `into`; false (and `error` says why, nothing added) for text that
    // is no usable sheet. The first text of a key in a language wins.
    static bool ParseSheet(const std::string& text, std::map<std::string, Texts>& into, std::string& error);
    // {0}, {1}, ... filled from `args`; "{{" and "}}" are braces; a placeholder without an
    // argument stays as written.
    static std::string Format(const std::string& text, const std::vector<std::string>& args);

    // A fresh process's state (tests).
    static void ResetStatics();

private:
    static std::string _language;
};
