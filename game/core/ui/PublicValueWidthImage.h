#pragma once
// Sizes an image's width by a public per-mille value: 1000 is the width it was made with.
#include "engine/core/Component.h"
#include "engine/ui/Graphic.h"

class PublicValueWidthImage : public eng::Component {
    ENG_COMPONENT(PublicValueWidthImage, eng::Component)
public:
    static void Describe(eng::Schema<PublicValueWidthImage>& s);

    void SetValue(int value);
    void SetSource(eng::Component* publicValue) { _publicValue = publicValue; }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    eng::Ref<eng::ui::Image> _image;
    eng::Ref<eng::Component> _publicValue;  // implements IPublicValue<int>
    float _defaultWidth = 0;
    float _defaultHeight = 0;
    int _startValue = 1000;
    bool _following = false;
};
