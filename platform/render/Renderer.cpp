/*
 * Draws one RenderFrame through a fixed chain of GL passes: shadow maps, solid meshes, sky,
 * see-through meshes, lines, effects and last the interface, then copies the finished picture to
 * the window. The passes share GL's global state, so each relies on the depth, blend and cull
 * settings made just before it, and their order cannot be changed freely. Meshes are prepared and
 * the uniforms uploaded before the first pass draws. When setup fails, the object still exists and
 * keeps the reason, but its Draw only resets and times the statistics.
 */
#include "platform/render/Renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <utility>

#include "platform/core/Log.h"
#include "platform/render/CameraMatrices.h"
#include "platform/render/EffectRenderer.h"
#include "platform/render/FrameUniforms.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SceneTarget.h"
#include "platform/render/ShadowMap.h"
#include "platform/render/SkyRenderer.h"
#include "platform/render/UiRenderer.h"

namespace wf {

namespace {

std::string DefaultFontPath() {
    return std::string(WF_FONT_DIR) + "/DejaVuSans.ttf";
}

// Colours are linear; the clear colour must reach the screen encoded like the shaders' output.
float ToDisplay(float linear) {
    // Clamped first because pow gives NaN for a negative base. Linear 0.5 comes out as about 0.73.
    return std::pow(std::clamp(linear, 0.0f, 1.0f), 1.0f / 2.2f);
}

// glClear obeys the depth mask, so OpaqueState must come first: with the mask left off by
// BlendedState, the old depth would survive.
void ClearTo(const Color& c) {
    glClearColor(ToDisplay(c.r), ToDisplay(c.g), ToDisplay(c.b), 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// Sets back each switch that BlendedState flips, so a frame does not start in the interface pass's
// state.
void OpaqueState() {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);  // see CameraMatrices: the view mirrors z
}

void BlendedState(bool depthTest) {
    depthTest ? glEnable(GL_DEPTH_TEST) : glDisable(GL_DEPTH_TEST);
    // Blended surfaces are tested against the solid depth but leave none, so one does not hide
    // another drawn after it.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE,
                GL_ONE_MINUS_SRC_ALPHA);  // every blended shader writes premultiplied colour
}

}  // namespace

struct Renderer::Impl {
    Window& window;
    std::string error;
    bool ready = false;
    FrameUniforms uniforms;
    SceneTarget target;
    ShadowMap shadowMap;
    ShadowMap keptShadowMap;
    SkyRenderer sky;
    MeshRenderer meshes;
    LineRenderer lines;
    EffectRenderer effects;
    UiRenderer ui;
    RenderStats stats;
    // Set at the first refused size and not cleared again, so repeated failures log a single line.
    bool targetRefused = false;

    explicit Impl(Window& w) : window(w) {}

    bool Create(const RendererOptions& options) {
        // epoxy packs the version as major * 10 + minor: 3.3 is 33, and 21 is printed below as
        // 2.1.
        if (epoxy_gl_version() < 33) {
            error = "OpenGL 3.3 is needed, the context offers " +
                    std::to_string(epoxy_gl_version() / 10) + "." +
                    std::to_string(epoxy_gl_version() % 10);
            return false;
        }
        uniforms.Create();
        if (!shadowMap.Create(ShadowMapUse::Moving) || !keptShadowMap.Create(ShadowMapUse::Kept)) {
            error = "the driver refused the shadow map's depth target";
            return false;
        }
        const std::string font = options.fontPath.empty() ? DefaultFontPath() : options.fontPath;
        target.SetSamples(window.Samples());
        // The chain stops at the first Create that fails, so later ones cannot overwrite its
        // message.
        return sky.Create(error) && meshes.Create(error) && lines.Create(error) &&
               effects.Create(error) && ui.Create(font, error);
    }

    // Needs meshes.Prepare to have run for this frame. The kept map is redrawn only on a change
    // and otherwise carries over from earlier frames; the moving one is drawn afresh each time.
    void DrawShadows() {
        if (meshes.KeptCastersChanged()) {
            keptShadowMap.Begin();
            meshes.DrawKeptCasters(stats);
            keptShadowMap.End();
        }
        shadowMap.Begin();
        meshes.DrawShadowCasters(stats);
        shadowMap.End();
    }

    void DrawFrame(const RenderFrame& frame, int width, int height) {
        // The cast avoids integer division, which would make 1920 / 1080 equal 1. Draw has already
        // ruled out a zero height.
        const CameraMatrices camera =
            CameraMatrices::From(frame.camera, static_cast<float>(width) / height);
        const bool shadows = frame.light.shadows;
        const Mat4 lightMatrix = shadows
                                     ? ShadowMap::LightMatrix(camera, frame.light.direction,
                                                              ShadowMap::kReach, shadowMap.Size())
                                     : Mat4{1.0f};
        const MeshRenderer::Shadows sun{lightMatrix, frame.light.direction};
        meshes.Prepare(frame.meshes, shadows ? &sun : nullptr);
        // Must follow Prepare, which sees this frame's meshes and sun before the kept light matrix
        // is read.
        uniforms.Upload(camera, frame, lightMatrix, meshes.KeptLightMatrix(),
                        {static_cast<float>(width), static_cast<float>(height)});
        if (shadows) DrawShadows();

        target.Bind();
        OpaqueState();
        ClearTo(frame.clearColor);
        shadowMap.BindTexture(MeshRenderer::kShadowUnit);
        keptShadowMap.BindTexture(MeshRenderer::kKeptShadowUnit);
        meshes.DrawLit(stats);
        // Has to be in the picture before the blended passes, which mix with whatever is already
        // there.
        if (frame.sky.shown) sky.Draw(stats);
        BlendedState(true);
        // Only the faces turned to the camera, so that a see-through box is not shaded twice.
        glEnable(GL_CULL_FACE);
        meshes.DrawSeeThrough(stats);
        glDisable(GL_CULL_FACE);
        lines.Draw(frame.lines, camera, stats);
        effects.Draw(frame.effects, camera, stats);
        // Without the depth test off, near geometry would cut into the interface.
        BlendedState(false);
        ui.Draw(frame.ui, stats);
        target.CopyToWindow();
    }
};

// A failure is logged, not thrown; impl_ is valid either way, so Error and LastStats can be
// called.
Renderer::Renderer(Window& window, const RendererOptions& options)
    : impl_(std::make_unique<Impl>(window)) {
    impl_->ready = impl_->Create(options);
    if (!impl_->ready) Log::Line("Renderer: " + impl_->error);
}

// Defined here because unique_ptr needs the complete Impl to delete it.
Renderer::~Renderer() = default;

bool Renderer::Ready() const {
    return impl_->ready;
}

const std::string& Renderer::Error() const {
    return impl_->error;
}

bool Renderer::HasFont() const {
    return impl_->ready && impl_->ui.HasFont();
}

void Renderer::Draw(const RenderFrame& frame) {
    const auto started = std::chrono::steady_clock::now();
    // Cleared even when nothing gets drawn, so LastStats does not repeat an older frame's counts.
    impl_->stats = {};
    const Vec2 size = impl_->window.Size();
    const int width = static_cast<int>(size.x), height = static_cast<int>(size.y);
    // A minimised window has no pixels to draw into.
    if (impl_->ready && width > 0 && height > 0) {
        if (impl_->target.Resize(width, height)) {
            impl_->DrawFrame(frame, width, height);
        } else if (!std::exchange(impl_->targetRefused, true)) {
            Log::Line("Renderer: the driver refused a " + std::to_string(width) + "x" +
                      std::to_string(height) + " picture");
        }
    }
    const std::chrono::duration<double, std::milli> spent =
        std::chrono::steady_clock::now() - started;
    impl_->stats.cpuMilliseconds = spent.count();
}

bool Renderer::SaveScreenshot(const std::string& pngPath) const {
    if (!impl_->ready) {
        Log::Line("Screenshot: the renderer is not ready: " + impl_->error);
        return false;
    }
    return impl_->target.SavePng(pngPath);
}

RenderStats Renderer::LastStats() const {
    return impl_->stats;
}

}  // namespace wf
