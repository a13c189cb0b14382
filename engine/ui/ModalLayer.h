#pragma once
// The layer popups open on: put it on a top canvas (highest sorting order) with the popups as its
// children. While any child is active, a screen-wide blocker (this object's Image, dimmed) sits
// under the popups, so pointers reach the popup and nothing under it: no button, no touch
// control, no camera drag. With no popup up, the layer lets every pointer through.
#include "engine/core/Component.h"
#include "engine/core/Serde.h"

namespace eng::ui {

class Image;

class ModalLayer : public Component {
    ENG_COMPONENT(ModalLayer, Component)
public:
    // Settings
    Color dimColor{0, 0, 0, 0.5f};
    static void Describe(Schema<ModalLayer>& s);

    // A popup (an active child) is showing.
    bool IsShowing() const;
    // Matches the blocker to the popups now (also done after every frame).
    void Refresh();

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnLateFrame() override;
    void OnDisable() override;

private:
    Image* Blocker();
    Ref<Image> _blocker;
};

}  // namespace eng::ui
