#pragma once
// An OpenGL 3.3 core context with no window, through EGL on Mesa: first the surfaceless
// platform, then the default display with a tiny pbuffer; software rendering as a last resort.
#include <memory>
#include <string>

namespace eng::render {

class OffscreenContext {
public:
    ~OffscreenContext();
    // Null (and `why` filled) when no context can be made at all.
    static std::unique_ptr<OffscreenContext> Create(std::string& why);
    bool MakeCurrent();

private:
    OffscreenContext() = default;
    void* _display = nullptr;
    void* _context = nullptr;
    void* _surface = nullptr;
};

}  // namespace eng::render
