/*
 * Keeps preferences in one in-memory map and mirrors it to a JSON file. Open sets the path and
 * loads the map; until a path is set, Flush writes nothing. The getters look only at the map, the
 * setters change it and mark it dirty, and Flush, which Close also calls, writes the whole map and
 * clears the mark. The map and the state are shared without a lock, so calls must not overlap
 * between threads.
 */
#include "engine/core/Prefs.h"

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <utility>

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"

namespace eng {

namespace {
struct State {
    std::string path;
    bool dirty = false;
    bool open = false;
    bool writeFailed = false;  // reported once; cleared by the next good write
    bool memoryOnly = false;   // the unreadable file could not be moved aside: never write over it
};
State& S() {
    static State s;
    return s;
}

// Why a saved entry can't be read, or empty when `out` holds its value.
template <class Value>
std::string ReadEntry(const Json& v, Value& out) {
    // Each entry carries its type as its single key, as in {"int": 5}, so a float of 2 comes back
    // as a float and not as an int.
    if (!v.is_object() || v.size() != 1) return "not an {\"int\"|\"float\"|\"string\": value} entry";
    auto it = v.begin();
    const Json& x = *it;
    if (it.key() == "int") {
        if (!x.is_number_integer()) return "the int is not a whole number";
        // JSON keeps whole numbers in 64 bits, signed or unsigned, so the range is checked in the
        // stored type before narrowing: 3000000000 is above 2147483647 and is refused instead of
        // wrapping.
        if (x.is_number_unsigned() ? !std::in_range<int>(x.get<uint64_t>()) : !std::in_range<int>(x.get<int64_t>()))
            return "the int is out of range";
        out = x.get<int>();
        return "";
    }
    if (it.key() == "float") {
        if (!x.is_number()) return "the float is not a number";
        if (!IsFloatNumber(x)) return "the float is out of range";
        out = x.get<float>();
        return "";
    }
    if (it.key() == "string") {
        if (!x.is_string()) return "the string is not a string";
        out = x.get<std::string>();
        return "";
    }
    return "unknown kind '" + it.key() + "'";
}
}  // namespace

std::map<std::string, Prefs::Value>& Prefs::Store() {
    static std::map<std::string, Value> m;
    return m;
}

const std::string& Prefs::FilePath() { return S().path; }

// Starts from an empty map and a clear dirty mark, so changes not flushed yet are lost: call Flush
// or Close before opening another file.
void Prefs::Open(const std::string& path) {
    State& s = S();
    s.path = path;
    s.open = true;
    s.dirty = false;
    s.writeFailed = false;
    s.memoryOnly = false;
    Store().clear();
    std::string text;
    std::error_code existsError;
    // A missing file is a normal first start and needs no message. When the check itself fails,
    // loading goes on, and a failed read is then handled like a corrupt file.
    if (!std::filesystem::exists(path, existsError) && !existsError) return;
    bool ok = Paths::ReadFile(path, text);
    std::string why;
    if (ok) {
        Json j = Json::parse(text, nullptr, false);
        if (j.is_object()) {
            // One bad entry costs that entry only, never the rest of the player's data.
            for (auto& item : j.items()) {
                Value value;
                std::string bad = ReadEntry(item.value(), value);
                if (bad.empty()) Store()[item.key()] = std::move(value);
                else Log::Warning("Saved preference '{}' in {} was dropped: {} ({})", item.key(), path, bad,
                                  item.value().dump(-1, ' ', false, Json::error_handler_t::replace));
            }
            return;
        }
        why = j.is_discarded() ? "not valid JSON" : "not a JSON object";
    } else {
        why = "unreadable";
    }
    Store().clear();
    auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                     std::chrono::system_clock::now().time_since_epoch()).count();
    // Never over an earlier one kept aside: that is the player's data too.
    std::string aside = path + ".corrupt-" + std::to_string(stamp);
    // With "corrupt-100" taken, this tries "corrupt-100-1", then "corrupt-100-2", until a name is
    // free. A failing check counts as free, which ends the loop.
    for (int n = 1; std::filesystem::exists(aside, existsError); ++n)
        aside = path + ".corrupt-" + std::to_string(stamp) + "-" + std::to_string(n);
    std::error_code ec;
    std::filesystem::rename(path, aside, ec);
    if (ec) {
        // The path stays set, so this flag is what makes Flush stop before it replaces the file.
        s.memoryOnly = true;
        Log::Error("Saved preferences at {} could not be read ({}) nor moved aside ({}); the file is left as it is "
                   "and preferences are kept in memory only",
                   path, why, ec.message());
        return;
    }
    Log::Error("Saved preferences at {} could not be read ({}); kept as {} and starting fresh", path, why, aside);
}

void Prefs::Close() {
    Flush();
    S().open = false;
}

bool Prefs::HasKey(const std::string& key) { return Store().count(key) > 0; }

int Prefs::GetInt(const std::string& key, int def) {
    auto it = Store().find(key);
    if (it == Store().end()) return def;
    // The stored type must match: a key written by SetFloat gives the default here, with no
    // conversion. The other getters do the same.
    if (auto* v = std::get_if<int>(&it->second)) return *v;
    return def;
}
float Prefs::GetFloat(const std::string& key, float def) {
    auto it = Store().find(key);
    if (it == Store().end()) return def;
    if (auto* v = std::get_if<float>(&it->second)) return *v;
    return def;
}
std::string Prefs::GetString(const std::string& key, const std::string& def) {
    auto it = Store().find(key);
    if (it == Store().end()) return def;
    if (auto* v = std::get_if<std::string>(&it->second)) return *v;
    return def;
}
void Prefs::SetInt(const std::string& key, int v) {
    Store()[key] = v;
    S().dirty = true;
}
void Prefs::SetFloat(const std::string& key, float v) {
    // The file can't hold infinities or NaN; the key keeps what it had.
    if (!std::isfinite(v)) {
        Log::Warning("Saved preference '{}' was not set: {} is not a finite number", key, v);
        return;
    }
    Store()[key] = v;
    S().dirty = true;
}
void Prefs::SetString(const std::string& key, const std::string& v) {
    Store()[key] = v;
    S().dirty = true;
}
void Prefs::DeleteKey(const std::string& key) {
    // Deleting a key that isn't there changes nothing, so it causes no write.
    if (Store().erase(key)) S().dirty = true;
}
void Prefs::DeleteAll() {
    Store().clear();
    S().dirty = true;
}
bool Prefs::Dirty() { return S().dirty; }

bool Prefs::Flush() {
    State& s = S();
    // Having no path counts as success too, but the dirty mark stays.
    if (!s.dirty || s.path.empty()) return true;
    if (s.memoryOnly) return false;
    // The file is rebuilt from the map alone, so an entry dropped while loading is gone from disk
    // after the next good write.
    Json j = Json::object();
    for (auto& [k, v] : Store()) {
        if (auto* i = std::get_if<int>(&v)) j[k] = Json{{"int", *i}};
        else if (auto* f = std::get_if<float>(&v)) j[k] = Json{{"float", *f}};
        else j[k] = Json{{"string", std::get<std::string>(v)}};
    }
    // Bytes that are not UTF-8 can't go into JSON as they are; they are written as U+FFFD.
    std::string text = j.dump(1, ' ', false, Json::error_handler_t::replace);
    // On failure the dirty mark stays set, so each later Flush tries again, while the error is
    // logged only for the first failure in a row.
    if (!Paths::WriteFileAtomic(s.path, text)) {
        if (!s.writeFailed)
            Log::Error("Saved preferences could not be written to {}; they are kept in memory and written when "
                       "the folder can be written again",
                       s.path);
        s.writeFailed = true;
        return false;
    }
    if (s.writeFailed) Log::Info("Saved preferences written to {} again", s.path);
    s.writeFailed = false;
    s.dirty = false;
    return true;
}

}  // namespace eng
