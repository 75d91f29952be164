#pragma once
// The display: the window, its GL context and the current render device, window events, showing
// a frame and saving it as PNG. A headless display has no window and no GL: the null device is
// current and every component still runs (nothing is drawn).
//
// Use from the main loop:
//   Display::create({.headless = opts.headless, .width = 1280, .height = 720});
//   while (Display::pumpEvents() && ...) FrameLoop::runFrame(dt);  // draws and presents
//   Display::captureTo("out.png");
//   Display::destroy();
// create() installs FrameLoop::hooks().draw (the scene, debug lines, canvases) and
// hooks().afterInterfacePass (the immediate interface, then present()).
#include <functional>
#include <string>

union SDL_Event;
struct SDL_Window;

namespace engine {

class RenderDevice;

struct DisplayOptions {
    bool headless = false;   ///< no window, no GL (the null device)
    int width = 1280;        ///< window size in window coordinates (also the headless screen size)
    int height = 720;
    bool fullscreen = false; ///< desktop-sized fullscreen window; F11 toggles it at run time
    bool hidden = false;     ///< window not shown (offscreen drawing for captures and tests)
    bool vsync = true;       ///< adaptive vsync where offered, else plain vsync, else none
    bool preferEs = false;   ///< ask for OpenGL ES 3.0 first, OpenGL 3.3 core second (phones)
    /// paused() turns true while the window is in the background (focus lost, minimised, the app
    /// sent away). Off for runs that end by themselves (a script, a frame count): another window
    /// taking the focus must not hold them up.
    bool pauseInBackground = true;
    std::string title = "Vantor";
};

class Display {
public:
    /// Opens the display (closing one already open). Windowed: when no video driver starts,
    /// the "offscreen" driver (EGL) is tried; OpenGL 3.3 core first, then OpenGL ES 3.0 (or the
    /// other way round with preferEs).
    /// Returns false (logged) when no window or context can be made; the null device is then current.
    static bool create(const DisplayOptions& options);
    /// Closes the window and the context; the null device becomes current.
    static void destroy();
    static bool isOpen();
    /// True when open without a window (or not open at all).
    static bool headless();

    /// Handles pending window events: quit, resize, focus (pause), F11; each event then goes to the
    /// event handler. Returns false once quitting was asked for.
    static bool pumpEvents();
    /// Receives every SDL event pumped (default: Input::handleEvent). Empty: events are dropped.
    static void setEventHandler(std::function<void(const SDL_Event&)> handler);
    /// Told when the window loses (false) or regains (true) focus, or the app goes to the background.
    static void setFocusHandler(std::function<void(bool focused)> handler);
    /// True while the window has lost focus or is minimised; the main loop may stop ticking.
    static bool paused();
    static bool quitRequested();
    static void requestQuit();

    /// Shows the drawn frame (copy to the window, swap). Nothing when headless.
    static void present();
    /// Saves the last drawn frame as PNG (top row first, opaque). False (logged) when headless or
    /// nothing was drawn or the file cannot be written.
    static bool captureTo(const std::string& path);

    /// Window size in window coordinates (pointer positions and interface layouts use these).
    static int width();
    static int height();
    /// Drawable size in pixels (larger than the window size on HiDPI screens).
    static int drawableWidth();
    static int drawableHeight();
    /// Drawable pixels per window coordinate (1 without HiDPI).
    static float pixelScale();
    /// Changes the window size (headless: the screen size layouts and cameras use).
    static void resize(int width, int height);

    static bool fullscreen();
    static void setFullscreen(bool on);
    static void toggleFullscreen();
    /// The swap interval in use: -1 adaptive, 1 vsync, 0 none.
    static int swapInterval();
    /// True when the context is OpenGL ES.
    static bool usesEs();

    static SDL_Window* window();
    static RenderDevice& device();
};

}  // namespace engine
