#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/RenderTypes.h"
#include "platform/render/Window.h"
#include "tests/support/LogCapture.h"

namespace wf::test {

/// A decoded screenshot, top row first.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    bool Empty() const { return rgba.empty(); }
    /// Red, green, blue of one pixel, 0..255.
    std::array<int, 3> At(int x, int y) const;
    /// Number of different colours, for telling a picture from a blank.
    std::size_t DistinctColours() const;
};

/// Reads a PNG written by the renderer; empty when unreadable.
Image LoadPng(const std::string& path);

/// A hidden window, or null with the reason in *why when this machine has no usable display.
std::unique_ptr<Window> OpenHiddenWindow(int width, int height, std::string* why);

/// A unique path under the temp folder for one test's screenshot.
std::string TempPng(const std::string& name);

/// Deletes a test's screenshot unless WF_KEEP_SCREENSHOTS is set, for looking at it by eye.
void RemoveUnlessKept(const std::string& path);

/// Translation, then rotation, then scale.
Mat4 Place(const Vec3& position, const Vec3& scale, const Quat& rotation = kIdentityRotation);

/// A camera at position looking at target.
CameraView LookAt(const Vec3& position, const Vec3& target, float fovDegrees = 60.0f);

/// Colour distance, summed over channels.
int Difference(const std::array<int, 3>& a, const std::array<int, 3>& b);

}  // namespace wf::test

/// Opens a hidden window into `window`, or skips the test with the reason.
// `window` names the variable it declares, which no parentheses may wrap.
// NOLINTBEGIN(bugprone-macro-parentheses)
#define WF_OPEN_WINDOW_OR_SKIP(window, width, height)                           \
    std::string windowWhy_;                                                     \
    auto window = ::wf::test::OpenHiddenWindow((width), (height), &windowWhy_); \
    if (!window) GTEST_SKIP() << "no display for GL tests: " << windowWhy_
// NOLINTEND(bugprone-macro-parentheses)
