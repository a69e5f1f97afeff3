/*
 * Opens an SDL window with an OpenGL 3.3 core context, trying video drivers in turn until one
 * gives both, and then serves input, presentation, cursor and timing from it. Open does the
 * fallible work on an Impl and wraps it in a Window only once a context exists, so the other
 * methods can rely on the window being there. Each frame the caller polls for input, draws, and
 * presents. Fullscreen and cursor state are remembered beside SDL's and change only through the
 * methods here.
 */
#include "platform/render/Window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <vector>

#include "platform/core/Log.h"
#include "platform/input/sdl/SdlInput.h"
#include "platform/render/GlDriver.h"

namespace wf {

namespace {

constexpr Uint32 kSubsystems = SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR;

// A variable set to an empty string counts as unset.
bool HasEnv(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

// An explicit SDL_VIDEODRIVER is obeyed as it is; otherwise the desktop is tried first when
// there is one, then the offscreen driver, which needs no display. Empty means SDL's choice.
std::vector<std::string> CandidateDrivers() {
    if (HasEnv("SDL_VIDEODRIVER")) return {""};
    if (HasEnv("DISPLAY") || HasEnv("WAYLAND_DISPLAY")) return {"", "offscreen"};
    return {"offscreen"};
}

Uint32 WindowFlags(const WindowOptions& options) {
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    return flags;
}

// The picture is drawn, multisampled or not, into the renderer's own target and copied to the
// back buffer, so the back buffer itself never needs samples.
void RequestCoreContext() {
    // SDL reads these when it creates the window and context, so they must be set before either.
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
}

// What the driver can multisample, and not on a software rasteriser: there 4x doubles the cost
// of every pass it touches and halves a match's frame rate. A driver without it still gets a
// window, just with jagged edges.
int GrantedSamples(const WindowOptions& options) {
    if (options.samples <= 1 || (GlDriver::Software() && !options.samplesInSoftware)) return 0;
    // Stays 0 if the query fails, which then grants no samples.
    GLint most = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &most);
    // A request over the limit gets none rather than the limit: 8 asked where 4 is the most gives
    // 0.
    return options.samples <= most ? options.samples : 0;
}

}  // namespace

// Owns everything SDL hands out for the window. A failed driver try leaves window and context null
// and sdlStarted false, so the same Impl can go on to the next driver.
struct Window::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    std::string driver;
    Uint64 startCounter = 0;
    bool fullscreen = false;
    bool sdlStarted = false;
    bool cursorLocked = false;
    bool cursorVisible = true;
    int samples = 0;
    std::unique_ptr<SdlInput> input;

    // Torn down in reverse of how it was built: input while SDL still runs, the context before its
    // window, and the subsystems last.
    ~Impl() {
        input.reset();
        if (context != nullptr) SDL_GL_DeleteContext(context);
        if (window != nullptr) SDL_DestroyWindow(window);
        if (sdlStarted) SDL_QuitSubSystem(kSubsystems);
    }

    // Leaves SDL's subsystems running on success only, so a failed try leaves nothing to undo.
    bool TryDriver(const std::string& name, const WindowOptions& options, std::string& reason) {
        // The hint names the driver for this one start and is reset straight after, so it does not
        // carry over to the next candidate. An empty name sets no hint and leaves the choice to
        // SDL.
        if (!name.empty()) SDL_SetHint(SDL_HINT_VIDEODRIVER, name.c_str());
        const bool started = SDL_InitSubSystem(kSubsystems) == 0;
        if (!name.empty()) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
        if (!started) {
            reason = SDL_GetError();
            return false;
        }
        if (!CreateContext(options, reason)) {
            // Balances the successful start above, since SDL counts subsystem starts and the next
            // driver can only be chosen once video has shut down.
            SDL_QuitSubSystem(kSubsystems);
            return false;
        }
        // Queries GL, so it has to come after CreateContext, which leaves the new context current.
        samples = GrantedSamples(options);
        driver = SDL_GetCurrentVideoDriver();
        sdlStarted = true;
        return true;
    }

    bool CreateContext(const WindowOptions& options, std::string& reason) {
        RequestCoreContext();
        window =
            SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             options.width, options.height, WindowFlags(options));
        if (window != nullptr) context = SDL_GL_CreateContext(window);
        if (context != nullptr) return true;
        // Read before the window is destroyed, as later SDL calls may replace the message.
        reason = SDL_GetError();
        if (window != nullptr) SDL_DestroyWindow(window);
        window = nullptr;
        return false;
    }

    // Drawable pixels per window point, per axis: a window 800 points wide with a 1600 pixel
    // drawable gives 2. A window reporting no size gives 1, which avoids dividing by zero.
    Vec2 PointScale() const {
        int pointsW = 0, pointsH = 0, pixelsW = 0, pixelsH = 0;
        SDL_GetWindowSize(window, &pointsW, &pointsH);
        SDL_GL_GetDrawableSize(window, &pixelsW, &pixelsH);
        if (pointsW <= 0 || pointsH <= 0) return {1.0f, 1.0f};
        return {static_cast<float>(pixelsW) / pointsW, static_cast<float>(pixelsH) / pointsH};
    }
};

Window::Window(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

Window::~Window() = default;

// Returns null on failure, with the message logged and also stored in error when the caller passed
// one.
std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string* error) {
    if (options.width <= 0 || options.height <= 0) {
        const std::string message = "Window: size must be positive, got " +
                                    std::to_string(options.width) + "x" +
                                    std::to_string(options.height);
        Log::Line(message);
        if (error != nullptr) *error = message;
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    std::string reasons;
    for (const std::string& name : CandidateDrivers()) {
        std::string reason;
        if (impl->TryDriver(name, options, reason)) break;
        // Gathers one entry per failed driver, such as "default driver: ...; offscreen: ...", so
        // the final message explains each try.
        reasons += (reasons.empty() ? "" : "; ") +
                   (name.empty() ? std::string("default driver") : name) + ": " + reason;
    }
    if (impl->context == nullptr) {
        const std::string message =
            "Window: no display with OpenGL 3.3 could be opened (" + reasons + ")";
        Log::Line(message);
        if (error != nullptr) *error = message;
        return nullptr;
    }
    // -1 asks for adaptive sync, which swaps at once when a frame is late; where that is refused,
    // plain vertical sync is tried.
    if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    // A match is watched more than it is typed at: the screen must not blank or lock mid-race,
    // even where the environment lets SDL leave the screen saver on.
    SDL_DisableScreenSaver();
    impl->fullscreen = options.fullscreen;
    impl->startCounter = SDL_GetPerformanceCounter();
    // Made only now because the controller, sensor and video subsystems have to be running first.
    impl->input = std::make_unique<SdlInput>();
    Log::Line("Window: video driver " + impl->driver + ", " +
              reinterpret_cast<const char*>(glGetString(GL_RENDERER)) + ", " +
              (impl->samples > 0 ? std::to_string(impl->samples) + "x multisampling"
                                 : std::string("no multisampling")));
    return std::unique_ptr<Window>(new Window(std::move(impl)));
}

// Returns false once quitting has been asked for, either by closing the window or by quitRequested
// being set in the input state.
bool Window::Poll(InputState& input) {
    input.BeginFrame();
    const WindowRequests requests = impl_->input->Drain(input, impl_->PointScale(), Size());
    // Done after the drain, so this frame's events were scaled by the size before the switch and
    // the new size shows from the next call to Size.
    if (requests.toggleFullscreen) ToggleFullscreen();
    if (requests.close) input.quitRequested = true;
    return !input.quitRequested;
}

void Window::ToggleFullscreen() {
    const bool wanted = !impl_->fullscreen;
    // The remembered state changes only when SDL accepts the switch, so after a refusal the next
    // toggle asks for the same mode again.
    if (SDL_SetWindowFullscreen(impl_->window, wanted ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Line(std::string("Window: could not change fullscreen: ") + SDL_GetError());
        return;
    }
    impl_->fullscreen = wanted;
}

// In drawable pixels, not window points; on a high-density display the two differ by PointScale.
Vec2 Window::Size() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(impl_->window, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

void Window::Present() {
    SDL_GL_SwapWindow(impl_->window);
}

bool Window::HasTouch() const {
    return SDL_GetNumTouchDevices() > 0;
}

void Window::SetCursorLocked(bool locked) {
    // Skips SDL when nothing changes, so it can be called every frame. After a failure the old
    // state is kept, and the next call tries again.
    if (locked == impl_->cursorLocked) return;
    if (SDL_SetRelativeMouseMode(locked ? SDL_TRUE : SDL_FALSE) != 0) {
        Log::Line(std::string("Window: could not ") + (locked ? "lock" : "release") +
                  " the cursor: " + SDL_GetError());
        return;
    }
    impl_->cursorLocked = locked;
}

bool Window::CursorLocked() const {
    return impl_->cursorLocked;
}

void Window::SetCursorVisible(bool visible) {
    if (visible == impl_->cursorVisible) return;
    SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
    impl_->cursorVisible = visible;
}

bool Window::CursorVisible() const {
    return impl_->cursorVisible;
}

// The display is looked up on each call, so the answer follows the window to another monitor. 0
// means the density is unknown, and callers must not divide by it.
float Window::Dpi() const {
    float diagonal = 0.0f;
    const int display = SDL_GetWindowDisplayIndex(impl_->window);
    if (display < 0 || SDL_GetDisplayDPI(display, &diagonal, nullptr, nullptr) != 0) return 0.0f;
    return diagonal;
}

// Time since Open finished its setup. The ticks are subtracted as integers before the conversion
// to double, which keeps precision when the counter is large: 3,000,000 ticks at 1,000,000 a
// second give 3.0.
double Window::Seconds() const {
    const Uint64 elapsed = SDL_GetPerformanceCounter() - impl_->startCounter;
    return static_cast<double>(elapsed) / static_cast<double>(SDL_GetPerformanceFrequency());
}

// Samples granted when the window opened, not those asked for; 0 means no multisampling.
int Window::Samples() const {
    return impl_->samples;
}

const std::string& Window::VideoDriver() const {
    return impl_->driver;
}

}  // namespace wf
