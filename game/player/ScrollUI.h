#pragma once
// The range hint shown while the tool gun holds a body (the Scroll action moves it nearer or
// farther). The first instance wins; it always starts hidden.
#include "engine/core/Component.h"

class ScrollUI : public eng::Component {
    ENG_COMPONENT(ScrollUI, eng::Component)
public:
    static void Describe(eng::Schema<ScrollUI>&) {}

    static inline eng::Ref<ScrollUI> Instance;
    static inline bool _isEnabled = false;

    static void SetEnabled(bool flag);

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDestroy() override;
};
