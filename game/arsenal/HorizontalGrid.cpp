/*
 * Adds up the widths of the rectangles that still exist and the gaps between them, then walks the
 * row from its left edge.
 */
#include "game/arsenal/HorizontalGrid.h"

void HorizontalGrid::Describe(eng::Schema<HorizontalGrid>& s) {
    s.Field("Items", &HorizontalGrid::Items, "the rectangles laid out, left to right")
        .Field("_offset", &HorizontalGrid::_offset, "gap between items")
        .Op("PlaceItems", &HorizontalGrid::PlaceItems);
}

void HorizontalGrid::PlaceItems() {
    float total = 0;
    int n = 0;
    for (const auto& item : Items)
        if (eng::ui::RectTransform* r = item.Get()) {
            total += r->sizeDelta().x;
            ++n;
        }
    if (n == 0) return;
    total += _offset * static_cast<float>(n - 1);
    // Three items of width 100 with a gap of 10 total 320: x starts at -160 and the items land at
    // -110, 0 and 110.
    float x = -total / 2;
    for (const auto& item : Items) {
        eng::ui::RectTransform* r = item.Get();
        if (!r) continue;
        const float w = r->sizeDelta().x;
        r->SetAnchoredPosition({x + w / 2, 0});
        x += w + _offset;
    }
}
