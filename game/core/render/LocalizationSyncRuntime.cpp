/*
 * Keeps the saved localization sheets in step with a spreadsheet. One persistent instance starts a
 * routine on creation that fetches a version number, compares it with the saved one and, if they
 * differ, downloads, checks and writes all the sheets before LocalizationManager reads them again.
 * The other ways out of the routine go through ReadOffline, so texts are loaded with or without a
 * network. The version is saved last, so a sync that failed is tried again next time.
 */
#include "game/core/render/LocalizationSyncRuntime.h"

#include <charconv>
#include <filesystem>
#include <map>
#include <memory>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Prefs.h"
#include "engine/core/SystemLanguage.h"
#include "engine/core/World.h"
#include "engine/web/WebRequest.h"
#include "game/core/render/LocalizationManager.h"
#include "game/progression/DataUpdater.h"

int LocalizationSyncRuntime::_locVersion = 0;
eng::Ref<LocalizationSyncRuntime> LocalizationSyncRuntime::Instance;

namespace {

// Accepts a whole number with white space around it and an optional plus: " +12\n" gives 12, while
// "12a", an empty body or a number too large for int gives false.
bool ParseVersion(const std::string& body, int& out) {
    size_t b = 0, e = body.size();
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; };
    while (b < e && space(body[b])) ++b;
    while (e > b && space(body[e - 1])) --e;
    if (b == e) return false;
    const char* first = body.data() + b;
    const char* last = body.data() + e;
    // from_chars does not take a leading plus, so it is stepped over here.
    if (*first == '+') ++first;
    if (first == last || *first == '+' || (*first == '-' && first + 1 == last)) return false;
    auto r = std::from_chars(first, last, out);
    // Parsing must reach the end of the trimmed text, otherwise a page that merely begins with a
    // digit would pass as a version.
    return r.ec == std::errc() && r.ptr == last;
}

}  // namespace

void LocalizationSyncRuntime::Describe(eng::Schema<LocalizationSyncRuntime>& s) {
    s.Field("Host", &LocalizationSyncRuntime::Host, "scheme://host[:port] of the spreadsheet CSV export; empty: no network")
        .Field("TableId", &LocalizationSyncRuntime::TableId, "the spreadsheet's id; empty: no download")
        .Field("Sheets", &LocalizationSyncRuntime::Sheets, "the localization sheets: [{Name, Id (gid)}]")
        .Op("Sync", &LocalizationSyncRuntime::Sync);
}

void LocalizationSyncRuntime::ResetStatics() {
    _locVersion = 0;
    Instance.Reset(nullptr);
}

void LocalizationSyncRuntime::OnCreate() {
    // A second copy removes its own object and returns before it touches Instance or starts a
    // sync.
    if (Instance && Instance.Get() != this) {
        eng::Destroy(&gameObject());
        return;
    }
    Instance = this;
    // Has to come before Sync, which compares against this number; with nothing saved it is 0.
    _locVersion = eng::Prefs::GetInt(kVersionKey, 0);
    eng::World::Get().MarkPersistent(&gameObject());
    Sync();
}

void LocalizationSyncRuntime::OnDestroy() {
    // A duplicate being destroyed must not clear the reference to the first instance.
    if (Instance.Get() == this) Instance.Reset(nullptr);
}

void LocalizationSyncRuntime::Sync() {
    // Stops a sync still under way, so a repeated call replaces it and two downloads don't run
    // side by side.
    StopAllRoutines();
    _sync = StartRoutine(SyncRoutine());
}

void LocalizationSyncRuntime::SetLanguage() {
    const std::string name = eng::SystemLanguage();
    eng::Log::Info("systemLanguage = " + name);
    // HasLanguage looks at the loaded texts, so the sheets must be read before this; a system
    // language that no sheet carries gives English.
    LocalizationManager::SetLanguage(LocalizationManager::HasLanguage(name) ? name : LocalizationManager::kEnglish);
}

void LocalizationSyncRuntime::ReadOffline() {
    LocalizationManager::Read();
    SetLanguage();
}

eng::Routine LocalizationSyncRuntime::SyncRoutine() {
    if (TableId.empty() || Host.empty()) {
        ReadOffline();
        co_return;
    }
    // Sheet id 0 holds the version: its entire body is parsed as the number.
    const std::string versionAddress = DataUpdater::SheetAddress(Host, TableId, 0);
    eng::Log::Info("Downloading: " + versionAddress + "...");
    std::shared_ptr<eng::WebRequest> req = eng::WebRequest::Get(versionAddress);
    co_await *req;
    if (!req->Result().ok) {
        eng::Log::Info("No localization version ({}): reading the saved sheets", req->Result().error);
        ReadOffline();
        co_return;
    }
    const std::string body = req->Result().body;
    eng::Log::Info("Version " + body);
    int version = 0;
    const bool isNumber = ParseVersion(body, version);
    eng::Log::Info("StringVersion " + body);
    if (!isNumber) {
        eng::Log::Warning("Localization version \"{}\" is not a number; the saved sheets are read", body.substr(0, 40));
        ReadOffline();
        co_return;
    }
    // Any difference starts a download, a lower number too: with 7 saved, an answer of 6 still
    // replaces the sheets.
    if (version == _locVersion) {
        ReadOffline();
        co_return;
    }
    eng::Log::Info("<color=yellow>Localization sync started...</color>");
    // Everything first, checked whole; only then written, so the cache is never half new.
    std::vector<std::pair<const Sheet*, std::string>> arrived;
    for (const Sheet& sheet : Sheets) {
        const std::string address = DataUpdater::SheetAddress(Host, TableId, sheet.Id);
        eng::Log::Info("Downloading: " + address + "...");
        std::shared_ptr<eng::WebRequest> r = eng::WebRequest::Get(address);
        co_await *r;
        // The parsed result is thrown away; parsing only proves that the sheet is usable before
        // any file is touched.
        std::map<std::string, LocalizationManager::Texts> probe;
        std::string why;
        if (!r->Result().ok) why = r->Result().error;
        else if (!LocalizationManager::ParseSheet(r->Result().body, probe, why)) why = "the answer is no sheet: " + why;
        if (!why.empty()) {
            eng::Log::Error("Localization sheet {} failed to download ({}); the saved sheets are kept", sheet.Name, why);
            ReadOffline();
            co_return;
        }
        // Holds a pointer into Sheets across later waits, so the list must not change while the
        // routine runs.
        arrived.emplace_back(&sheet, r->Result().body);
    }
    for (const auto& [sheet, text] : arrived) {
        const std::string path = eng::Paths::DataPath(std::string(LocalizationManager::kFolder) + sheet->Name + ".csv");
        // The error code is not looked at; the write that follows decides whether the sync goes
        // on.
        std::error_code ec;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
        if (!eng::Paths::WriteFileAtomic(path, text)) {
            eng::Log::Error("Localization sync: can't write {}; the version stays unsaved", path);
            // The old version number stays in place, so the next sync finds a difference and
            // fetches every sheet again.
            ReadOffline();
            co_return;
        }
        eng::Log::Info("Sheet {} downloaded to <color=grey>{}</color>", sheet->Id, path);
    }
    // A plain Read would return at once if texts were held already, and the new files would go
    // unseen. SetLanguage follows because reading puts the language back to English.
    LocalizationManager::ClearAndRead();
    SetLanguage();
    _locVersion = version;
    eng::Prefs::SetInt(kVersionKey, _locVersion);
    eng::Log::Info("<color=yellow>Localization sync completed!</color>");
}
