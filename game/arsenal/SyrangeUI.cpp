/*
 * Puts an icon and a number into two widgets when the stock code calls for it; a widget that is
 * not set is skipped, and nothing is read back.
 */
#include "game/arsenal/SyrangeUI.h"

void SyrangeUI::Describe(eng::Schema<SyrangeUI>& s) {
    s.Field("_syrangeIcon", &SyrangeUI::_syrangeIcon, "the kind's icon")
        .Field("_count", &SyrangeUI::_count, "the stock")
        .Field("_syrangeIcons", &SyrangeUI::_syrangeIcons, "sprites by kind value");
}

void SyrangeUI::SetIcon(int index) {
    if (index < 0 || static_cast<size_t>(index) >= _syrangeIcons.size()) return;
    if (eng::ui::Image* i = _syrangeIcon.Get()) i->SetSprite(_syrangeIcons[static_cast<size_t>(index)]);
}

void SyrangeUI::SetCount(int count) {
    if (eng::ui::Text* t = _count.Get()) t->text = std::to_string(count);
}
