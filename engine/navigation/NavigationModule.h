#pragma once
// Bakes the navigation mesh whenever a scene loads and steps the agents' crowd once a frame,
// after the per-frame steps.
#include <memory>

#include "engine/core/Engine.h"

namespace eng {

class NavMeshAgent;
class NavCrowd;

class NavigationModule : public EngineModule {
public:
    NavigationModule();
    ~NavigationModule() override;
    const char* ModuleName() const override { return "Navigation"; }
    void Install(Engine& engine) override;
    void BeforeWorldTeardown() override;

    static NavigationModule* Current();
    NavCrowd& crowd() { return *_crowd; }
    void Update(float dt);

private:
    std::unique_ptr<NavCrowd> _crowd;
};

void RegisterNavigationComponents();

}  // namespace eng
