#pragma once
// Saved preferences: int, float and string keys in one file in the data folder. Changes are
// written at the end of the frame that made them (and at quit), replacing the file atomically.
// A file that can't be read is moved aside and the game starts with empty preferences; a single
// entry that can't be read (wrong shape, out of range) is dropped with a warning, the rest kept.
// When the folder can't be written, preferences live on in memory and the failure is reported once.
#include <map>
#include <string>
#include <variant>

namespace eng {

class Prefs {
public:
    static void Open(const std::string& path);  // loads, or moves a corrupt file aside
    static void Close();                         // flushes
    static const std::string& FilePath();

    static bool HasKey(const std::string& key);
    static int GetInt(const std::string& key, int def = 0);
    static float GetFloat(const std::string& key, float def = 0.0f);
    static std::string GetString(const std::string& key, const std::string& def = "");
    static void SetInt(const std::string& key, int v);
    static void SetFloat(const std::string& key, float v);  // infinities and NaN are refused
    static void SetString(const std::string& key, const std::string& v);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();

    static bool Dirty();
    // Writes when changed; false when the write failed or the unreadable file is being kept (kept dirty).
    static bool Flush();

private:
    using Value = std::variant<int, float, std::string>;
    static std::map<std::string, Value>& Store();
};

}  // namespace eng
