/*
 * Picks a random projection distance once, at creation, for the decal on its own object or,
 * failing that, on a child.
 */
#include "game/arsenal/DecalPreProcessor.h"

#include "engine/core/Random.h"
#include "engine/render/Decal.h"

void DecalPreProcessor::OnCreate() {
    eng::Decal* decal = GetComponent<eng::Decal>();
    if (!decal) decal = GetComponentInChildren<eng::Decal>(true);
    if (decal) decal->projectionDistance = eng::Random::Range(kMinDistance, kMaxDistance);
}
