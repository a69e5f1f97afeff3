#pragma once

#include <memory>
#include <string>

#include "platform/render/RenderTypes.h"
#include "platform/render/Window.h"

namespace wf {

struct RendererOptions {
    /// TrueType font for interface text; empty means DejaVu Sans from the system fonts.
    std::string fontPath;
};

/// Draws RenderFrames into a Window's GL context. Create it after the window, destroy it
/// before, and call it from the thread that opened the window.
class Renderer {
  public:
    explicit Renderer(Window& window, const RendererOptions& options = {});
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// False when GL could not be set up; Draw then does nothing and Error() says why.
    bool Ready() const;
    const std::string& Error() const;
    /// False when the font could not be read, so text is not drawn (logged once).
    bool HasFont() const;

    /// Draws one frame into the window's back buffer; Window::Present shows it.
    void Draw(const RenderFrame& frame);
    /// Writes the last drawn frame as a PNG, top row first; logs and returns false on failure.
    bool SaveScreenshot(const std::string& pngPath) const;
    RenderStats LastStats() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace wf
