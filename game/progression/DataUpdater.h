#pragma once
// Tuning values from the online spreadsheet. A small version sheet (gid 0) says whether the
// cached CSV copies in the data folder's "Sheets/" are current; when not, the data sheets are
// downloaded one after the other and the version saved only once all have arrived. Without an
// answer the cache is read, and on a first run offline the built-in copies (assets "Sheets/").
// The tables are read once per run; `OnSynced` is raised once when they are. Lives in the boot
// scene for the whole run; a second updater removes itself. The host is a setting: empty means
// no network at all. Downloaded text is only parsed.
#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/core/Serde.h"

class DataUpdater : public eng::Component {
    ENG_COMPONENT(DataUpdater, eng::Component)
public:
    struct Sheet {
        std::string Name;  // the cache file's and the built-in copy's name
        int64_t Id = 0;    // the sheet's gid
    };
    static void Describe(eng::Schema<DataUpdater>& s);

    static constexpr const char* kVersionKey = "dataVersion";
    // What GetValue gives when there is no value.
    static constexpr float kNoValue = std::numeric_limits<float>::lowest();

    static eng::Ref<DataUpdater> Instance;
    static bool Synced;
    static eng::Event<> OnSynced;

    // Settings
    std::string Host;  // scheme://host[:port] of the CSV export; empty: offline
    std::string TableId;
    Sheet ParametersSheet{"Parameters", 0};
    Sheet TextSheet{"MainSheet", 0};

    void Sync();

    // The row's first number once the tables are read; kNoValue before, for a missing key or an empty row.
    static float GetValue(const std::string& id);
    // The whole row, or null (not read yet, no such row). Pointers stay valid for the run.
    static const std::vector<float>* GetData(const std::string& id);
    // The row of texts ("" where a cell holds none), or null.
    static const std::vector<std::string>* GetStringData(const std::string& id);
    static int DataVersion() { return _dataVersion; }

    // The sheet CSV scheme, shared with other syncs.
    static std::string SheetAddress(const std::string& host, const std::string& tableId, int64_t gid);
    // Quoted cells folded into one cell each, CJK spacing added, ends trimmed.
    static std::string ReplaceSymbols(std::string text);
    // Adds the rows of `text` (header skipped, first key wins); false at a cell that is not a number.
    static bool ParseNumberSheet(const std::string& text, std::map<std::string, std::vector<float>>& table);
    static void ParseTextSheet(const std::string& text, std::map<std::string, std::vector<std::string>>& table);
    // "speed", "1.5", "-2e3": a point as the decimal separator, nothing else around it.
    static bool ParseCellFloat(const std::string& cell, float& out);
    // A name that stays inside the sheets folder: no separators, no "..".
    static bool IsSafeSheetName(const std::string& name);
    static std::string CachePath(const std::string& name);
    // The cache file, else the built-in copy, else empty.
    static std::string ReadSheet(const std::string& name);

    // A fresh process's state (tests).
    static void ResetStatics();

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    eng::Routine SyncRoutine();
    eng::Routine LoadSheet(Sheet sheet);
    bool WriteSheet(const std::string& name, const std::string& body);
    void ReadData();

    bool _downloadFailed = false;

    static std::map<std::string, std::vector<float>> _remoteData;
    static std::map<std::string, std::vector<std::string>> _remoteStringData;
    static int _dataVersion;
};

template <>
struct eng::Serde<DataUpdater::Sheet> {
    static void Read(const Json& j, DataUpdater::Sheet& m, LoadContext& ctx);
    static Json Write(const DataUpdater::Sheet& m, SaveContext& ctx);
    static void Copy(const DataUpdater::Sheet& s, DataUpdater::Sheet& d, CopyContext&) { d = s; }
};
