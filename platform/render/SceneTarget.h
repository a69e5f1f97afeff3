#pragma once

#include <cstdint>
#include <string>

namespace wf {

/// The off-screen colour and depth buffers each frame is drawn into, then copied to the
/// window. Keeping the picture here lets a screenshot be taken after the window has swapped.
/// Multisampled where the driver allows it, resolved into a plain picture when copied out.
class SceneTarget {
  public:
    SceneTarget() = default;
    ~SceneTarget();
    SceneTarget(const SceneTarget&) = delete;
    SceneTarget& operator=(const SceneTarget&) = delete;

    /// Samples per pixel to ask for from the next Resize on (0 or 1: none); the driver's most
    /// caps it, and a refused multisampled target falls back to a plain one without a word.
    void SetSamples(int samples);
    /// Samples per pixel of the target in use; 0 when it is not multisampled.
    int Samples() const { return samples_; }
    /// (Re)allocates when the size changes; false if the driver refuses the buffers.
    bool Resize(int width, int height);
    void Bind() const;
    /// Resolves the samples and copies the picture to the window's own framebuffer.
    void CopyToWindow() const;
    /// Writes the picture as a PNG, top row first; logs and returns false on failure.
    bool SavePng(const std::string& path) const;

  private:
    void Release();
    bool Allocate(int samples);
    /// The single-sampled picture: the resolved one, or the target itself without samples.
    std::uint32_t Picture() const { return resolved_ != 0 ? resolved_ : framebuffer_; }

    std::uint32_t framebuffer_ = 0;
    std::uint32_t colour_ = 0;
    std::uint32_t depth_ = 0;
    std::uint32_t resolved_ = 0;
    std::uint32_t resolvedColour_ = 0;
    int wantedSamples_ = 0;
    int samples_ = 0;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace wf
