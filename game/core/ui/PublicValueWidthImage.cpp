/*
 * Scales an image's width linearly with an int per-mille value and leaves its height as made.
 * Creation records the size that stands for 1000, enabling applies the start value and joins the
 * source, and disabling leaves the source. The source's current value is not read on enable, so
 * the start value holds until a change is reported.
 */
#include "game/core/ui/PublicValueWidthImage.h"

#include "engine/ui/RectTransform.h"
#include "game/core/damage/IPublicValue.h"

void PublicValueWidthImage::Describe(eng::Schema<PublicValueWidthImage>& s) {
    s.Field("_image", &PublicValueWidthImage::_image, "the image sized; its own when empty")
        .Field("_publicValue", &PublicValueWidthImage::_publicValue, "a component implementing IPublicValue<int>")
        .Field("_startValue", &PublicValueWidthImage::_startValue, "per-mille applied when enabled")
        .Op("SetValue", &PublicValueWidthImage::SetValue);
}

void PublicValueWidthImage::OnCreate() {
    if (!_image) _image = GetComponent<eng::ui::Image>();
    if (auto* rt = _image ? _image->rectTransform() : nullptr) {
        // Must be recorded before the first SetValue overwrites the size. Each width is computed
        // from this one and not from the last, so errors do not build up.
        _defaultWidth = rt->sizeDelta().x;
        _defaultHeight = rt->sizeDelta().y;
    }
}

void PublicValueWidthImage::OnEnable() {
    SetValue(_startValue);
    if (auto* v = dynamic_cast<IPublicValue<int>*>(_publicValue.Get())) {
        v->OnValueChanged().Add(this, &PublicValueWidthImage::SetValue);
        _following = true;
    }
}

void PublicValueWidthImage::OnDisable() {
    if (!_following) return;
    if (auto* v = dynamic_cast<IPublicValue<int>*>(_publicValue.Get()))
        v->OnValueChanged().Remove(this, &PublicValueWidthImage::SetValue);
    _following = false;
}

// Unclamped on purpose: an overheal shows longer, a negative report flips the bar.
void PublicValueWidthImage::SetValue(int value) {
    auto* rt = _image ? _image->rectTransform() : nullptr;
    if (!rt) return;
    // With a default width of 200, a value of 250 gives 200 * 250 * 0.001 = 50.
    rt->SetSizeDelta({_defaultWidth * static_cast<float>(value) * 0.001f, _defaultHeight});
}
