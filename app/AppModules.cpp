#include "app/AppModules.h"

#include "game/GameModules.h"

void InstallModules(eng::Engine& engine, const AppConfig&, bool windowed) {
    // Audio plays through the sound device in a window and silently otherwise.
    InstallGameModules(engine, windowed);
}

// RunWindowed and CaptureOffscreen live in app/AppWindow.cpp.
