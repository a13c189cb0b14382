#pragma once
// Opens the ad SDK's test screen from the button on its object. Developer builds only: in a release build
// the button hides itself at creation and Show does nothing, so players never reach it.
#include "engine/core/Component.h"

class ShowMediationDebug : public eng::Component {
    ENG_COMPONENT(ShowMediationDebug, eng::Component)
public:
    static void Describe(eng::Schema<ShowMediationDebug>& s);

    static constexpr bool kAvailable =
#ifdef NDEBUG
        false;
#else
        true;
#endif

    void Show();

protected:
    void OnCreate() override;
};
