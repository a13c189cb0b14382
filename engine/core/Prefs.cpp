#include "engine/core/Prefs.h"

#include <chrono>
#include <cstdio>
#include <filesystem>

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"

namespace eng {

namespace {
struct State {
    std::string path;
    bool dirty = false;
    bool open = false;
};
State& S() {
    static State s;
    return s;
}
}  // namespace

std::map<std::string, Prefs::Value>& Prefs::Store() {
    static std::map<std::string, Value> m;
    return m;
}

const std::string& Prefs::FilePath() { return S().path; }

void Prefs::Open(const std::string& path) {
    State& s = S();
    s.path = path;
    s.open = true;
    s.dirty = false;
    Store().clear();
    std::string text;
    if (!std::filesystem::exists(path)) return;
    bool ok = Paths::ReadFile(path, text);
    std::string why;
    if (ok) {
        try {
            Json j = Json::parse(text);
            if (!j.is_object()) throw std::runtime_error("not an object");
            for (auto& [k, v] : j.items()) {
                if (!v.is_object() || v.size() != 1) throw std::runtime_error("bad entry " + k);
                auto it = v.begin();
                if (it.key() == "int" && it->is_number_integer()) Store()[k] = it->get<int>();
                else if (it.key() == "float" && it->is_number()) Store()[k] = it->get<float>();
                else if (it.key() == "string" && it->is_string()) Store()[k] = it->get<std::string>();
                else throw std::runtime_error("bad entry " + k);
            }
            return;
        } catch (const std::exception& e) {
            why = e.what();
        }
    } else {
        why = "unreadable";
    }
    Store().clear();
    auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                     std::chrono::system_clock::now().time_since_epoch()).count();
    std::string aside = path + ".corrupt-" + std::to_string(stamp);
    std::error_code ec;
    std::filesystem::rename(path, aside, ec);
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
    Store()[key] = v;
    S().dirty = true;
}
void Prefs::SetString(const std::string& key, const std::string& v) {
    Store()[key] = v;
    S().dirty = true;
}
void Prefs::DeleteKey(const std::string& key) {
    if (Store().erase(key)) S().dirty = true;
}
void Prefs::DeleteAll() {
    Store().clear();
    S().dirty = true;
}
bool Prefs::Dirty() { return S().dirty; }

bool Prefs::Flush() {
    State& s = S();
    if (!s.dirty || s.path.empty()) return true;
    Json j = Json::object();
    for (auto& [k, v] : Store()) {
        if (auto* i = std::get_if<int>(&v)) j[k] = Json{{"int", *i}};
        else if (auto* f = std::get_if<float>(&v)) j[k] = Json{{"float", *f}};
        else j[k] = Json{{"string", std::get<std::string>(v)}};
    }
    if (!Paths::WriteFileAtomic(s.path, j.dump(1))) {
        Log::Error("Saved preferences could not be written to {}", s.path);
        return false;
    }
    s.dirty = false;
    return true;
}

}  // namespace eng
