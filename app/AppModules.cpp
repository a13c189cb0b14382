#include "app/AppModules.h"

#include "engine/core/Log.h"

void InstallModules(eng::Engine&, const AppConfig&, bool) {}

bool LoadInputScript(const std::string& path) {
    eng::Log::Error("Input scripts are not supported yet: {}", path);
    return false;
}

bool RunWindowed(eng::Engine&, const AppConfig&) { return false; }

bool CaptureOffscreen(eng::Engine&, const AppConfig&) {
    eng::Log::Error("Screenshots are not supported yet");
    return false;
}
