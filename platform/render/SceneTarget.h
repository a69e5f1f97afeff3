#pragma once

#include <cstdint>
#include <string>

namespace wf {

/// The off-screen colour and depth buffers each frame is drawn into, then copied to the
/// window. Keeping the picture here lets a screenshot be taken after the window has swapped.
class SceneTarget {
  public:
    SceneTarget() = default;
    ~SceneTarget();
    SceneTarget(const SceneTarget&) = delete;
    SceneTarget& operator=(const SceneTarget&) = delete;

    /// (Re)allocates when the size changes; false if the driver refuses the buffers.
    bool Resize(int width, int height);
    void Bind() const;
    /// Copies the picture to the window's own framebuffer.
    void CopyToWindow() const;
    /// Writes the picture as a PNG, top row first; logs and returns false on failure.
    bool SavePng(const std::string& path) const;

  private:
    void Release();

    std::uint32_t framebuffer_ = 0;
    std::uint32_t colour_ = 0;
    std::uint32_t depth_ = 0;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace wf
