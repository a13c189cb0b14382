/*
 * Brings the spreadsheet's tuning numbers and texts into two static tables that are queried by row
 * key. OnCreate starts SyncRoutine, which compares the online version with the saved one,
 * refreshes the cache through LoadSheet and WriteSheet when they differ, and on success ends in
 * ReadData. ReadData gets each sheet from ReadSheet, and both parsers take their rows from
 * DataRows, which folds quoted cells before it splits. The two downloads report failure through
 * the shared _downloadFailed flag. Numbers can be queried only once Synced is set, and the tables
 * are not filled again after that.
 */
#include "game/progression/DataUpdater.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <memory>
#include <system_error>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Prefs.h"
#include "engine/core/World.h"
#include "engine/web/WebRequest.h"
#include "game/core/SheetText.h"

eng::Ref<DataUpdater> DataUpdater::Instance;
bool DataUpdater::Synced = false;
eng::Event<> DataUpdater::OnSynced;
// GetData hands out pointers into this map, so callers depend on std::map leaving its elements in
// place and on the table not being cleared during a run.
std::map<std::string, std::vector<float>> DataUpdater::_remoteData;
std::map<std::string, std::vector<std::string>> DataUpdater::_remoteStringData;
int DataUpdater::_dataVersion = 0;

namespace {

constexpr const char* kSheetsFolder = "Sheets/";

// The data lines of a folded sheet (header dropped), each split into trimmed cells.
std::vector<std::vector<std::string>> DataRows(const std::string& text) {
    // Both parsers read cells[0] unchecked, so a row must hold at least one cell. Blank lines are
    // skipped before the header test, so an empty first line is not taken for the header.
    std::vector<std::vector<std::string>> rows;
    bool header = true;
    for (const std::string& line : SheetText::Split(DataUpdater::ReplaceSymbols(text), '\n')) {
        if (line.empty()) continue;
        if (header) {
            header = false;
            continue;
        }
        // Splitting at bare commas works only because ReplaceSymbols has already turned the commas
        // and newlines inside quotes into marks.
        std::vector<std::string> cells = SheetText::Split(line, ',');
        for (auto& c : cells) c = SheetText::Trim(c);
        rows.push_back(std::move(cells));
    }
    return rows;
}

// The whole trimmed text must be one int: " 12 " gives 12, while "12a", an empty body or a number
// past the int range gives false. Ignore `out` after false, since "12a" has already stored 12 in
// it.
bool ParseVersion(const std::string& text, int& out) {
    std::string t = SheetText::Trim(text);
    for (char c : t)
        if (static_cast<unsigned char>(c) > 127) return false;
    const char* b = t.data();
    const char* e = b + t.size();
    // std::from_chars accepts no leading plus, so one is stepped over here; a second one makes the
    // text invalid.
    if (b != e && *b == '+') ++b;
    if (b == e || *b == '+') return false;
    auto r = std::from_chars(b, e, out);
    return r.ec == std::errc() && r.ptr == e;
}

}  // namespace

void DataUpdater::Describe(eng::Schema<DataUpdater>& s) {
    s.Field("Host", &DataUpdater::Host, "scheme://host[:port] of the spreadsheet CSV export; empty: no network")
        .Field("TableId", &DataUpdater::TableId, "the spreadsheet's id")
        .Field("ParametersSheet", &DataUpdater::ParametersSheet, "the numbers sheet: {Name, Id (gid)}")
        .Field("TextSheet", &DataUpdater::TextSheet, "the texts sheet: {Name, Id (gid)}")
        .Op("Sync", &DataUpdater::Sync);
}

void eng::Serde<DataUpdater::Sheet>::Read(const Json& j, DataUpdater::Sheet& m, LoadContext& ctx) {
    if (!j.is_object()) ThrowSetting("a sheet record {\"Name\": text, \"Id\": gid}", j);
    // Unknown keys are refused so that a misspelt one is not silently ignored. A key that is left
    // out keeps the value `m` already had.
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "Name" && it.key() != "Id") throw SettingError("unknown sheet key \"" + it.key() + "\"");
    if (j.contains("Name")) Serde<std::string>::Read(j["Name"], m.Name, ctx);
    if (j.contains("Id")) Serde<int64_t>::Read(j["Id"], m.Id, ctx);
    // The name becomes a file name in the data folder.
    if (!DataUpdater::IsSafeSheetName(m.Name))
        throw SettingError("sheet name \"" + m.Name + "\" must be a plain file name (no separators, no \"..\")");
}

eng::Json eng::Serde<DataUpdater::Sheet>::Write(const DataUpdater::Sheet& m, SaveContext&) {
    return Json{{"Name", m.Name}, {"Id", m.Id}};
}

// Clearing the tables invalidates every pointer handed out by GetData and GetStringData. The
// version saved in Prefs is not touched, and the next OnCreate reads it again.
void DataUpdater::ResetStatics() {
    Instance.Reset(nullptr);
    Synced = false;
    OnSynced.Clear();
    _remoteData.clear();
    _remoteStringData.clear();
    _dataVersion = 0;
}

void DataUpdater::OnCreate() {
    if (Instance && Instance.Get() != this) {
        // The sync runs once per start: a boot scene loaded again brings no second one.
        eng::Destroy(&gameObject());
        return;
    }
    Instance = this;
    _dataVersion = eng::Prefs::GetInt(kVersionKey, 0);
    eng::World::Get().MarkPersistent(&gameObject());
    Sync();
}

// A duplicate destroyed by OnCreate ends here too, and it must not clear the reference to the
// updater still in use.
void DataUpdater::OnDestroy() {
    if (Instance.Get() == this) Instance.Reset(nullptr);
}

void DataUpdater::Sync() {
    // A sync still under way is stopped first, so that two chains never write the same cache files
    // or share _downloadFailed.
    StopAllRoutines();
    StartRoutine(SyncRoutine());
}

std::string DataUpdater::SheetAddress(const std::string& host, const std::string& tableId, int64_t gid) {
    std::string h = host;
    while (!h.empty() && h.back() == '/') h.pop_back();
    return fmt::format("{}/spreadsheets/d/{}/export?format=csv&gid={}", h, tableId, gid);
}

eng::Routine DataUpdater::SyncRoutine() {
    const std::string address = SheetAddress(Host, TableId, 0);
    std::shared_ptr<eng::WebRequest> req = eng::WebRequest::Get(address);
    eng::Log::Info("Downloading: " + address + "...");
    co_await *req;
    const eng::WebResult& r = req->Result();
    if (!r.ok) {
        eng::Log::Info("No sheets version ({}): reading the saved sheets", r.error);
        ReadData();
        co_return;
    }
    eng::Log::Info("Version " + r.body);
    int version = 0;
    const bool isNumber = ParseVersion(r.body, version);
    eng::Log::Info("StringVersion " + r.body);
    if (!isNumber) {
        eng::Log::Warning("The sheets' version \"{}\" is not a number; the tables stay unread this run", SheetText::Trim(r.body));
        co_return;
    }
    // The test is for equality, not for newer: a lower online number also triggers a download.
    if (version == _dataVersion) {
        ReadData();
        co_return;
    }
    // The flag is a member, so a failure in an earlier Sync would otherwise end this one after its
    // first sheet.
    _downloadFailed = false;
    co_await LoadSheet(ParametersSheet);
    if (_downloadFailed) co_return;
    co_await LoadSheet(TextSheet);
    if (_downloadFailed) co_return;
    // Reached only when neither load failed. Saved any earlier, the number would make the next
    // start take a mix of old and new sheets for current after a failed second download.
    _dataVersion = version;
    eng::Prefs::SetInt(kVersionKey, _dataVersion);
    ReadData();
}

// `sheet` is taken by value so that the coroutine holds its own copy while it is suspended in the
// download.
eng::Routine DataUpdater::LoadSheet(Sheet sheet) {
    const std::string address = SheetAddress(Host, TableId, sheet.Id);
    eng::Log::Info("Downloading: " + address + "...");
    // Serde checks names only when they are loaded as settings. A name set from code arrives here
    // unchecked, and it becomes part of a path.
    if (!IsSafeSheetName(sheet.Name)) {
        eng::Log::Error("Downloading error: sheet name \"" + sheet.Name + "\" is not a plain file name");
        _downloadFailed = true;
        co_return;
    }
    std::shared_ptr<eng::WebRequest> req = eng::WebRequest::Get(address);
    co_await *req;
    const eng::WebResult& r = req->Result();
    if (!r.ok) {
        eng::Log::Error("Downloading error: " + r.error);
        _downloadFailed = true;
        co_return;
    }
    // A sheet that can't be stored must not be counted as current.
    if (!WriteSheet(sheet.Name, r.body)) {
        _downloadFailed = true;
        co_return;
    }
    eng::Log::Info("Sheet {} downloaded to <color=grey>{}</color>", sheet.Id, CachePath(sheet.Name));
}

bool DataUpdater::WriteSheet(const std::string& name, const std::string& body) {
    if (body.empty()) return true;  // an empty answer keeps the old copy
    const std::string path = CachePath(name);
    std::error_code ec;
    // The error code is not looked at, because a folder that could not be made shows up as a
    // failed write just below.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    if (!eng::Paths::WriteFileAtomic(path, body)) {
        eng::Log::Error("Downloading error: can't write " + path);
        return false;
    }
    return true;
}

void DataUpdater::ReadData() {
    // Once a table is filled, a later Sync may refresh the cache files but must not reload them:
    // pointers into the rows are already out, and OnSynced is meant to fire once.
    if (!_remoteData.empty() || Synced) return;
    const std::string text = ReadSheet(TextSheet.Name);
    eng::Log::Info("MainSheet text \n" + text);
    // Texts go first, and GetStringData does not test Synced, so they can be queried even when the
    // number sheet is rejected below.
    if (!text.empty()) ParseTextSheet(text, _remoteStringData);
    const std::string numbers = ReadSheet(ParametersSheet.Name);
    if (!numbers.empty() && !ParseNumberSheet(numbers, _remoteData)) {
        eng::Log::Error("Sheet {} has a cell that is not a number; the tuning values stay unread this run",
                        ParametersSheet.Name);
        return;
    }
    // Set before the event is raised, because GetData returns null until then and listeners would
    // find no values.
    Synced = true;
    OnSynced.Raise();
}

// The colon is refused because it can form a drive prefix on Windows, and the zero character
// because system calls would end the path there.
bool DataUpdater::IsSafeSheetName(const std::string& name) {
    if (name.empty() || name.find("..") != std::string::npos) return false;
    return name.find_first_of("/\\:") == std::string::npos && name.find('\0') == std::string::npos;
}

std::string DataUpdater::CachePath(const std::string& name) {
    return eng::Paths::DataPath(std::string(kSheetsFolder) + name + ".csv");
}

std::string DataUpdater::ReadSheet(const std::string& name) {
    if (!IsSafeSheetName(name)) return {};
    std::string text;
    std::error_code ec;
    const std::string cache = CachePath(name);
    if (std::filesystem::is_regular_file(cache, ec)) {
        // A cached file that reads successfully wins even if it is empty; the built-in copy is
        // used only when the cache is absent or unreadable.
        if (eng::Paths::ReadFile(cache, text)) return text;
        eng::Log::Warning("Can't read the cached sheet {}; reading the built-in copy", cache);
        text.clear();
    }
    const std::string builtIn = eng::Paths::AssetPath(std::string(kSheetsFolder) + name + ".csv");
    if (std::filesystem::is_regular_file(builtIn, ec) && eng::Paths::ReadFile(builtIn, text)) return text;
    return {};
}

std::string DataUpdater::ReplaceSymbols(std::string text) {
    // Order matters. Line ends are unified first so that a break inside a cell becomes one mark,
    // and doubled quotes are replaced before the scan, which would otherwise take them for the end
    // of a quoted cell.
    SheetText::ReplaceAll(text, "\r\n", "\n");
    SheetText::ReplaceAll(text, "\"\"", "[_quote_]");
    // Every quoted run as it stands now: a quote, at least one character, the next quote.
    std::vector<std::string> quoted;
    for (size_t i = text.find('"'); i != std::string::npos && i + 2 <= text.size();) {
        size_t j = text.find('"', i + 2);
        if (j == std::string::npos) break;
        quoted.push_back(text.substr(i, j - i + 1));
        i = text.find('"', j + 1);
    }
    // As an example, the line k,"a, b" becomes k,a[_comma_] b and so splits into two cells instead
    // of three. Each replacement covers the whole text, so a repeated quoted cell is folded at its
    // first turn.
    for (const std::string& match : quoted) {
        std::string cell = match;
        cell.erase(std::remove(cell.begin(), cell.end(), '"'), cell.end());
        SheetText::ReplaceAll(cell, ",", "[_comma_]");
        SheetText::ReplaceAll(cell, "\n", "[_newline_]");
        SheetText::ReplaceAll(text, match, cell);
    }
    // This runs over keys as well as texts. A space added at the end of a cell disappears again
    // when DataRows trims it.
    for (const char* mark : {"。", "、", "：", "！", "）"}) SheetText::ReplaceAll(text, mark, std::string(mark) + " ");
    SheetText::ReplaceAll(text, "（", " （");
    return SheetText::Trim(text);
}

bool DataUpdater::ParseCellFloat(const std::string& cell, float& out) {
    const char* b = cell.data();
    const char* e = b + cell.size();
    if (b != e && *b == '+') ++b;
    if (b == e || *b == '+') return false;
    float v = 0;
    auto r = std::from_chars(b, e, v, std::chars_format::general);
    // The finite test is needed because std::from_chars also accepts "inf" and "nan". `out` is
    // written only on success.
    if (r.ec != std::errc() || r.ptr != e || !std::isfinite(v)) return false;
    out = v;
    return true;
}

// The key is dropped, so cell i lands at index i - 1 and an empty cell stays 0: "speed,5,,7" gives
// {5, 0, 7}. A repeated key is skipped before its cells are parsed, so bad cells there do not fail
// the sheet. Rows added before a failure remain in `table`.
bool DataUpdater::ParseNumberSheet(const std::string& text, std::map<std::string, std::vector<float>>& table) {
    for (auto& cells : DataRows(text)) {
        if (table.count(cells[0])) continue;
        std::vector<float> row(cells.size() - 1, 0.0f);
        for (size_t i = 1; i < cells.size(); ++i)
            if (!cells[i].empty() && !ParseCellFloat(cells[i], row[i - 1])) return false;
        table.emplace(cells[0], std::move(row));
    }
    return true;
}

// Marks such as [_comma_] are stored as they are; they are not turned back into characters here. A
// row with only a key gives an empty vector, not a missing entry.
void DataUpdater::ParseTextSheet(const std::string& text, std::map<std::string, std::vector<std::string>>& table) {
    for (auto& cells : DataRows(text)) {
        if (table.count(cells[0])) continue;
        table.emplace(cells[0], std::vector<std::string>(cells.begin() + 1, cells.end()));
    }
}

float DataUpdater::GetValue(const std::string& id) {
    const std::vector<float>* row = GetData(id);
    return row && !row->empty() ? row->front() : kNoValue;
}

const std::vector<float>* DataUpdater::GetData(const std::string& id) {
    // Hides the rows that a rejected number sheet may have left in the table.
    if (!Synced) return nullptr;
    auto it = _remoteData.find(id);
    return it == _remoteData.end() ? nullptr : &it->second;
}

const std::vector<std::string>* DataUpdater::GetStringData(const std::string& id) {
    auto it = _remoteStringData.find(id);
    return it == _remoteStringData.end() ? nullptr : &it->second;
}
