/*
 * Looks the key up through LocalizationManager at start and again on each LocalizationChanged
 * event, and writes the result into the Text of the same object.
 */
#include "game/core/render/LocalizedTextExt.h"

#include "engine/core/Log.h"
#include "engine/ui/Graphic.h"
#include "game/core/render/LocalizationManager.h"

void LocalizedTextExt::Describe(eng::Schema<LocalizedTextExt>& s) {
    s.Field("LocalizationKey", &LocalizedTextExt::LocalizationKey, "the key of the text in the localization sheets")
        .Field("_inserts", &LocalizedTextExt::_inserts, "values for the text's {0}, {1}, ... placeholders")
        .Op("Localize", &LocalizedTextExt::Localize);
}

void LocalizedTextExt::OnStart() {
    Localize();
    LocalizationManager::LocalizationChanged.Add(this, &LocalizedTextExt::Localize);
    _listening = true;
}

// An object destroyed before its start has not subscribed yet, so the flag limits Remove to a
// handler that was really added.
void LocalizedTextExt::OnDestroy() {
    if (_listening) LocalizationManager::LocalizationChanged.Remove(this, &LocalizedTextExt::Localize);
}

void LocalizedTextExt::Localize() {
    // Looked up on each call, not cached, so a missing text costs only a warning.
    eng::ui::Text* text = GetComponent<eng::ui::Text>();
    if (!text) {
        eng::Log::Warning("LocalizedTextExt on '{}' has no text to set", gameObject().Name());
        return;
    }
    text->text = LocalizationManager::Localize(LocalizationKey, _inserts);
}
