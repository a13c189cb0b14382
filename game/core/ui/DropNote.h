#pragma once
// A loot note: the item's picture, its name and a coloured count.
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Graphic.h"

class DropNote : public eng::Component {
    ENG_COMPONENT(DropNote, eng::Component)
public:
    static void Describe(eng::Schema<DropNote>& s);

    void SetSprite(const std::string& sprite);
    void SetText(const std::string& text);
    void SetCount(const std::string& text, const eng::Color& color);

private:
    eng::Ref<eng::ui::Image> _itemImage;
    eng::Ref<eng::ui::Text> _textField;
    eng::Ref<eng::ui::Text> _countField;
};
