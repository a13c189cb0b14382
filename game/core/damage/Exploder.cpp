/*
 * Prepares the shared blast storage once; the static flag makes later instances return at once.
 */
#include "game/core/damage/Exploder.h"

#include "game/core/damage/StaticExploder.h"

void Exploder::Describe(eng::Schema<Exploder>&) {}

void Exploder::OnCreate() {
    if (StaticExploder::IsInited) return;
    StaticExploder::Prepare(kPreparedSets);
    StaticExploder::IsInited = true;
}
