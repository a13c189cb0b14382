#pragma once
// The UI layer: its component types and the module that routes pointers from the input step.
#include <memory>

#include "engine/core/Engine.h"

namespace eng::ui {

class EventSystem;

// Registers every UI component type by name, for scene files.
void RegisterUiComponents();

class UiModule : public EngineModule {
public:
    UiModule();
    ~UiModule() override;
    const char* ModuleName() const override { return "UI"; }
    void Install(Engine& engine) override;
    EventSystem& eventSystem() { return *_events; }

private:
    std::unique_ptr<EventSystem> _events;
};

}  // namespace eng::ui
