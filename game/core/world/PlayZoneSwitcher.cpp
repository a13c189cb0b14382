/*
 * Tracks one current zone and passes opening and closing through without touching it. Scene
 * bindings come in by index, are resolved by At and then take the same path as calls from code.
 */
#include "game/core/world/PlayZoneSwitcher.h"

#include "engine/core/Log.h"

void PlayZoneSwitcher::Describe(eng::Schema<PlayZoneSwitcher>& s) {
    s.Field("_zones", &PlayZoneSwitcher::_zones, "the zones the player moves among")
        .Op("GoToZone", &PlayZoneSwitcher::GoToZoneAt)
        .Op("OpenZone", &PlayZoneSwitcher::OpenZoneAt)
        .Op("CloseZone", &PlayZoneSwitcher::CloseZoneAt);
}

void PlayZoneSwitcher::GoToZone(PlayZone* zone) {
    if (!zone || zone == _currentZone.Get()) return;
    _currentZone = zone;
    // The others exit before the new zone enters, so an object shown on entering by both the old
    // and the new zone ends up shown.
    for (const auto& ref : _zones)
        if (PlayZone* z = ref.Get(); z && z != zone) z->Exit();
    zone->Enter();
}

void PlayZoneSwitcher::OpenZone(PlayZone* zone) {
    if (zone) zone->Open();
}

void PlayZoneSwitcher::CloseZone(PlayZone* zone) {
    if (zone) zone->Close();
}

// Logs and returns null for a bad index or an empty slot: with 3 zones, both -1 and 3 fail. The
// callers ignore null, so nothing else happens.
PlayZone* PlayZoneSwitcher::At(int index) const {
    PlayZone* z = index >= 0 && index < static_cast<int>(_zones.size()) ? _zones[static_cast<size_t>(index)].Get() : nullptr;
    if (!z) eng::Log::Error("{}: no zone at index {} of {}", gameObject().Name(), index, _zones.size());
    return z;
}

void PlayZoneSwitcher::GoToZoneAt(int index) { GoToZone(At(index)); }
void PlayZoneSwitcher::OpenZoneAt(int index) { OpenZone(At(index)); }
void PlayZoneSwitcher::CloseZoneAt(int index) { CloseZone(At(index)); }
