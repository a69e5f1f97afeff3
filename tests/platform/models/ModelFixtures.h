/*
 * Gives model tests throwaway files and a small glTF document to put in them. A folder object owns
 * a directory on disk for as long as it lives, and files are written into it by name. The triangle
 * builder packs positions and optional indices into one byte buffer, describes that buffer in
 * JSON, and embeds it as a base64 data URI, so the resulting text needs no companion file.
 */
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace wf::test {

/// A folder of model files written for one test, removed with it.
class ModelFolder {
  public:
    // The process id keeps test programs running side by side apart, and the counter keeps folders
    // within one program apart. The counter is one for the whole program even though the header is
    // included in several places, because the class is defined inline.
    ModelFolder() {
        static int made = 0;
        path_ = std::filesystem::temp_directory_path() /
                ("wf-models-" + std::to_string(::getpid()) + "-" + std::to_string(made++));
        std::filesystem::create_directories(path_);
    }
    // The error code overload keeps a failed removal from throwing out of the destructor, which
    // would end the program.
    ~ModelFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    // A copy would name the same directory, and the first of the two to be destroyed would delete
    // it under the other.
    ModelFolder(const ModelFolder&) = delete;
    ModelFolder& operator=(const ModelFolder&) = delete;

    std::string Path() const { return path_.string(); }
    std::string Write(const std::string& name, const std::string& bytes) const {
        const std::string file = (path_ / name).string();
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the file can be read as soon as the path is returned. Binary mode keeps newline bytes as
        // given.
        std::ofstream(file, std::ios::binary) << bytes;
        return file;
    }

  private:
    std::filesystem::path path_;
};

// Takes three bytes at a time as one 24-bit number and writes it as four 6-bit digits. Missing
// bytes at the end count as zero and their digits become '='. For example {1, 2} gives 0x010200,
// whose digits are 0, 16 and 8, so the text is "AQI=". Empty input gives empty text.
inline std::string Base64(const std::vector<unsigned char>& bytes) {
    static const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const unsigned v = bytes[i] << 16 | (i + 1 < bytes.size() ? bytes[i + 1] << 8 : 0) |
                           (i + 2 < bytes.size() ? bytes[i + 2] : 0);
        out += digits[v >> 18 & 63];
        out += digits[v >> 12 & 63];
        out += i + 1 < bytes.size() ? digits[v >> 6 & 63] : '=';
        out += i + 2 < bytes.size() ? digits[v & 63] : '=';
    }
    return out;
}

/// A .gltf text with one node "Tri" whose mesh is one triangle in the xy plane, winding towards
/// +z, painted (0.5, 0.25, 1); `indices` index its three corners (none: drawn in order).
inline std::string OneTriangle(const std::vector<std::uint16_t>& indices = {}) {
    const float corners[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    std::vector<unsigned char> bytes(sizeof corners);
    // Copies the floats in the host's own byte order. glTF buffers are little-endian, so this
    // relies on a little-endian host, while the indices below are split low byte first by hand.
    std::memcpy(bytes.data(), corners, sizeof corners);
    for (std::uint16_t i : indices) {
        bytes.push_back(static_cast<unsigned char>(i & 0xFF));
        bytes.push_back(static_cast<unsigned char>(i >> 8));
    }
    nlohmann::json primitive = {{"attributes", {{"POSITION", 0}}}, {"material", 0}};
    nlohmann::json accessors = {{{"bufferView", 0},
                                 {"componentType", 5126},
                                 {"count", 3},
                                 {"type", "VEC3"},
                                 {"min", {0, 0, 0}},
                                 {"max", {1, 1, 0}}}};
    // The 36 bytes are the nine floats of the corners, four bytes each. The indices follow
    // straight after, which is why their view starts at offset 36.
    nlohmann::json views = {{{"buffer", 0}, {"byteOffset", 0}, {"byteLength", 36}}};
    // Without indices the primitive must not mention an accessor at all. With {0, 2, 1} the second
    // view covers 6 bytes and the whole buffer is 42 bytes long.
    if (!indices.empty()) {
        primitive["indices"] = 1;
        accessors.push_back({{"bufferView", 1},
                             {"componentType", 5123},
                             {"count", indices.size()},
                             {"type", "SCALAR"}});
        views.push_back({{"buffer", 0}, {"byteOffset", 36}, {"byteLength", indices.size() * 2}});
    }
    const nlohmann::json gltf = {
        {"asset", {{"version", "2.0"}}},
        {"scene", 0},
        {"scenes", {{{"nodes", {0}}}}},
        {"nodes", {{{"name", "Tri"}, {"mesh", 0}, {"translation", {1, 2, 3}}}}},
        {"meshes", {{{"primitives", {primitive}}}}},
        {"materials", {{{"pbrMetallicRoughness", {{"baseColorFactor", {0.5, 0.25, 1.0, 1.0}}}}}}},
        {"accessors", accessors},
        {"bufferViews", views},
        {"buffers",
         {{{"byteLength", bytes.size()},
           {"uri", "data:application/octet-stream;base64," + Base64(bytes)}}}}};
    return gltf.dump();
}

}  // namespace wf::test
