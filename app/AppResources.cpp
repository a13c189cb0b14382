// The check of the built-in resources at start: a game installed without its scene, a sound or
// its physics settings stops at once with one line naming the file, instead of running an empty
// world or a world without the player's layers.
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/AppModules.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Asset.h"
#include "engine/core/Json.h"
#include "engine/core/Paths.h"
#include "engine/core/Type.h"
#include "engine/input/InputAction.h"
#include "engine/physics/PhysicsSettings.h"

namespace {

namespace fs = std::filesystem;

// Files that scene and template settings name besides {"asset": ...} (input maps, templates).
constexpr std::string_view kFilePrefixes[] = {"templates/", "input/", "clips/", "settings/"};

// Follows the names in a file from one resource to the next and stops at the first problem. A
// method that returns false has already put the line to show into _error, so its caller just
// passes the false on.
class ResourceCheck {
public:
    explicit ResourceCheck(std::string& error) : _error(error) {}

    // check does the part that differs between settings: it gets the parsed JSON and leaves its
    // reason in why when it returns false.
    bool Settings(const std::string& rel, bool (*check)(const eng::Json&, std::string&)) {
        eng::Json j;
        if (!ReadJson(rel, "", j)) return false;
        std::string why;
        if (!check(j, why)) return Broken(rel, "", why);
        return true;
    }

    bool InputMap(const std::string& rel) {
        if (!Exists(rel, "")) return false;
        try {
            eng::input::InputActionAsset::FromFile(eng::Paths::AssetPath(rel));
        } catch (const std::exception& e) {
            return Broken(rel, "", e.what());
        }
        return true;
    }

    // A scene or template file and everything it names.
    bool File(const std::string& rel, const std::string& by) {
        // The name goes in before the file is read, so two templates that name each other end the
        // recursion: the second visit returns true at once.
        if (!_seen.insert(rel).second) return true;
        eng::Json j;
        if (!ReadJson(rel, by, j)) return false;
        return Walk(j, rel);
    }

private:
    bool Walk(const eng::Json& j, const std::string& file) {
        if (j.is_object()) {
            for (auto it = j.begin(); it != j.end(); ++it) {
                // A string under the key "asset" is checked as an asset; other values are searched
                // deeper, also an "asset" that is not a string.
                if (it.key() == "asset" && it.value().is_string()) {
                    if (!Asset(it.value().get<std::string>(), file)) return false;
                } else if (!Walk(it.value(), file)) {
                    return false;
                }
            }
        } else if (j.is_array()) {
            for (const eng::Json& e : j)
                if (!Walk(e, file)) return false;
        } else if (j.is_string()) {
            const std::string& s = j.get_ref<const std::string&>();
            if (NamesFile(s)) {
                // A template can name further files, so it is walked like a scene. The other kinds
                // just have to exist and parse; the JSON read for that is dropped.
                if (s.rfind("templates/", 0) == 0) return File(s, file);
                eng::Json unused;
                return ReadJson(s, file, unused);
            }
        }
        return true;
    }

    static bool NamesFile(const std::string& s) {
        // "input/A.json" passes; "sounds/a.json" has the right ending but none of the prefixes, so
        // it counts as plain text.
        if (s.size() < 6 || s.compare(s.size() - 5, 5, ".json") != 0) return false;
        for (std::string_view p : kFilePrefixes)
            if (s.rfind(p, 0) == 0) return true;
        return false;
    }

    bool Asset(const std::string& rel, const std::string& by) {
        // The set is shared with File. An asset named by ten objects is checked once, and a failed
        // one needs no mark because the first failure ends the whole check.
        if (!_seen.insert(rel).second) return true;
        if (!Exists(rel, by)) return false;
        std::string full = eng::Paths::AssetPath(rel);
        if (rel.size() > 4 && rel.compare(rel.size() - 4, 4, ".wav") == 0) {
            std::string bytes, why;
            eng::AudioClip clip;
            if (!eng::Paths::ReadFile(full, bytes)) return Broken(rel, by, "cannot be read");
            if (!eng::AudioClip::ParseWav(bytes, clip, why)) return Broken(rel, by, why);
            return true;
        }
        if (rel.size() > 5 && rel.compare(rel.size() - 5, 5, ".json") == 0) {
            eng::Json j;
            if (!ReadJson(rel, by, j)) return false;
            // The file's own "type" picks the TypeInfo for Assets::Load. A type that is absent,
            // not a string or not registered leaves the pointer null and makes the file count as
            // broken.
            const eng::TypeInfo* type = nullptr;
            if (j.is_object() && j.contains("type") && j["type"].is_string())
                type = eng::TypeRegistry::Find(j["type"].get<std::string>());
            if (!type) return Broken(rel, by, "no known asset \"type\"");
            try {
                eng::Assets::Load(rel, *type);
            } catch (const std::exception& e) {
                return Broken(rel, by, e.what());
            }
        }
        return true;
    }

    bool Exists(const std::string& rel, const std::string& by) {
        // With an error_code the lookup doesn't throw; a path that can't be examined counts as
        // missing, and so does a folder.
        std::error_code ec;
        if (fs::is_regular_file(eng::Paths::AssetPath(rel), ec)) return true;
        _error = "Built-in resource missing: " + eng::Paths::AssetPath(rel) + Named(by);
        return false;
    }

    bool ReadJson(const std::string& rel, const std::string& by, eng::Json& out) {
        if (!Exists(rel, by)) return false;
        std::string text;
        if (!eng::Paths::ReadFile(eng::Paths::AssetPath(rel), text)) return Broken(rel, by, "cannot be read");
        try {
            out = eng::Json::parse(text);
        } catch (const std::exception& e) {
            return Broken(rel, by, e.what());
        }
        return true;
    }

    bool Broken(const std::string& rel, const std::string& by, const std::string& why) {
        _error = "Built-in resource broken: " + eng::Paths::AssetPath(rel) + Named(by) + ": " + why;
        return false;
    }

    // by is empty for the files the check asks for itself, and the message then has no "named by"
    // part.
    static std::string Named(const std::string& by) { return by.empty() ? "" : " (named by " + by + ")"; }

    std::string& _error;
    std::set<std::string> _seen;
};

// Turns an exception from Apply into the false and reason that Settings expects of its check
// function.
bool PhysicsSettingsApply(const eng::Json& j, std::string& why) {
    eng::PhysicsSettings s;
    s.Reset();
    try {
        s.Apply(j);
    } catch (const std::exception& e) {
        why = e.what();
        return false;
    }
    return true;
}

}  // namespace

bool CheckBuiltInResources(const std::vector<std::string>& scenes, std::string& error) {
    // One ResourceCheck serves the whole list, so a template shared by two scenes is walked once.
    ResourceCheck check(error);
    if (!check.Settings("settings/physics.json", &PhysicsSettingsApply)) return false;
    if (!check.InputMap("input/GameControls.json")) return false;
    for (const std::string& name : scenes)
        if (!check.File("scenes/" + name + ".json", "")) return false;
    return true;
}
