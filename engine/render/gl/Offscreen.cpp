/*
 * Builds the context in layers: one routine carries a single display from initialisation to a
 * current context, a second runs it over the candidate displays, and the factory decides whether
 * to repeat the round in software. Handles travel up in a plain struct and reach the owning object
 * only after success. Failure reasons travel up beside them and are joined into one message. A
 * created context is already current on the calling thread.
 */
#include "engine/render/gl/Offscreen.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstdlib>

#include "engine/render/gl/Gl.h"

namespace eng::render {

namespace {
std::string ErrorName(EGLint e) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "EGL error 0x%04X", static_cast<unsigned>(e));
    return buf;
}

struct Attempt {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;
    EGLSurface surface = EGL_NO_SURFACE;
};

// On failure `why` is set, `out` is untouched and whatever was created here is released; on
// success the context stays current.
bool TryDisplay(EGLDisplay d, bool pbuffer, Attempt& out, std::string& why) {
    if (d == EGL_NO_DISPLAY) {
        why = "no EGL display";
        return false;
    }
    EGLint major = 0, minor = 0;
    if (!eglInitialize(d, &major, &minor)) {
        why = "eglInitialize failed (" + ErrorName(eglGetError()) + ")";
        return false;
    }
    // EGL binds OpenGL ES by default, so this must come before eglCreateContext.
    if (!eglBindAPI(EGL_OPENGL_API)) {
        why = "the EGL display has no desktop OpenGL";
        eglTerminate(d);
        return false;
    }
    // EGL_SURFACE_TYPE defaults to window support when left out; a mask of 0 accepts configs that
    // have no surface type at all.
    const EGLint cfgAttribs[] = {EGL_SURFACE_TYPE, pbuffer ? EGL_PBUFFER_BIT : 0, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT,
                                 EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_DEPTH_SIZE, 24, EGL_NONE};
    EGLConfig cfg = nullptr;
    EGLint n = 0;
    // Without a pbuffer, a missing config is not fatal: the context is then requested with a null
    // config.
    if (!eglChooseConfig(d, cfgAttribs, &cfg, 1, &n) || n < 1) cfg = nullptr;
    if (!cfg && pbuffer) {
        why = "no pbuffer config with OpenGL";
        eglTerminate(d);
        return false;
    }
    const EGLint ctxAttribs[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3,
                                 EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
    EGLContext ctx = eglCreateContext(d, cfg ? cfg : static_cast<EGLConfig>(nullptr), EGL_NO_CONTEXT, ctxAttribs);
    if (ctx == EGL_NO_CONTEXT) {
        why = "no OpenGL 3.3 core context (" + ErrorName(eglGetError()) + ")";
        eglTerminate(d);
        return false;
    }
    EGLSurface surf = EGL_NO_SURFACE;
    if (pbuffer) {
        const EGLint pb[] = {EGL_WIDTH, 16, EGL_HEIGHT, 16, EGL_NONE};
        surf = eglCreatePbufferSurface(d, cfg, pb);
    }
    // In the surfaceless case both surfaces are EGL_NO_SURFACE, so drawing needs a framebuffer
    // object.
    if (!eglMakeCurrent(d, surf, surf, ctx)) {
        why = "eglMakeCurrent failed (" + ErrorName(eglGetError()) + ")";
        if (surf != EGL_NO_SURFACE) eglDestroySurface(d, surf);
        eglDestroyContext(d, ctx);
        eglTerminate(d);
        return false;
    }
    out = {d, ctx, surf};
    return true;
}

bool TryAll(Attempt& a, std::string& why) {
    std::string w1, w2;
    // Extension entry points are looked up at run time, and null sends the search straight to the
    // default display.
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (getPlatformDisplay) {
        EGLDisplay d = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (TryDisplay(d, false, a, w1)) return true;
    } else {
        w1 = "no eglGetPlatformDisplayEXT";
    }
    if (TryDisplay(eglGetDisplay(EGL_DEFAULT_DISPLAY), true, a, w2)) return true;
    why = "surfaceless: " + w1 + "; default display: " + w2;
    return false;
}
}  // namespace

std::unique_ptr<OffscreenContext> OffscreenContext::Create(std::string& why) {
    Attempt a;
    if (!TryAll(a, why)) {
        // A machine whose GPU driver refuses gets Mesa's software rasteriser.
        const char* sw = std::getenv("LIBGL_ALWAYS_SOFTWARE");
        // With the variable already set, a second round would only repeat the first.
        if (sw && *sw) return nullptr;
        // This changes the whole process, so later contexts also start in software.
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
        std::string why2;
        if (!TryAll(a, why2)) {
            why += "; in software: " + why2;
            return nullptr;
        }
    }
    std::unique_ptr<OffscreenContext> c(new OffscreenContext());
    c->_display = a.display;
    c->_context = a.context;
    c->_surface = a.surface;
    return c;
}

bool OffscreenContext::MakeCurrent() {
    auto s = static_cast<EGLSurface>(_surface);
    return eglMakeCurrent(static_cast<EGLDisplay>(_display), s, s, static_cast<EGLContext>(_context));
}

// The context is released first, because EGL defers destroying one that is still current. A
// surfaceless context has no surface to destroy.
OffscreenContext::~OffscreenContext() {
    auto d = static_cast<EGLDisplay>(_display);
    eglMakeCurrent(d, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (_surface) eglDestroySurface(d, static_cast<EGLSurface>(_surface));
    eglDestroyContext(d, static_cast<EGLContext>(_context));
    // The display stays initialised: Mesa shares it per process and a later context reuses it.
}

}  // namespace eng::render
