#pragma once
// Shows the popup with its text and icon (close after 3 s) each time its action fires.
#include <string>

#include "engine/core/Component.h"

class PopupOnAction : public eng::Component {
    ENG_COMPONENT(PopupOnAction, eng::Component)
public:
    static void Describe(eng::Schema<PopupOnAction>& s);

    eng::Ref<eng::Component> ActionComponent;  // implements IAction

    void ShowPopup();

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    std::string _popupText;
    eng::Ref<eng::GameObject> _popupImage;
};
