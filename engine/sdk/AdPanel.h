#pragma once
// What the local ad stand-in shows for an ad on desktop: a full-screen panel on top of every
// canvas that closes by itself after its duration (the ad was watched) or earlier on Escape
// (skipped). It counts in real time, so a paused game does not hold it open. Headless it is
// made and counts down all the same; it is just not drawn.
#include <functional>
#include <string>

#include "engine/core/Component.h"

namespace eng::ui {
class Text;
}

namespace eng::sdk {

class AdPanel : public Component {
    ENG_COMPONENT(AdPanel, Component)
public:
    // A new persistent panel object; `closed(completed)` runs once when it goes. Seconds <= 0: only Escape closes it.
    static AdPanel* Open(const std::string& title, float seconds, std::function<void(bool completed)> closed);

    float Remaining() const { return _remaining; }
    // Closes now, as a skip (completed = false).
    void Close() { Finish(false); }

protected:
    void OnFrame() override;
    void OnDestroy() override;

private:
    void Finish(bool completed);
    std::function<void(bool)> _closed;
    float _remaining = 0;
    bool _timed = true;
    bool _finished = false;
    std::string _format;  // the countdown line, as a time-span format
    Ref<ui::Text> _text;
};

}  // namespace eng::sdk
