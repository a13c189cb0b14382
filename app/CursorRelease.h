#pragma once
// Whether the window holds the mouse: as the game asks, while the window has focus, except that
// Escape always gives the mouse back, whatever the game keeps asking for, until the player clicks
// in the window or the game asks for the lock afresh (F1 hiding the UI again).
class CursorRelease {
public:
    // Called once a frame with the game's request; true when the mouse should be held.
    bool Hold(bool asked, bool focused) {
        if (asked && !_asked) _givenBack = false;
        _asked = asked;
        return asked && focused && !_givenBack;
    }
    void Escape() { _givenBack = true; }
    void Click() { _givenBack = false; }

private:
    bool _asked = false;      // the game's request of the last frame
    bool _givenBack = false;  // Escape overrides the request
};
