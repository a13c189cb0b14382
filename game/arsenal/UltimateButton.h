#pragma once
// The on-screen ultimate button: shown exactly while a current ultimate exists.
#include "engine/core/Component.h"

class UltimateButton : public eng::Component {
    ENG_COMPONENT(UltimateButton, eng::Component)
public:
    static void Describe(eng::Schema<UltimateButton>&) {}

    void Show();
    void Hide();

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDestroy() override;
};
