#include "game/progression/SyncVariable.h"

#include "game/progression/DataUpdater.h"

SyncVariable::~SyncVariable() { DataUpdater::OnSynced.Remove(this); }

void SyncVariable::Sync(const eng::Object* owner) {
    if (DataUpdater::Synced) {
        ApplySync();
        return;
    }
    // Asked twice before the tables are read, it still applies once.
    DataUpdater::OnSynced.Remove(this);
    DataUpdater::OnSynced.Add(this, [this] { SyncCall(); }, owner);
}

void SyncVariable::SyncCall() {
    DataUpdater::OnSynced.Remove(this);
    ApplySync();
}
