#pragma once
// Keeps the localization sheets current from the online spreadsheet and picks the device's
// language. At start it asks the version sheet (gid 0); when the version differs from the saved
// "locVersion" every sheet is downloaded, and only once all have arrived and each reads as a whole
// sheet are they written to the data folder's "Localization/" and the version saved, so a broken
// download never takes the place of a working copy. Without a host or table id, or without an
// answer, the cached or built-in sheets are read at once: the texts always work offline. Lives for
// the whole run; a second one (a boot scene loaded again) removes itself.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/Serde.h"
#include "game/progression/DataUpdater.h"

class LocalizationSyncRuntime : public eng::Component {
    ENG_COMPONENT(LocalizationSyncRuntime, eng::Component)
public:
    using Sheet = DataUpdater::Sheet;  // the file name without ".csv", the sheet's gid
    static void Describe(eng::Schema<LocalizationSyncRuntime>& s);

    static constexpr const char* kVersionKey = "locVersion";

    // Settings
    std::string Host;  // scheme://host[:port] of the CSV export; empty: offline
    std::string TableId;
    std::vector<Sheet> Sheets;

    static int _locVersion;
    static eng::Ref<LocalizationSyncRuntime> Instance;

    void Sync();
    // The device's language when the sheets have it, else English.
    static void SetLanguage();
    bool Syncing() const { return _sync.Running(); }

    static void ResetStatics();

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    eng::Routine SyncRoutine();
    static void ReadOffline();

    eng::RoutineHandle _sync;
};
