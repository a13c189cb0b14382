#pragma once
// Passes pointer down, up and drag events on to other objects (a control drawn under another
// element still gets the finger), also through a chain of forwarders. A target object without the
// matching handler gets nothing; a chain that loops back stops where it would repeat.
#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"

class RedirectTouch : public eng::Component,
                      public eng::ui::IPointerDownHandler,
                      public eng::ui::IPointerUpHandler,
                      public eng::ui::IDragHandler {
    ENG_COMPONENT(RedirectTouch, eng::Component)
public:
    static void Describe(eng::Schema<RedirectTouch>& s);

    // Settings
    eng::Ref<eng::GameObject> IPointerDownTargetO;
    eng::Ref<eng::GameObject> IPointerUpTargetO;
    eng::Ref<eng::GameObject> IDragTargetO;

    eng::ui::IPointerDownHandler* IPointerDownTarget() const;
    eng::ui::IPointerUpHandler* IPointerUpTarget() const;
    eng::ui::IDragHandler* IDragTarget() const;

    void OnPointerDown(eng::ui::PointerEventData& e) override;
    void OnPointerUp(eng::ui::PointerEventData& e) override;
    void OnDrag(eng::ui::PointerEventData& e) override;

private:
    // State
    bool _forwarding = false;
};
