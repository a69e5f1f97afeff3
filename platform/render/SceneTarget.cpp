/*
 * Draws frames into renderbuffers of its own, then blits the finished colour to the window. Resize
 * has to succeed before Bind points drawing at the target. After drawing, CopyToWindow averages a
 * multisampled target into a second, plain framebuffer and copies that one to framebuffer 0.
 * SavePng reads the same plain picture, so with samples it writes what the last CopyToWindow
 * resolved. The GL calls, the destructor's included, need the context current.
 */
#include "platform/render/SceneTarget.h"

#include <epoxy/gl.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/core/Log.h"

namespace wf {

SceneTarget::~SceneTarget() {
    Release();
}

void SceneTarget::Release() {
    for (std::uint32_t* fb : {&framebuffer_, &resolved_}) {
        if (*fb != 0) glDeleteFramebuffers(1, fb);
    }
    for (std::uint32_t* rb : {&colour_, &depth_, &resolvedColour_}) {
        if (*rb != 0) glDeleteRenderbuffers(1, rb);
    }
    // Zeroed names make a second Release harmless, and a zero framebuffer_ keeps Resize from
    // taking its early return.
    framebuffer_ = colour_ = depth_ = resolved_ = resolvedColour_ = 0;
    width_ = height_ = samples_ = 0;
}

void SceneTarget::SetSamples(int samples) {
    // One sample or fewer becomes 0, the value for which Allocate makes no resolve buffer. Only
    // stored here; Resize reads it when it reallocates.
    wantedSamples_ = samples > 1 ? samples : 0;
}

namespace {

std::uint32_t Renderbuffer(GLenum format, int samples, int width, int height) {
    GLuint buffer = 0;
    glGenRenderbuffers(1, &buffer);
    glBindRenderbuffer(GL_RENDERBUFFER, buffer);
    // With 0 samples this allocates ordinary single-sampled storage, so one call serves both kinds
    // of target.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, width, height);
    return buffer;
}

// A framebuffer with these attachments, or 0 when the driver will not draw into it.
std::uint32_t Framebuffer(std::uint32_t colour, std::uint32_t depth) {
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    if (depth != 0)
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (complete) return framebuffer;
    glDeleteFramebuffers(1, &framebuffer);
    return 0;
}

}  // namespace

bool SceneTarget::Allocate(int samples) {
    colour_ = Renderbuffer(GL_RGBA8, samples, width_, height_);
    depth_ = Renderbuffer(GL_DEPTH_COMPONENT24, samples, width_, height_);
    framebuffer_ = Framebuffer(colour_, depth_);
    // glReadPixels cannot read a multisampled framebuffer, so such a target gets a plain colour
    // buffer beside it. It needs no depth, since only colour is resolved.
    if (framebuffer_ != 0 && samples > 0) {
        resolvedColour_ = Renderbuffer(GL_RGBA8, 0, width_, height_);
        resolved_ = Framebuffer(resolvedColour_, 0);
    }
    // A false return can leave some buffers allocated; Resize frees them with Release.
    return framebuffer_ != 0 && (samples == 0 || resolved_ != 0);
}

bool SceneTarget::Resize(int width, int height) {
    if (width == width_ && height == height_ && framebuffer_ != 0) return true;
    GLint most = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &most);
    const int samples = std::min(wantedSamples_, static_cast<int>(most));
    // Wanting 8 where the driver's most is 4 tries 4, then 0. With no samples wanted both entries
    // are 0, and the break below stops a pointless second try.
    for (const int tried : {samples > 1 ? samples : 0, 0}) {
        Release();
        // Set after Release, which zeroes the size, and before Allocate, which reads it.
        width_ = width;
        height_ = height;
        if (Allocate(tried)) {
            samples_ = tried;
            return true;
        }
        if (tried == 0) break;
    }
    Release();
    return false;
}

void SceneTarget::Bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, width_, height_);
}

void SceneTarget::CopyToWindow() const {
    if (resolved_ != 0) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolved_);
        // Blitting from a multisampled buffer to a plain one averages the samples; GL requires
        // equal rectangle sizes for it.
        glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, Picture());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

bool SceneTarget::SavePng(const std::string& path) const {
    if (framebuffer_ == 0) {
        Log::Line("Screenshot: nothing has been drawn yet");
        return false;
    }
    const auto rowBytes = static_cast<std::size_t>(width_) * 4;
    std::vector<std::uint8_t> pixels(rowBytes * static_cast<std::size_t>(height_));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, Picture());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    std::vector<std::uint8_t> topDown(pixels.size());
    for (int y = 0; y < height_; ++y) {  // GL's rows run bottom-up
        // With a height of 3, row 0 of the PNG comes from GL's row 2, and row 2 from row 0.
        const auto from =
            pixels.begin() +
            static_cast<std::ptrdiff_t>(rowBytes * static_cast<std::size_t>(height_ - 1 - y));
        std::copy(
            from, from + static_cast<std::ptrdiff_t>(rowBytes),
            topDown.begin() + static_cast<std::ptrdiff_t>(rowBytes * static_cast<std::size_t>(y)));
    }
    for (std::size_t i = 3; i < topDown.size(); i += 4) topDown[i] = 255;  // the picture is opaque
    if (stbi_write_png(path.c_str(), width_, height_, 4, topDown.data(),
                       static_cast<int>(rowBytes)) == 0) {
        Log::Line("Screenshot: cannot write " + path);
        return false;
    }
    return true;
}

}  // namespace wf
