#pragma once
// One syringe effect's icon on the status bar, with the effect's time left.
#include "engine/core/Component.h"
#include "engine/ui/Graphic.h"
#include "game/core/ui/PublicTimerDrawer.h"

class StatusElement : public eng::Component {
    ENG_COMPONENT(StatusElement, eng::Component)
public:
    static void Describe(eng::Schema<StatusElement>& s);

    // Settings
    eng::Ref<PublicTimerDrawer> Timer;
    eng::Ref<eng::ui::Image> _image;

    void SetSprite(const std::string& sprite);

protected:
    void OnDisable() override;
};
