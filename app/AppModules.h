#pragma once
// The engine layers the game runs with. Each layer adds its module here.
#include <string>
#include <vector>

#include "app/AppConfig.h"
#include "engine/core/Engine.h"

// Installs every engine module; `windowed` is true when a window will be opened.
void InstallModules(eng::Engine& engine, const AppConfig& cfg, bool windowed);
// Loads the timed device events of --input-script; false (with a log line) when it can't.
bool LoadInputScript(const std::string& path);
// Opens the window and runs until quit or the time is up; false when no window can be opened.
bool RunWindowed(eng::Engine& engine, const AppConfig& cfg);
// Renders the frame at the given time into a PNG without a window; false when it can't.
bool CaptureOffscreen(eng::Engine& engine, const AppConfig& cfg);
// From then on SIGINT and SIGTERM set the flag that QuitSignalled reads (the loops end cleanly).
void InstallQuitSignals();
bool QuitSignalled();
// Checks that the built-in resources the run needs are there and load: the physics settings, the
// input map and the scenes by name with every asset and template they name. False with one line
// in `error` naming the first one that is missing or broken.
bool CheckBuiltInResources(const std::vector<std::string>& scenes, std::string& error);
