#pragma once
// The size of the screen target in pixels: the window's, the off-screen capture's, or 1280 x 720
// headless. The window updates it on resize.
namespace eng {

class Screen {
public:
    static int Width();
    static int Height();
    static void SetSize(int width, int height);
};

}  // namespace eng
