// --input-script: timed device events played back by the input step.
#include <string>

#include "app/AppModules.h"
#include "engine/core/Log.h"
#include "engine/input/InputScript.h"

bool LoadInputScript(const std::string& path) {
    std::string error;
    if (!eng::input::InputScript::Load(path, error)) {
        eng::Log::Error("{}", error);
        return false;
    }
    eng::Log::Info("Input script {}: {} events", path, eng::input::InputScript::Pending());
    return true;
}
