#include "game/building/BuildingCreator.h"

eng::Event<eng::Transform*> BuildingCreator::OnBuild;

void BuildingCreator::ResetStatics() { BuildingCreator::OnBuild = {}; }
