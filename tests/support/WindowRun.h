#pragma once

// Runs the real binary in a window, under xvfb-run when there is no display, and reads back
// the screenshots it took.

#include <stb/stb_image.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace wf::test {

/// A decoded screenshot, RGB rows from the top.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;

    /// Different colours from row `fromRow` down.
    std::size_t DistinctColours(int fromRow = 0) const {
        std::set<unsigned> colours;
        const std::size_t begin =
            static_cast<std::size_t>(fromRow) * static_cast<std::size_t>(width) * 3;
        for (std::size_t i = begin; i + 2 < rgb.size(); i += 3)
            colours.insert(rgb[i] << 16 | rgb[i + 1] << 8 | rgb[i + 2]);
        return colours.size();
    }
    /// The pixel at column x, row y (top-left origin): red, green, blue, 0..255.
    const unsigned char* At(int x, int y) const {
        return &rgb[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                     static_cast<std::size_t>(x)) *
                    3];
    }
    /// Mean absolute difference per channel over the whole picture, 0..255.
    double DifferenceFrom(const Picture& other) const {
        return DifferenceIn(other, 0, 0, width, height);
    }
    /// Mean absolute difference per channel (0..255) inside the box from (x0, y0) up to but not
    /// including (x1, y1), in pixels from the top-left; 0 when the sizes differ.
    double DifferenceIn(const Picture& other, int x0, int y0, int x1, int y1) const {
        if (other.width != width || other.height != height || rgb.empty()) return 0.0;
        double sum = 0.0;
        long count = 0;
        for (int y = y0; y < y1 && y < height; ++y) {
            for (int x = x0; x < x1 && x < width; ++x) {
                const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 3;
                for (int c = 0; c < 3; ++c)
                    sum += std::abs(int(rgb[i + c]) - int(other.rgb[i + c]));
                count += 3;
            }
        }
        return count ? sum / static_cast<double>(count) : 0.0;
    }
};

inline Picture DecodePng(const std::filesystem::path& png) {
    Picture p;
    int channels = 0;
    unsigned char* data = stbi_load(png.c_str(), &p.width, &p.height, &channels, 3);
    if (!data) return p;
    p.rgb.assign(data,
                 data + static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height) * 3);
    stbi_image_free(data);
    return p;
}

inline std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

inline bool OnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        if (!dir.empty() && ::access((std::filesystem::path(dir) / program).c_str(), X_OK) == 0)
            return true;
    }
    return false;
}

/// How the binary is started: straight onto the display there is, else inside a virtual one
/// whose number is searched for from one of this process's own, so that test programs running
/// side by side do not race for the same display.
inline std::string WindowLauncher() {
    const char* display = std::getenv("DISPLAY");
    if ((display && *display) || !OnPath("xvfb-run")) return "";
    return "xvfb-run -a -n " + std::to_string(100 + ::getpid() % 800) +
           " -s '-screen 0 1280x720x24' ";
}

/// Runs `binary args` in a window with its output in `log`; the exit code, or -1.
inline int RunInWindow(const std::string& binary, const std::string& args,
                       const std::filesystem::path& log) {
    const std::string command =
        WindowLauncher() + binary + " " + args + " > " + log.string() + " 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace wf::test
