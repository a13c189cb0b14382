/*
 * Delete hands the whole game object to the world for destruction, not just this component.
 */
#include "game/building/DeletableBuilding.h"

#include "engine/core/World.h"

void DeletableBuilding::Describe(eng::Schema<DeletableBuilding>& s) { s.Op("Delete", &DeletableBuilding::Delete); }

void DeletableBuilding::Delete() { eng::World::Get().Destroy(&gameObject()); }
