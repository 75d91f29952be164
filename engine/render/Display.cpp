/*
 * Owns the window, the GL context and the shared display state, and links SDL events to the input
 * and focus handlers. create() first sets up a headless display, then upgrades it to a window with
 * a GL device if asked; destroy() takes these down in reverse. pumpEvents() updates the size,
 * pause and quit state before passing events on. Sizes are kept twice, in window coordinates and
 * in drawable pixels, and refreshSizes() keeps the two in step.
 */
#include "engine/render/Display.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/GlDevice.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {

// The single state behind all the static methods. width and height are in window coordinates,
// drawableW and drawableH in pixels. The defaults describe a closed, headless display, so the size
// getters give usable values before create().
struct DisplayState {
    bool open = false;
    bool headless = true;
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    GlDevice* gl = nullptr;  // owned as the current device
    int width = 1280, height = 720;
    int drawableW = 1280, drawableH = 720;
    bool paused = false;
    bool pauseInBackground = true;
    bool quit = false;
    bool fullscreen = false;
    int swapInterval = 0;
    bool es = false;
    std::function<void(const SDL_Event&)> eventHandler = [](const SDL_Event& e) { Input::handleEvent(e); };
    std::function<void(bool)> focusHandler;
};

// Never freed, so nothing touches GL during static destruction.
DisplayState& st() {
    static DisplayState* s = new DisplayState;
    return *s;
}

// Without a window the drawable size equals the screen size. The same fallback covers a window
// that reports an empty drawable, so later code does not get a zero size.
void refreshSizes() {
    DisplayState& s = st();
    if (!s.window) {
        s.drawableW = s.width;
        s.drawableH = s.height;
        return;
    }
    SDL_GetWindowSize(s.window, &s.width, &s.height);
    SDL_GL_GetDrawableSize(s.window, &s.drawableW, &s.drawableH);
    if (s.drawableW <= 0 || s.drawableH <= 0) {
        s.drawableW = s.width;
        s.drawableH = s.height;
    }
}

bool startVideo() {
    if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
    // Copied now because the second attempt below overwrites SDL's error text.
    const std::string first = SDL_GetError();
    // A driver chosen through the environment is respected: its failure is reported rather than
    // hidden by the offscreen fallback.
    if (std::getenv("SDL_VIDEODRIVER")) {
        Log::error(std::string("video cannot start: ") + first);
        return false;
    }
    // No display server: draw offscreen through EGL.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
        Log::info("no display server (" + first + "); drawing offscreen");
        return true;
    }
    Log::error("video cannot start: " + first + "; offscreen: " + SDL_GetError());
    return false;
}

// Makes the window and context together, as the GL attributes must be set before the window is
// created. Each attempt therefore needs a new window, and a failed one leaves none behind.
bool makeContext(DisplayState& s, const DisplayOptions& o, bool es) {
    // Drops what an earlier attempt with the other profile may have set.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // No depth buffer is requested, as drawing order comes from sorting.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= o.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // Sizes below 1 are raised to 1, the same limit create() applies to the stored size.
    s.window = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                std::max(o.width, 1), std::max(o.height, 1), flags);
    if (!s.window) return false;
    s.context = SDL_GL_CreateContext(s.window);
    if (!s.context) {
        SDL_DestroyWindow(s.window);
        s.window = nullptr;
        return false;
    }
    return true;
}

}  // namespace

bool Display::create(const DisplayOptions& o) {
    if (st().open) destroy();
    DisplayState& s = st();
    s.width = std::max(o.width, 1);
    s.height = std::max(o.height, 1);
    s.paused = false;
    s.pauseInBackground = o.pauseInBackground;
    s.quit = false;
    // Stays false until the window really exists, and is then taken from the options.
    s.fullscreen = false;
    Renderer::installHooks();
    s.open = true;
    s.headless = true;
    // With no window yet, this copies the requested size to the drawable size, which is all a
    // headless display needs.
    refreshSizes();
    Input::setScreenSize(s.width, s.height);
    if (o.headless) return true;

    // From here on a failure returns false but leaves the display open and headless, with the
    // sizes set above.
    if (!startVideo()) return false;
    bool es = o.preferEs;
    if (!makeContext(s, o, es)) {
        const std::string firstError = SDL_GetError();
        // Tries the other API once. With preferEs off the order is 3.3 core, then ES 3.0.
        es = !es;
        if (!makeContext(s, o, es)) {
            // es has been flipped by now and names the second attempt, so the first error gets the
            // opposite label.
            Log::error("no GL context: " + std::string(es ? "OpenGL 3.3 core: " : "OpenGL ES 3.0: ") + firstError +
                       "; " + (es ? "OpenGL ES 3.0: " : "OpenGL 3.3 core: ") + SDL_GetError());
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            return false;
        }
    }
    SDL_GL_MakeCurrent(s.window, s.context);
    // The swap interval applies to the current context, so this must follow SDL_GL_MakeCurrent.
    // SDL returns 0 on success, and each refusal moves on to the next choice: -1, then 1, then 0.
    if (!o.vsync) {
        SDL_GL_SetSwapInterval(0);
        s.swapInterval = 0;
    } else if (SDL_GL_SetSwapInterval(-1) == 0) s.swapInterval = -1;
    else if (SDL_GL_SetSwapInterval(1) == 0) s.swapInterval = 1;
    else s.swapInterval = 0;

    auto device = std::make_unique<GlDevice>(es);
    if (!device->ok()) {
        // The device goes before the context, since its GL objects can only be freed while the
        // context exists.
        device.reset();
        SDL_GL_DeleteContext(s.context);
        SDL_DestroyWindow(s.window);
        s.context = nullptr;
        s.window = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    Log::info("display: " + device->description() + " (" + SDL_GetCurrentVideoDriver() + ")");
    // Keeps a plain pointer for present(); ownership passes to RenderDevice on the next line, so
    // it must be taken before the move.
    s.gl = device.get();
    RenderDevice::setCurrent(std::move(device));
    s.headless = false;
    s.es = es;
    s.fullscreen = o.fullscreen;
    IMG_Init(IMG_INIT_PNG);
    // The window system may have granted another size than requested, so the real one is read back
    // before input and the device use it.
    refreshSizes();
    Input::setScreenSize(s.width, s.height);
    // The driver's first draws and first swap cost a hundred milliseconds on software renderers;
    // pay them now, while the window is still empty, instead of in the first frame.
    s.gl->prepare(s.drawableW, s.drawableH);
    present();
    return true;
}

// Does nothing when already closed, so calling it twice is harmless.
void Display::destroy() {
    DisplayState& s = st();
    if (!s.open) return;
    // The device frees its GL objects while the context is still current.
    RenderDevice::setCurrent(nullptr);
    s.gl = nullptr;
    if (s.context) SDL_GL_DeleteContext(s.context);
    if (s.window) SDL_DestroyWindow(s.window);
    // Tested before the pointer is cleared below. A headless display has no window and so leaves
    // the video subsystem alone.
    if (s.window) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    s.context = nullptr;
    s.window = nullptr;
    s.open = false;
    s.headless = true;
}

bool Display::isOpen() { return st().open; }
bool Display::headless() { return st().headless; }

bool Display::pumpEvents() {
    DisplayState& s = st();
    // There are no events to read without a window, but requestQuit() still ends the main loop.
    if (!s.window) return !s.quit;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                s.quit = true;
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                    case SDL_WINDOWEVENT_RESIZED:
                        refreshSizes();
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                    case SDL_WINDOWEVENT_MINIMIZED:
                        // Minimising can also bring a focus loss. Once the first event has set
                        // paused, the second no longer calls the handler.
                        if (!s.paused && s.focusHandler) s.focusHandler(false);
                        s.paused = s.pauseInBackground;
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                    case SDL_WINDOWEVENT_RESTORED:
                        // The matching guard: a regained focus is reported only if the display was
                        // paused.
                        if (s.paused && s.focusHandler) s.focusHandler(true);
                        s.paused = false;
                        break;
                    default:
                        break;
                }
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                if (!s.paused && s.focusHandler) s.focusHandler(false);
                s.paused = s.pauseInBackground;
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                if (s.paused && s.focusHandler) s.focusHandler(true);
                s.paused = false;
                break;
            case SDL_KEYDOWN:
                // Key repeats are ignored, so holding F11 toggles once instead of flickering.
                if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat) toggleFullscreen();
                break;
            default:
                break;
        }
        // Runs after the switch, so the handler sees the new size and pause state. Events handled
        // above are passed on as well.
        if (s.eventHandler) s.eventHandler(e);
    }
    return !s.quit;
}

void Display::setEventHandler(std::function<void(const SDL_Event&)> handler) { st().eventHandler = std::move(handler); }
void Display::setFocusHandler(std::function<void(bool)> handler) { st().focusHandler = std::move(handler); }
bool Display::paused() { return st().paused; }
bool Display::quitRequested() { return st().quit; }
void Display::requestQuit() { st().quit = true; }

void Display::present() {
    DisplayState& s = st();
    if (!s.window || !s.gl) return;
    // Copies the drawn frame to the window's buffer; the swap then shows it, so the order matters.
    s.gl->present(s.drawableW, s.drawableH);
    SDL_GL_SwapWindow(s.window);
}

bool Display::captureTo(const std::string& path) {
    RenderDevice& d = device();
    const int w = d.frameWidth(), h = d.frameHeight();
    // The null device and an unused one both have no pixels to read, and end here with a logged
    // error.
    if (d.isNull() || w <= 0 || h <= 0) {
        Log::error("cannot save '" + path + "': nothing was drawn (headless or before the first frame)");
        return false;
    }
    std::vector<Pixel32> px = d.readPixels(0, 0, w, h);
    // RGBA32 means the bytes r, g, b, a in memory on either byte order, matching how Pixel32 is
    // written below.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        Log::error("cannot save '" + path + "': " + SDL_GetError());
        return false;
    }
    auto* dst = static_cast<std::uint8_t*>(surface->pixels);
    for (int row = 0; row < h; ++row) {
        auto* line = reinterpret_cast<Pixel32*>(dst + static_cast<size_t>(h - 1 - row) * surface->pitch);
        for (int x = 0; x < w; ++x) {
            line[x] = px[static_cast<size_t>(row) * w + x];
            // Blending can leave partial alpha in the frame, which would make the saved picture
            // see-through.
            line[x].a = 255;
        }
    }
    const bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
    if (!ok) Log::error("cannot save '" + path + "': " + SDL_GetError());
    SDL_FreeSurface(surface);
    return ok;
}

int Display::width() { return st().width; }
int Display::height() { return st().height; }
int Display::drawableWidth() { return st().drawableW; }
int Display::drawableHeight() { return st().drawableH; }

float Display::pixelScale() {
    const DisplayState& s = st();
    // A 1280 wide window with 2560 drawable pixels gives 2.
    return s.width > 0 ? static_cast<float>(s.drawableW) / static_cast<float>(s.width) : 1.0f;
}

void Display::resize(int width, int height) {
    DisplayState& s = st();
    s.width = std::max(width, 1);
    s.height = std::max(height, 1);
    if (s.window) SDL_SetWindowSize(s.window, s.width, s.height);
    // Reads the size back from the window, which may differ from the request; without a window it
    // only updates the drawable size.
    refreshSizes();
    Input::setScreenSize(s.width, s.height);
}

bool Display::fullscreen() { return st().fullscreen; }

void Display::setFullscreen(bool on) {
    DisplayState& s = st();
    if (!s.window) return;
    // The flag changes only when SDL accepts the switch, so a refusal leaves fullscreen() correct
    // and the next toggle tries the same change again.
    if (SDL_SetWindowFullscreen(s.window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) s.fullscreen = on;
    else Log::warning(std::string("fullscreen change refused: ") + SDL_GetError());
    refreshSizes();
    Input::setScreenSize(s.width, s.height);
}

void Display::toggleFullscreen() { setFullscreen(!st().fullscreen); }
int Display::swapInterval() { return st().swapInterval; }
// destroy() does not reset es, so the headless test keeps an earlier window's value from showing
// through.
bool Display::usesEs() { return st().es && !st().headless; }
SDL_Window* Display::window() { return st().window; }
RenderDevice& Display::device() { return RenderDevice::current(); }

}  // namespace engine
