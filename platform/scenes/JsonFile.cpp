/*
 * Reads a whole file into memory and parses it as JSON, turning the failures it detects into a
 * SceneLoadError that starts with the path.
 */
#include "platform/scenes/JsonFile.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/scenes/SceneLoader.h"

namespace wf {

nlohmann::json JsonFile::Read(const std::string& path) {
    std::error_code ec;
    // The error_code overloads report failure through ec instead of throwing, so a failed lookup
    // still ends in the error below.
    if (!std::filesystem::is_regular_file(path, ec)) {
        const bool exists = std::filesystem::exists(path, ec);
        throw SceneLoadError(path + (exists ? ": is not a file" : ": not found"));
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) throw SceneLoadError(path + ": cannot be opened");
    try {
        std::ostringstream text;
        text << in.rdbuf();
        return nlohmann::json::parse(text.str());
    } catch (const nlohmann::json::exception& e) {
        // Must precede the std::exception handler, its base class, which would otherwise catch
        // parse errors too.
        throw SceneLoadError(path + ": not valid JSON: " + e.what());
    } catch (const std::exception& e) {
        throw SceneLoadError(path + ": cannot be read: " + e.what());
    }
}

}  // namespace wf
