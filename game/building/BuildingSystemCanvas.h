#pragma once
// Build mode's controls: shown while something is selected, hidden when building is cancelled;
// the grid button's mark is lit while the grid is on. The first canvas wins; a later one removes
// its own object. The hub may come up after the canvas, so it keeps asking until it has it.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"

class BuildingCreator;

class BuildingSystemCanvas : public eng::Component {
    ENG_COMPONENT(BuildingSystemCanvas, eng::Component)
public:
    static void Describe(eng::Schema<BuildingSystemCanvas>& s);

    static eng::Ref<BuildingSystemCanvas> Instance;

    // Settings
    eng::Ref<eng::GameObject> _control;
    eng::Ref<eng::GameObject> _gridActivator;
    eng::Ref<eng::ui::Image> _gridSelectImage;

    void ShowUI();
    void HideUI();
    void CancelPressed();
    void GridPressed();
    void DeleteButtonPressed();

    // A fresh process's state (tests).
    static void ResetStatics() { Instance = nullptr; }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnFrame() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Subscribe();
    void Unsubscribe();

    eng::Ref<BuildingCreator> _subscribed;
};
