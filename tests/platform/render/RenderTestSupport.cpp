/*
 * Helpers the drawing tests share: a hidden window, screenshots read back into memory, placement
 * matrices, camera views and colour distances. The usual path is a name from TempPng, a screenshot
 * saved there by the renderer, LoadPng to decode it and RemoveUnlessKept to delete the file. From
 * then on the tests work on the Image alone.
 */
#include "tests/platform/render/RenderTestSupport.h"

#include <stb/stb_image.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>

#include <glm/gtc/matrix_transform.hpp>

namespace wf::test {

std::array<int, 3> Image::At(int x, int y) const {
    // Pixels lie row after row, four bytes each: in a picture 320 wide, (2, 1) starts at byte (320
    // + 2) * 4 = 1288. The coordinates are not checked, so callers must stay inside the picture.
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                           static_cast<std::size_t>(x)) *
                          4;
    return {rgba[i], rgba[i + 1], rgba[i + 2]};
}

std::size_t Image::DistinctColours() const {
    std::set<std::uint32_t> colours;
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) {
        // Packs red, green and blue into one number. Alpha is left out, so pixels that differ only
        // there count as one colour.
        colours.insert(static_cast<std::uint32_t>(rgba[i]) << 16 |
                       static_cast<std::uint32_t>(rgba[i + 1]) << 8 | rgba[i + 2]);
    }
    return colours.size();
}

Image LoadPng(const std::string& path) {
    Image image;
    int channels = 0;
    // The final 4 asks for four channels whatever the file holds, which At relies on.
    stbi_uc* data = stbi_load(path.c_str(), &image.width, &image.height, &channels, 4);
    if (data == nullptr) return {};
    image.rgba.assign(data, data + static_cast<std::size_t>(image.width) *
                                       static_cast<std::size_t>(image.height) * 4);
    stbi_image_free(data);
    return image;
}

std::unique_ptr<Window> OpenHiddenWindow(int width, int height, std::string* why) {
    WindowOptions options;
    options.width = width;
    options.height = height;
    options.hidden = true;
    options.resizable = false;
    return Window::Open(options, why);
}

std::string TempPng(const std::string& name) {
    // The process id keeps test programs running side by side apart, and the counter keeps
    // repeated names within one program apart.
    static int counter = 0;
    return (std::filesystem::temp_directory_path() /
            ("wf_render_" + name + "_" + std::to_string(getpid()) + "_" +
             std::to_string(counter++) + ".png"))
        .string();
}

void RemoveUnlessKept(const std::string& path) {
    if (std::getenv("WF_KEEP_SCREENSHOTS") == nullptr) std::remove(path.c_str());
}

Mat4 Place(const Vec3& position, const Vec3& scale, const Quat& rotation) {
    // Works from right to left on a point: scaled first, then turned, then moved. A corner at 0.5
    // scaled by 4 and moved by 10 ends at 12.
    return glm::translate(Mat4{1.0f}, position) * glm::mat4_cast(rotation) *
           glm::scale(Mat4{1.0f}, scale);
}

// The target must differ from the position, or there is no direction to normalise. It should not
// lie straight above or below either, where the up vector no longer says which way is level.
CameraView LookAt(const Vec3& position, const Vec3& target, float fovDegrees) {
    CameraView view;
    view.position = position;
    // quatLookAtLH gives a rotation whose local +z looks at the target with +y up.
    view.rotation = glm::quatLookAtLH(glm::normalize(target - position), Vec3{0, 1, 0});
    view.fovDegrees = fovDegrees;
    return view;
}

int Difference(const std::array<int, 3>& a, const std::array<int, 3>& b) {
    // From 0 for equal colours to 765 between black and white.
    return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
}

}  // namespace wf::test
