/*
 * Polls the bot counter each frame and formats its numbers into a text, remembering the last pair
 * written so that an unchanged frame stops before formatting.
 */
#include "game/building/BotsCountUI.h"

#include <fmt/format.h>

#include "engine/core/World.h"
#include "game/building/BuildingBotsLimit.h"

void BotsCountUI::Describe(eng::Schema<BotsCountUI>& s) {
    s.Field("_countText", &BotsCountUI::_countText, "the count text");
}

void BotsCountUI::OnStart() { _botsLimit = eng::World::Get().FindObjectOfType<BuildingBotsLimit>(); }

void BotsCountUI::OnFrame() {
    BuildingBotsLimit* limit = _botsLimit.Get();
    eng::ui::Text* text = _countText.Get();
    if (!limit || !text) return;
    const int count = limit->CurrentBotsCount;
    const int max = limit->MaxBotsCount - 1;
    // With a count of 0 and a maximum of 1 the pair equals the fields' initial zeros; _shown still
    // gets that first text written.
    if (_shown && count == _shownCount && max == _shownMax) return;
    _shown = true;
    _shownCount = count;
    _shownMax = max;
    text->text = fmt::format("{} / {}", count, max);
}
