#include "platform/render/ShaderProgram.h"

#include <epoxy/gl.h>

#include <vector>

namespace wf {

namespace {

// Everything a pass needs about the frame, in one std140 block shared by all programs.
// Colours are linear; ToDisplay() encodes them for the screen at the end of each shader.
constexpr const char* kPrelude = R"(#version 330 core
layout(std140) uniform FrameUniforms {
    mat4 uViewProj;
    mat4 uLightMatrix;
    vec4 uCameraPos;
    vec4 uCameraRight;
    vec4 uCameraUp;
    vec4 uLightDir;     // w: ambient
    vec4 uLightColor;   // w: 1 when shadows are on
    vec4 uFogColor;     // w: 1 when fog is on
    vec4 uFogParams;    // start, end, density, mode
    vec4 uViewport;     // width, height in pixels
    mat4 uInverseViewProj;
    vec4 uSkyZenith;
    vec4 uSkyHorizon;
    mat4 uKeptLightMatrix;  // world to the kept (still casters') shadow map
};
float FogVisibility(vec3 worldPos) {
    if (uFogColor.w < 0.5) return 1.0;
    float d = length(worldPos - uCameraPos.xyz);
    int mode = int(uFogParams.w + 0.5);
    if (mode == 0) return clamp((uFogParams.y - d) / max(uFogParams.y - uFogParams.x, 1e-4), 0.0, 1.0);
    float k = uFogParams.z * d;
    return mode == 1 ? exp(-k) : exp(-k * k);
}
// SkyGradient draws the same blend on the CPU.
vec3 SkyGradient(float height) {
    float t = clamp(height / 0.55, 0.0, 1.0);
    t *= 2.0 - t;
    return mix(uSkyHorizon.rgb, uSkyZenith.rgb, t);
}
// The sky along a unit direction: the gradient, the sun's disc and the glow about it.
vec3 SkyColour(vec3 dir) {
    float toSun = max(dot(dir, -uLightDir.xyz), 0.0);
    float disc = smoothstep(0.99955, 0.9997, toSun);
    // Powers by squaring: a software rasteriser takes pow() as a logarithm and an exponential.
    float t2 = toSun * toSun, t6 = t2 * t2 * t2, t12 = t6 * t6, t24 = t12 * t12;
    float glow = 0.35 * t24 * t24 * t12 + 0.12 * t6;
    float aboveHorizon = smoothstep(-0.03, 0.03, dir.y);
    return SkyGradient(dir.y) + uLightColor.rgb * (2.0 * disc + glow) * aboveHorizon;
}
// Light that reaches a face from the whole sky: a third of the way to the sky's hue from above,
// the horizon's hue bounced off the ground from below, 0.6 as bright. Hues keep their
// brightness, so a bluer sky tints the shade without darkening it.
vec3 Hue(vec3 c) { return c / max(dot(c, vec3(0.2126, 0.7152, 0.0722)), 1e-3); }
vec3 AmbientLight(vec3 n) {
    vec3 above = mix(vec3(1.0), Hue(uSkyZenith.rgb), 0.3);
    vec3 below = 0.6 * mix(vec3(1.0), Hue(uSkyHorizon.rgb), 0.5);
    return uLightDir.w * mix(below, above, 0.5 + 0.5 * n.y);
}
vec3 ToDisplay(vec3 linear) { return pow(clamp(linear, 0.0, 1.0), vec3(1.0 / 2.2)); }
)";

// The length counts the closing null and is 0 when there is no log. At least one zeroed char is
// kept, so an empty log still reads as a valid empty string.
std::string InfoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    isProgram ? glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length)
              : glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> text(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
    isProgram ? glGetProgramInfoLog(object, length, nullptr, text.data())
              : glGetShaderInfoLog(object, length, nullptr, text.data());
    return text.data();
}

// Returns 0 on failure, with the stage's name and the driver's log in `error`; on success `error`
// is left untouched.
GLuint Compile(GLenum stage, const std::string& source, std::string& error) {
    const std::string full = std::string(kPrelude) + "#line 1\n" + source;
    const char* text = full.c_str();
    GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    error = (stage == GL_VERTEX_SHADER ? "vertex: " : "fragment: ") + InfoLog(shader, false);
    glDeleteShader(shader);
    return 0;
}

}  // namespace

ShaderProgram::~ShaderProgram() {
    if (program_ != 0) glDeleteProgram(program_);
}

bool ShaderProgram::Build(const std::string& name, const std::string& vertexSource,
                          const std::string& fragmentSource) {
    std::string stageError;
    const GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, stageError);
    // The fragment stage is skipped once the vertex stage has failed, so stageError keeps the
    // first log and fs == 0 covers both failures. For a program named "sky" the message then
    // starts "shader sky vertex: ".
    const GLuint fs = vs != 0 ? Compile(GL_FRAGMENT_SHADER, fragmentSource, stageError) : 0;
    if (fs == 0) {
        if (vs != 0) glDeleteShader(vs);
        error_ = "shader " + name + " " + stageError;
        return false;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    // Deleting an attached shader only marks it; GL frees it when the program it is attached to is
    // deleted. No separate cleanup is therefore needed on the link failure path.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        // The unlinked program stays in program_, and the destructor deletes it.
        error_ = "shader " + name + " link: " + InfoLog(program_, true);
        return false;
    }
    const GLuint block = glGetUniformBlockIndex(program_, "FrameUniforms");
    // Linking resets a program's block bindings, so this has to follow a successful link. A
    // program with no active block of that name has nothing to bind and still counts as built.
    if (block != GL_INVALID_INDEX) glUniformBlockBinding(program_, block, kFrameBlockBinding);
    return true;
}

void ShaderProgram::Use() const {
    glUseProgram(program_);
}

void ShaderProgram::SetInt(const char* uniform, int value) const {
    // glUniform calls write to whichever program is current, so without this the value would land
    // in another one. A name that is not found gives location -1, which GL ignores; a misspelt
    // uniform therefore raises no error.
    Use();
    glUniform1i(glGetUniformLocation(program_, uniform), value);
}

void ShaderProgram::SetMatrix(const char* uniform, const Mat4& value) const {
    Use();
    // glm stores matrices column by column, as GL expects, so no transpose is asked for; the
    // address of the first element leads to all 16 floats.
    glUniformMatrix4fv(glGetUniformLocation(program_, uniform), 1, GL_FALSE, &value[0][0]);
}

}  // namespace wf
