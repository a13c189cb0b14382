/*
 * Keeps the active time-scale overrides sorted from largest to smallest, so the engine's scale is
 * the list's last entry. Adding touches the engine only when the new value becomes the last.
 * Removing touches it when the last entry goes or the list is already empty.
 */
#include "game/core/TimescaleController.h"

#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

eng::Ref<TimescaleController> TimescaleController::Instance;

// First one wins; a second controller (a reloaded scene's twin) removes its own object.
void TimescaleController::OnCreate() {
    if (Instance) {
        eng::Destroy(&gameObject());
        return;
    }
    Instance = this;
    _overridesList.reserve(8);
}

bool TimescaleController::InsertToListAndCheckLess(float value) {
    if (_overridesList.empty() || value < _overridesList.back()) {
        _overridesList.push_back(value);
        return true;
    }
    // Skips entries not smaller than the value, so an equal one lands after its twins: 0.5 into
    // {0.8, 0.5, 0.2} gives {0.8, 0.5, 0.5, 0.2}.
    auto it = _overridesList.begin();
    while (it != _overridesList.end() && !(*it < value)) ++it;
    _overridesList.insert(it, value);
    return false;
}

void TimescaleController::AddOverrideS(float value) {
    TimescaleController* c = Instance.Get();
    if (!c) return;
    if (c->InsertToListAndCheckLess(value)) eng::Time::SetTimeScale(value);
}

void TimescaleController::RemoveOverrideS(float value) {
    if (TimescaleController* c = Instance.Get()) c->RemoveOverride(value);
}

void TimescaleController::RemoveOverride(float value) {
    if (_overridesList.empty()) {
        eng::Time::SetTimeScale(1.0f);
        return;
    }
    if (eng::Approximately(_overridesList.back(), value)) {
        _overridesList.pop_back();
        eng::Time::SetTimeScale(_overridesList.empty() ? 1.0f : _overridesList.back());
        return;
    }
    // An inner entry does not set the engine's scale, so erasing it leaves the scale alone;
    // without a match nothing changes.
    for (auto it = _overridesList.begin(); it != _overridesList.end(); ++it) {
        if (eng::Approximately(*it, value)) {
            _overridesList.erase(it);
            return;
        }
    }
}
