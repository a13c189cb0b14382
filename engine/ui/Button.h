#pragma once
// A clickable element: raises onClick when a pointer is pressed and released over it, and tints
// its target graphic while pressed or not interactable.
#include "engine/core/Component.h"
#include "engine/core/SceneEvent.h"
#include "engine/ui/PointerEvents.h"

namespace eng::ui {

class Graphic;

class Button : public Component, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
    ENG_COMPONENT(Button, Component)
public:
    static void Describe(Schema<Button>& s);

    // Settings
    bool interactable = true;
    Ref<Graphic> targetGraphic;  // empty: the graphic on this object
    Color normalColor{1, 1, 1, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float fadeDuration = 0.1f;  // unscaled seconds
    SceneEvent onClick;

    // Interactable here and in every canvas group above.
    bool IsInteractable() const;
    bool IsPressed() const { return _pressed; }
    // Raises onClick as a click would (nothing when not interactable).
    void Press();

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerClick(PointerEventData& e) override;

protected:
    void OnEnable() override;
    void OnFrame() override;
    void OnDisable() override;

private:
    Graphic* Target() const;
    Color StateColor() const;

    bool _pressed = false;
    Color _tint{1, 1, 1, 1};
    Color _fadeFrom{1, 1, 1, 1};
    Color _fadeTo{1, 1, 1, 1};
    float _fadeElapsed = 0;
};

}  // namespace eng::ui
