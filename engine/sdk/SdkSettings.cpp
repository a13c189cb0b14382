/*
 * Builds the settings by laying two JSON files over the defaults, the built-in one first and the
 * override second. Load reads each file through ReadDocument and hands it to Apply, which passes
 * the "ads" part to ApplyAds and the delays to ReadDelay. Each entry is checked by itself: an
 * unknown or invalid one is warned about and leaves the present value, while the rest still apply.
 */
#include "engine/sdk/SdkSettings.h"

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"

namespace eng::sdk {

namespace {

// When the key is absent or invalid, out keeps what the defaults or the earlier file gave it.
void ReadDelay(const Json& j, const char* key, int& out, const std::string& label) {
    if (!j.contains(key)) return;
    const Json& v = j[key];
    // The type is tested first because get throws on a value such as a string. Reading as long
    // long keeps a large number from being cut down to an int that passes: 5000000000 is refused,
    // and so is 250.5.
    if (!v.is_number_integer() || v.get<long long>() < 0 || v.get<long long>() > 3600000) {
        Log::Warning("SDK settings {}: 'delaysMs.{}' must be whole milliseconds from 0 to 3600000; kept {}", label,
                     key, out);
        return;
    }
    out = v.get<int>();
}

// Reads a file into `doc`; false (with a warning unless it is simply absent and optional) when it can't.
bool ReadDocument(const std::string& path, bool optional, Json& doc) {
    // With an error code, exists returns false instead of throwing, so a path that cannot be
    // checked counts as absent.
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        if (!optional) Log::Warning("SDK settings {} not found; every answer succeeds", path);
        return false;
    }
    std::string text;
    if (!Paths::ReadFile(path, text)) {
        Log::Warning("SDK settings {} could not be read; ignored", path);
        return false;
    }
    // The last argument turns exceptions off; invalid text comes back as a discarded value, tested
    // next.
    doc = Json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        Log::Warning("SDK settings {} is not valid JSON; ignored", path);
        return false;
    }
    // Apply works by entry name, so an array or a bare value is refused here.
    if (!doc.is_object()) {
        Log::Warning("SDK settings {} is not a JSON object; ignored", path);
        return false;
    }
    return true;
}

}  // namespace

// Changes only the entries present in v, so an override holding just "fillRate" keeps the other ad
// settings from the built-in file.
void SdkSettings::ApplyAds(const Json& v, const std::string& label) {
    if (!v.is_object()) {
        Log::Warning("SDK settings {}: 'ads' must be an object; ignored", label);
        return;
    }
    for (const auto& item : v.items()) {
        const std::string& key = item.key();
        const Json& e = item.value();
        // Only warns; each caller pairs it with an else, so the assignment is skipped and the old
        // value stays.
        auto bad = [&](const char* what) { Log::Warning("SDK settings {}: 'ads.{}' must be {}; kept", label, key, what); };
        if (key == "initializes" || key == "showFails") {
            if (!e.is_boolean()) bad("true or false");
            else (key == "initializes" ? ads.initializes : ads.showFails) = e.get<bool>();
        } else if (key == "fillRate") {
            if (!e.is_number() || e.get<double>() < 0 || e.get<double>() > 1) bad("a number from 0 to 1");
            else ads.fillRate = e.get<double>();
        } else if (key == "showSeconds") {
            if (!e.is_number() || e.get<double>() < 0 || e.get<double>() > 3600) bad("seconds from 0 to 3600");
            else ads.showSeconds = e.get<float>();
        } else if (key == "revenue") {
            if (!e.is_number() || e.get<double>() < 0) bad("a number of at least 0");
            else ads.revenue = e.get<double>();
        } else if (key == "network") {
            if (!e.is_string()) bad("a string");
            else ads.network = e.get<std::string>();
        } else if (key == "seed") {
            // A parsed whole number counts as unsigned only without a minus sign, so -1 and 1.0
            // are both refused. The upper limit makes the conversion to 32 bits exact.
            if (!e.is_number_unsigned() || e.get<unsigned long long>() > UINT32_MAX) bad("a whole number from 0");
            else ads.seed = e.get<uint32_t>();
        } else if (key == "delaysMs") {
            if (!e.is_object()) {
                bad("an object");
                continue;
            }
            // Unknown names are only reported; the two known delays are still read below.
            for (const auto& [name, _] : e.items())
                if (name != "initialize" && name != "load")
                    Log::Warning("SDK settings {}: unknown entry 'ads.delaysMs.{}' ignored", label, name);
            ReadDelay(e, "initialize", ads.initializeDelayMs, label);
            ReadDelay(e, "load", ads.loadDelayMs, label);
        } else {
            Log::Warning("SDK settings {}: unknown entry 'ads.{}' ignored", label, key);
        }
    }
}

// Expects an object, which ReadDocument ensures. It runs once per file on the same settings, so
// results build up.
void SdkSettings::Apply(const Json& doc, const std::string& label) {
    for (const auto& [key, v] : doc.items()) {
        if (key == "dependencyStatus") {
            // A name is parsed into this temporary, so a failed parse cannot disturb the current
            // status.
            DependencyStatus s{};
            if (v.is_number_integer() && v.get<long long>() >= 0 && v.get<long long>() <= 7) {
                dependencyStatus = static_cast<DependencyStatus>(v.get<int>());
            } else if (v.is_string() && ParseDependencyStatus(v.get<std::string>(), s)) {
                dependencyStatus = s;
            } else {
                Log::Warning("SDK settings {}: 'dependencyStatus' must be a status name or 0..7; kept {}", label,
                             ToString(dependencyStatus));
            }
        } else if (key == "fetchSucceeds") {
            if (v.is_boolean()) fetchSucceeds = v.get<bool>();
            else Log::Warning("SDK settings {}: 'fetchSucceeds' must be true or false; kept {}", label, fetchSucceeds);
        } else if (key == "remoteValues") {
            if (!v.is_object()) {
                Log::Warning("SDK settings {}: 'remoteValues' must be an object; ignored", label);
                continue;
            }
            // Merged by name, with values of any JSON type accepted. Built-in {"a": 1, "b": 2}
            // followed by an override {"b": 3} gives a = 1 and b = 3; an override cannot remove a
            // name.
            for (const auto& [name, value] : v.items()) remoteValues[name] = value;
        } else if (key == "delaysMs") {
            if (!v.is_object()) {
                Log::Warning("SDK settings {}: 'delaysMs' must be an object; ignored", label);
                continue;
            }
            for (const auto& [name, _] : v.items())
                if (name != "dependencyCheck" && name != "setDefaults" && name != "fetch" && name != "activate")
                    Log::Warning("SDK settings {}: unknown entry 'delaysMs.{}' ignored", label, name);
            ReadDelay(v, "dependencyCheck", delaysMs.dependencyCheck, label);
            ReadDelay(v, "setDefaults", delaysMs.setDefaults, label);
            ReadDelay(v, "fetch", delaysMs.fetch, label);
            ReadDelay(v, "activate", delaysMs.activate, label);
        } else if (key == "ads") {
            ApplyAds(v, label);
        } else {
            Log::Warning("SDK settings {}: unknown entry '{}' ignored", label, key);
        }
    }
}

SdkSettings SdkSettings::Load(const std::string& builtInPath, const std::string& overridePath) {
    SdkSettings s;
    Json doc;
    // The order sets the precedence: whatever the second file holds wins. If either file fails to
    // load, its step is skipped, and with neither the defaults are returned.
    if (ReadDocument(builtInPath, false, doc)) s.Apply(doc, builtInPath);
    if (ReadDocument(overridePath, true, doc)) s.Apply(doc, overridePath);
    return s;
}

// The built-in file comes from the asset path and the override from the data path, where having
// none is normal and gives no warning.
SdkSettings SdkSettings::Load() { return Load(Paths::AssetPath("settings/sdk.json"), Paths::DataPath("sdk.json")); }

}  // namespace eng::sdk
