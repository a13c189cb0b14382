#include "game/core/world/SaveDestroy.h"

#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/World.h"

void SaveDestroy::Describe(eng::Schema<SaveDestroy>& s) {
    s.Field("_saveId", &SaveDestroy::_saveId, "saved key, unique across the game")
        .Op("DestroyThis", &SaveDestroy::DestroyThis);
}

void SaveDestroy::OnCreate() {
    if (_saveId.empty()) eng::Log::Warning("{}: no save id, its removal is not kept", gameObject().Name());
    else if (eng::Prefs::GetInt(_saveId, 0) == 1) DestroyThis();
}

// Any destruction counts, a scene unload too: the object is gone for good from then on.
void SaveDestroy::OnDestroy() {
    if (!_saveId.empty()) eng::Prefs::SetInt(_saveId, 1);
}

void SaveDestroy::DestroyThis() { eng::Destroy(&gameObject()); }
