/*
 * Loads localization sheets into one process-wide dictionary and answers text look-ups from it.
 * Read merges the sheets through ParseSheet, which checks and splits a single table, and ends by
 * setting English and raising LocalizationChanged. Localize triggers Read itself when nothing is
 * held, and Format fills the placeholders afterwards. Since Read resets the language, a caller
 * wanting another one must set it after Read.
 */
#include "game/core/render/LocalizationManager.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "game/progression/DataUpdater.h"
#include "game/core/SheetText.h"

std::map<std::string, LocalizationManager::Texts> LocalizationManager::LocDictionary;
eng::Event<> LocalizationManager::LocalizationChanged;
std::string LocalizationManager::_language = LocalizationManager::kEnglish;

namespace {

namespace fs = std::filesystem;

// Runs on single cells after the row is split, so a restored comma or line break can't cut a text
// in two.
std::string Unescape(std::string cell) {
    SheetText::ReplaceAll(cell, "[_quote_]", "\"");
    SheetText::ReplaceAll(cell, "[_comma_]", ",");
    SheetText::ReplaceAll(cell, "[_newline_]", "\n");
    return cell;
}

// The .csv files of a folder by name (file systems list in no fixed order).
std::vector<fs::path> CsvFiles(const fs::path& folder) {
    std::vector<fs::path> out;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return out;
    // The error_code forms do not throw on a file system error; the loop ends and the names
    // gathered so far are used.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".csv") out.push_back(it->path());
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

// Raises the event even when the language is the same, so listeners also hear of texts that were
// read again. The name is not checked here; Localize falls back to English for one that isn't
// held.
void LocalizationManager::SetLanguage(const std::string& language) {
    _language = language;
    LocalizationChanged.Raise();
}

std::vector<std::string> LocalizationManager::Languages() {
    std::vector<std::string> out;
    for (const auto& [name, texts] : LocDictionary) out.push_back(name);
    return out;
}

void LocalizationManager::ResetStatics() {
    LocDictionary.clear();
    LocalizationChanged.Clear();
    _language = kEnglish;
}

bool LocalizationManager::ParseSheet(const std::string& text, std::map<std::string, Texts>& into, std::string& error) {
    if (text.find('\0') != std::string::npos) {
        error = "not a text file";
        return false;
    }
    std::vector<std::string> lines;
    for (const std::string& l : SheetText::Split(DataUpdater::ReplaceSymbols(text), '\n'))
        if (!l.empty()) lines.push_back(l);
    if (lines.empty()) {
        error = "empty";
        return false;
    }
    std::vector<std::string> languages = SheetText::Split(lines[0], ',');
    for (auto& l : languages) l = SheetText::Trim(l);
    // Every sheet carries English, the fallback of every look-up; an answer without it (an
    // error page, half a file) is no sheet.
    if (std::find(languages.begin() + 1, languages.end(), kEnglish) == languages.end()) {
        error = "the header has no English column";
        return false;
    }
    for (size_t j = 1; j < languages.size(); ++j)
        if (languages[j].empty()) {
            error = "header cell " + std::to_string(j) + " names no language";
            return false;
        }
    // The first write to `into` comes after all the checks, so a refused sheet leaves it
    // untouched. A language without any rows still gets its entry.
    for (size_t j = 1; j < languages.size(); ++j) into[languages[j]];
    for (size_t i = 1; i < lines.size(); ++i) {
        // With the header "Key,English,German" the row "ok,Fine" has two cells, so only the
        // English text is stored and German has no entry for "ok".
        std::vector<std::string> cells = SheetText::Split(lines[i], ',');
        const std::string key = Unescape(SheetText::Trim(cells[0]));
        if (key.empty()) continue;
        // A short row gives what it has; the missing languages fall back to English.
        for (size_t j = 1; j < languages.size() && j < cells.size(); ++j)
            into[languages[j]].emplace(key, Unescape(SheetText::Trim(cells[j])));
    }
    return true;
}

void LocalizationManager::Read() {
    // Returning here also skips AutoLanguage, so a repeated Read leaves the chosen language alone.
    if (!LocDictionary.empty()) return;
    const std::string folder = eng::Paths::DataPath(kFolder);
    eng::Log::Info("Load path -  " + folder);
    // By file name: a downloaded sheet stands in for the built-in one of its name.
    std::map<std::string, fs::path> cached;
    for (const fs::path& p : CsvFiles(folder)) cached[p.filename().string()] = p;
    std::map<std::string, fs::path> builtIn;
    for (const fs::path& p : CsvFiles(eng::Paths::AssetPath(kFolder))) builtIn[p.filename().string()] = p;
    // Used as a sorted set of names. The order matters: when two sheets share a key, the sheet
    // whose file name sorts first provides the text.
    std::map<std::string, bool> names;
    for (const auto& [n, p] : cached) names[n] = true;
    for (const auto& [n, p] : builtIn) names[n] = true;

    int loaded = 0;
    for (const auto& [name, unused] : names) {
        // The cached copy is tried first and the first usable one ends the loop, so the two copies
        // of a sheet are never mixed.
        for (const auto* source : {&cached, &builtIn}) {
            auto it = source->find(name);
            if (it == source->end()) continue;
            const std::string path = it->second.string();
            if (source == &cached) eng::Log::Info("Read " + path);
            std::string text, error;
            // Each attempt parses into its own map, and only a sheet that passed is merged into
            // the dictionary.
            std::map<std::string, Texts> sheet;
            if (!eng::Paths::ReadFile(path, text)) error = "can't be read";
            if (error.empty() && ParseSheet(text, sheet, error)) {
                for (auto& [language, texts] : sheet)
                    for (auto& [key, value] : texts) LocDictionary[language].emplace(key, std::move(value));
                ++loaded;
                break;
            }
            eng::Log::Warning("Localization sheet {} skipped: {}{}", path, error,
                              source == &cached && builtIn.count(name) ? "; the built-in copy is read" : "");
        }
    }
    eng::Log::Info("Loaded " + std::to_string(loaded) + " csv's");
    if (!HasLanguage(kEnglish)) eng::Log::Error("No localization sheet could be read; texts show their keys");
    AutoLanguage();
}

void LocalizationManager::ClearAndRead() {
    LocDictionary.clear();
    Read();
}

std::string LocalizationManager::Localize(const std::string& key) {
    if (LocDictionary.empty()) Read();
    auto lang = LocDictionary.find(_language);
    if (lang == LocDictionary.end()) {
        eng::Log::Error("Language not found: " + _language);
    } else {
        auto it = lang->second.find(key);
        // An empty cell counts as not translated and goes on to the English text.
        if (it != lang->second.end() && !it->second.empty()) return it->second;
    }
    eng::Log::Warning("Translation not found: " + key + " (" + _language + ").");
    auto english = LocDictionary.find(kEnglish);
    if (english != LocDictionary.end()) {
        auto it = english->second.find(key);
        if (it != english->second.end()) return it->second;
    }
    return key;
}

std::string LocalizationManager::Localize(const std::string& key, const std::vector<std::string>& args) {
    // Filling comes after the fallback, so placeholders in the English text or in the key itself
    // are filled too.
    return Format(Localize(key), args);
}

std::string LocalizationManager::Format(const std::string& text, const std::vector<std::string>& args) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Doubled braces are handled before placeholders, so "{{0}}" comes out as "{0}" and is not
        // filled.
        if ((c == '{' || c == '}') && i + 1 < text.size() && text[i + 1] == c) {
            out += c;
            ++i;
            continue;
        }
        if (c == '{') {
            size_t j = i + 1;
            size_t index = 0;
            bool digits = false;
            // The bound on index ends the loop long before the number could overflow; a
            // placeholder cut off this way stays as written.
            while (j < text.size() && text[j] >= '0' && text[j] <= '9' && index < 1000) {
                index = index * 10 + static_cast<size_t>(text[j] - '0');
                digits = true;
                ++j;
            }
            // With the arguments "a" and "b", "{1} of {2}" becomes "b of {2}", because index 2 is
            // past the end.
            if (digits && j < text.size() && text[j] == '}' && index < args.size()) {
                out += args[index];
                // Jumps to the closing brace, which the loop's own step then passes. The inserted
                // argument is not scanned, so braces inside it stay as they are.
                i = j;
                continue;
            }
        }
        out += c;
    }
    return out;
}
