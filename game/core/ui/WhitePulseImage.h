/*
 * Declares a component that reads a PulseScale, without changing it, and colours the image on its
 * own object to match.
 */
#pragma once
// Flashes its image white along with a pulse.
#include "engine/core/Component.h"
#include "engine/ui/Graphic.h"

class PulseScale;

class WhitePulseImage : public eng::Component {
    ENG_COMPONENT(WhitePulseImage, eng::Component)
public:
    static void Describe(eng::Schema<WhitePulseImage>& s);

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    eng::Ref<PulseScale> _pulse;
    eng::Ref<eng::ui::Image> _image;
    eng::Color _white{1, 1, 1, 1};
    // White at alpha 0, so by default only the opacity changes during a flash.
    eng::Color _alpha{1, 1, 1, 0};
};
