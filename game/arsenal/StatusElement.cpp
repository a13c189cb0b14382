#include "game/arsenal/StatusElement.h"

void StatusElement::Describe(eng::Schema<StatusElement>& s) {
    s.Field("Timer", &StatusElement::Timer, "draws the effect's time left")
        .Field("_image", &StatusElement::_image, "the effect's icon");
}

void StatusElement::SetSprite(const std::string& sprite) {
    if (eng::ui::Image* i = _image.Get()) i->sprite = sprite;
}

// A pooled element must not keep drawing the effect it showed last.
void StatusElement::OnDisable() {
    if (PublicTimerDrawer* t = Timer.Get()) t->SetEnabled(false);
}
