/*
 * Builds a persistent full-screen panel and closes it on a countdown or on Escape. Open creates
 * the canvas, background and label, then hands the callback and duration to the component; OnFrame
 * counts down and rewrites the label. Both ways of closing go through Finish, whose _finished flag
 * keeps the callback from running twice.
 */
#include "engine/sdk/AdPanel.h"

#include <chrono>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Devices.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextFormat.h"

namespace eng::sdk {

namespace {
// Anchors at opposite corners with no size delta make the object fill its parent.
void Stretch(GameObject& o) {
    auto* rt = o.GetComponent<ui::RectTransform>();
    if (!rt) rt = o.AddComponent<ui::RectTransform>();
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({1, 1});
    rt->SetSizeDelta({0, 0});
    rt->SetAnchoredPosition({0, 0});
}
}  // namespace

AdPanel* AdPanel::Open(const std::string& title, float seconds, std::function<void(bool)> closed) {
    World& w = World::Get();
    GameObject* root = w.CreateObject("Ad panel");
    w.MarkPersistent(root);
    auto* canvas = root->AddComponent<ui::Canvas>();
    canvas->sortingOrder = 32000;  // over every game canvas, popups included
    auto* back = root->AddComponent<ui::Image>();
    back->color = {0.04f, 0.04f, 0.06f, 1};
    GameObject* label = w.CreateObject("Ad panel text");
    label->transform().SetParent(&root->transform(), false);
    auto* text = label->AddComponent<ui::Text>();
    Stretch(*label);
    text->fontSize = 28;
    text->alignment = ui::TextAnchor::MiddleCenter;
    text->color = {1, 1, 1, 1};
    text->raycastTarget = false;
    auto* panel = root->AddComponent<AdPanel>();
    panel->_closed = std::move(closed);
    panel->_remaining = seconds;
    panel->_timed = seconds > 0;
    // Quoted parts are literal text around the minutes and seconds; the colon is escaped.
    panel->_format = "'" + title + "  closes in 'm\\:ss'  (Esc skips)'";
    panel->_text = text;
    text->text = title;
    return panel;
}

void AdPanel::OnFrame() {
    if (_finished) return;
    if (input::Keyboard()[input::Key::Escape].pressedThisFrame) {
        Finish(false);
        return;
    }
    if (!_timed) return;
    _remaining -= Time::UnscaledDeltaTime();
    if (_remaining <= 0) {
        Finish(true);
        return;
    }
    if (ui::Text* t = _text.Get()) {
        // Rounded up, so 4.2 seconds left reads as 5 and zero is not shown before closing.
        auto left = std::chrono::seconds(static_cast<int64_t>(std::ceil(_remaining)));
        ui::TextFormat::TimeSpan(left, _format, t->text);
    }
}

void AdPanel::Finish(bool completed) {
    if (_finished) return;
    _finished = true;
    // Taken out before Destroy because OnDestroy clears _closed. It runs last, when a Close() from
    // inside it already does nothing.
    auto done = std::move(_closed);
    _closed = nullptr;
    Destroy(&gameObject());
    if (done) done(completed);
}

// Torn down with the world: nobody is left to hear that the ad closed.
void AdPanel::OnDestroy() { _closed = nullptr; }

}  // namespace eng::sdk
