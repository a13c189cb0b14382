#pragma once
// Shows (or hides) its own object when an IAction fires; at creation the object takes its
// default state.
#include "engine/core/Component.h"

class SetActiveOnAction : public eng::Component {
    ENG_COMPONENT(SetActiveOnAction, eng::Component)
public:
    static void Describe(eng::Schema<SetActiveOnAction>& s);

    // Settings
    eng::Ref<eng::Component> Action;  // an IAction
    bool _defaultActive = false;
    bool _actionActive = true;

    void SetEnable();

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    eng::Ref<eng::Component> _listened;
};
