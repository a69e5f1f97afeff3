#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Math.h"

namespace wf {

/// One linked GLSL program. Every source gets the shared prelude (version line, the frame
/// uniform block, fog and display-colour helpers) put in front of it.
class ShaderProgram {
  public:
    ShaderProgram() = default;
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    /// Compiles and links; on failure returns false and Error() holds the driver's log.
    bool Build(const std::string& name, const std::string& vertexSource,
               const std::string& fragmentSource);
    const std::string& Error() const { return error_; }
    void Use() const;
    /// Makes the program current; silently ignores uniforms the driver optimised away.
    void SetInt(const char* uniform, int value) const;
    /// As SetInt, for a mat4.
    void SetMatrix(const char* uniform, const Mat4& value) const;

    /// Binding point of the FrameUniforms block in every program.
    static constexpr std::uint32_t kFrameBlockBinding = 0;

  private:
    std::uint32_t program_ = 0;
    std::string error_;
};

}  // namespace wf
