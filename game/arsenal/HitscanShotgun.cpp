/*
 * Press and hold share one gate, and a single pass pays for the whole blast: by default, five rays
 * at most once per 0.8 s.
 */
#include "game/arsenal/HitscanShotgun.h"

void HitscanShotgun::Describe(eng::Schema<HitscanShotgun>& s) {
    s.Field("_shotDelay", &HitscanShotgun::_shotDelay, "seconds between blasts")
        .Field("_spread", &HitscanShotgun::_spread, "spread of each fragment, degrees")
        .Field("_fragments", &HitscanShotgun::_fragments, "rays per blast");
}

void HitscanShotgun::HitStart() {
    if (PassGate(_shotTime, _shotDelay)) ShootFragments(_spread, _fragments);
}

void HitscanShotgun::HitHold() {
    if (PassGate(_shotTime, _shotDelay)) ShootFragments(_spread, _fragments);
}
