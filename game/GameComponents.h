#pragma once
// Registers every game component and asset type by name, so scene files can name them.
void RegisterGameComponents();
