/*
 * Writes an item's picture, name and count into the UI elements of a note. The setters don't
 * depend on each other, and each one skips an element that isn't set.
 */
#include "game/core/ui/DropNote.h"

void DropNote::Describe(eng::Schema<DropNote>& s) {
    s.Field("_itemImage", &DropNote::_itemImage, "the item's picture")
        .Field("_textField", &DropNote::_textField, "the item's name")
        .Field("_countField", &DropNote::_countField, "the count")
        .Op("SetSprite", &DropNote::SetSprite)
        .Op("SetText", &DropNote::SetText);
}

void DropNote::SetSprite(const std::string& sprite) {
    if (_itemImage) _itemImage->sprite = sprite;
}

void DropNote::SetText(const std::string& text) {
    if (!_textField) return;
    _textField->gameObject().SetActive(true);
    _textField->text = text;
}

void DropNote::SetCount(const std::string& text, const eng::Color& color) {
    if (!_countField) return;
    // Activated here, so a layout may keep this text hidden and it appears only for a note that is
    // given a count.
    _countField->gameObject().SetActive(true);
    _countField->text = text;
    _countField->color = color;
}
