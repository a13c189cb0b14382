#pragma once
// A value that takes its number from the spreadsheet's parameters table: applied at once when
// the tables are already read, else once when they are. The subscription goes with the
// variable, so one that is destroyed first is never called.
#include <string>

namespace eng {
class Object;
}

class SyncVariable {
public:
    explicit SyncVariable(std::string syncId = "") : SyncId(std::move(syncId)) {}
    virtual ~SyncVariable();
    SyncVariable(const SyncVariable&) = delete;
    SyncVariable& operator=(const SyncVariable&) = delete;

    std::string SyncId;  // the row key in the parameters table

    // With an owner (the component holding it), a pending apply is dropped once the owner is gone.
    void Sync(const eng::Object* owner = nullptr);
    void SyncCall();
    virtual void ApplySync() = 0;
};
