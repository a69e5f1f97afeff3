#pragma once

#include <memory>
#include <string>

#include "platform/core/Math.h"
#include "platform/input/InputState.h"

namespace wf {

struct WindowOptions {
    /// Window points; the drawable may have more pixels on high-density screens.
    int width = 1280;
    int height = 720;
    bool resizable = true;
    bool fullscreen = false;
    std::string title = "Wreckfield";
    /// Never shown: for tests and screenshots.
    bool hidden = false;
    /// Multisampling asked for, samples per pixel (0: none). A driver that cannot give it, or
    /// rasterises in software, gets a picture without; Samples() says what was granted.
    int samples = 4;
    /// Multisampling even on a software rasteriser, where it halves the frame rate: for tests
    /// and measurements of the multisampled picture.
    bool samplesInSoftware = false;
};

/// The game's one window with its OpenGL 3.3 context, made current on the calling thread.
/// Without a display it runs on SDL's offscreen driver, which still draws through EGL. While it
/// is open the screen stays awake: no screen saver, blanking or lock.
class Window {
  public:
    /// Null on failure, with the reason in *error (when given) and in the log.
    static std::unique_ptr<Window> Open(const WindowOptions& options, std::string* error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Starts a new input frame and drains pending events into it; F11 and Alt+Enter toggle
    /// fullscreen here. Returns false once the window has been closed.
    bool Poll(InputState& input);
    void ToggleFullscreen();
    /// Drawable size in pixels.
    Vec2 Size() const;
    /// Shows what the renderer drew.
    void Present();
    bool HasTouch() const;
    /// Holds the cursor in the window, hidden, while locked; the mouse still reports its
    /// movement (InputState::pointerMotion) but the pointer stays put. Released, it moves and
    /// shows again (as far as SetCursorVisible allows).
    void SetCursorLocked(bool locked);
    bool CursorLocked() const;
    /// Shows or hides the cursor while it is not locked.
    void SetCursorVisible(bool visible);
    bool CursorVisible() const;
    /// Dots per inch of the display the window is on; 0 when the display does not say.
    float Dpi() const;
    /// Since Open.
    double Seconds() const;
    /// Samples per pixel the picture may be drawn with: what was asked for when the driver
    /// granted it, else 0.
    int Samples() const;
    /// Name of the SDL video driver in use, such as "x11" or "offscreen".
    const std::string& VideoDriver() const;

  private:
    struct Impl;
    explicit Window(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace wf
