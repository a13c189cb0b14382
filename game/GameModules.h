#pragma once
// The engine layers the game runs with, in the order their steps must run. The app, the play
// checks and the scene benchmarks all install the game through this one list.
#include "engine/core/Engine.h"

// `soundDevice` plays through the sound device; off, audio is mixed silently.
void InstallGameModules(eng::Engine& engine, bool soundDevice);
