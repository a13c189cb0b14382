/*
 * Exposes the id to the schema; the class is plain data without behaviour.
 */
#include "game/core/world/TriggerId.h"

void TriggerId::Describe(eng::Schema<TriggerId>& s) { s.Field("Id", &TriggerId::Id, "the tag id triggers compare"); }
