/*
 * Sorts a frame's mesh draws into sets, uploads them as instances and draws them in separate
 * passes: moving shadow casters, still shadow casters, solid meshes and see-through ones. After
 * Create, Prepare must run each frame before the draw methods, which only read what it gathered.
 * Casters that stay put go to a kept set, gathered again only when still_ reports a change, so
 * their shadow map can be reused between frames. Moving casters are gathered anew by each Prepare
 * that is given shadows.
 */
#include "platform/render/MeshRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "platform/render/PatternPainter.h"

namespace wf {

namespace {

// Shared by the lit and depth programs, so one vertex array layout from MeshLibrary::Fill serves
// both.
constexpr const char* kMeshInputs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iModel0;
layout(location = 3) in vec4 iModel1;
layout(location = 4) in vec4 iModel2;
layout(location = 5) in vec4 iModel3;
layout(location = 6) in vec4 iColor;
layout(location = 7) in vec4 iParams;
layout(location = 8) in vec3 aTint;
mat4 Model() { return mat4(iModel0, iModel1, iModel2, iModel3); }
)";

// The inverse transpose keeps normals perpendicular to faces under uneven scaling. Pattern
// coordinates use the scaled corner: on a box stretched to 4 metres along x, the top face runs
// from -2 to 2, so tiles repeat instead of stretching. Colour is flat, so one corner's tint paints
// the whole triangle.
constexpr const char* kLitVertex = R"(
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
flat out vec4 vColor;
flat out vec4 vParams;
void main() {
    mat4 model = Model();
    vec4 world = model * vec4(aPos, 1.0);
    mat3 m = mat3(model);
    vNormal = normalize(transpose(inverse(m)) * aNormal);
    // Patterns are laid out in metres on each face: project the scaled corner onto the face's
    // two other axes.
    vec3 scaled = aPos * vec3(length(m[0]), length(m[1]), length(m[2]));
    vec3 a = abs(aNormal);
    vec2 uv = (a.x >= a.y && a.x >= a.z) ? scaled.zy : (a.y >= a.z ? scaled.xz : scaled.xy);
    vUv = uv + iParams.zw;
    vWorld = world.xyz;
    vColor = vec4(iColor.rgb * aTint, iColor.a);
    vParams = iParams;
    gl_Position = uViewProj * world;
}
)";

// The patterns' tile sizes, from the painter that made the textures.
std::string PatternTable() {
    // Goes in front of kLitFragment, which uses these constants. The ground test is a range, so
    // the ground patterns must be numbered without gaps from kPatternSand to kPatternMud.
    std::string table = "const int kPatternCount = " + std::to_string(kMeshPatternCount) +
                        ";\nconst int kFirstGround = " + std::to_string(kPatternSand) +
                        ";\nconst int kLastGround = " + std::to_string(kPatternMud) +
                        ";\nconst float kTileMetres[kPatternCount] = float[](";
    for (int p = 0; p < kMeshPatternCount; ++p)
        table += (p == 0 ? "" : ", ") + std::to_string(PatternPainter::TileMetres(p));
    return table + ");\n";
}

// The lookup point moves 0.03 along the normal so that a surface does not shade itself. Points
// beyond the far end of a shadow map count as lit, and the darker of the two maps wins. Faces
// turned from the light skip the lookups, since their diffuse term is zero anyway. Ambient light
// also weakens the direct light: at 0.5 it is scaled by 1 - 0.4 * 0.5 = 0.8.
constexpr const char* kLitFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
flat in vec4 vColor;
flat in vec4 vParams;
uniform sampler2DShadow uShadowMap;
uniform sampler2DShadow uKeptShadowMap;
uniform sampler2DArray uSurfaces;
out vec4 outColor;

float Hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }
float Noise(vec2 p) {
    vec2 i = floor(p);
    vec2 f = fract(p);
    f = f * f * (3.0 - 2.0 * f);
    return mix(mix(Hash(i), Hash(i + vec2(1, 0)), f.x), mix(Hash(i + vec2(0, 1)), Hash(i + vec2(1, 1)), f.x), f.y);
}
vec3 SurfaceShade(int pattern, vec2 uvMetres) {
    int layer = clamp(pattern, 0, kPatternCount - 1);
    return texture(uSurfaces, vec3(uvMetres / kTileMetres[layer], float(layer))).rgb;
}
// Grounds vary over tens of metres, so that their tiles do not show as a grid from afar.
float GroundVariation(int pattern, vec3 world) {
    if (pattern < kFirstGround || pattern > kLastGround) return 1.0;
    return 0.84 + 0.32 * (0.65 * Noise(world.xz * 0.045) + 0.35 * Noise(world.xz * 0.17 + 7.0));
}
// The moving casters' map, filtered over four taps: it is coarser, and a car's shadow moves.
float LitByMoving(vec3 world) {
    vec3 c = (uLightMatrix * vec4(world, 1.0)).xyz * 0.5 + 0.5;
    if (c.z >= 1.0) return 1.0;
    vec2 texel = 1.0 / vec2(textureSize(uShadowMap, 0));
    float sum = texture(uShadowMap, vec3(c.xy + vec2(-0.75, -0.75) * texel, c.z))
              + texture(uShadowMap, vec3(c.xy + vec2(0.75, -0.75) * texel, c.z))
              + texture(uShadowMap, vec3(c.xy + vec2(-0.75, 0.75) * texel, c.z))
              + texture(uShadowMap, vec3(c.xy + vec2(0.75, 0.75) * texel, c.z));
    return sum * 0.25;
}
// The still casters' map has finer texels, and one filtered tap keeps its edges soft enough; on a
// software rasteriser each tap costs about 2 % of the frame.
float LitByKept(vec3 world) {
    vec3 c = (uKeptLightMatrix * vec4(world, 1.0)).xyz * 0.5 + 0.5;
    return c.z >= 1.0 ? 1.0 : texture(uKeptShadowMap, c);
}
float Lit(vec3 world, vec3 n) {
    if (uLightColor.w < 0.5) return 1.0;
    vec3 p = world + n * 0.03;
    return min(LitByMoving(p), LitByKept(p));
}
void main() {
    vec3 n = normalize(vNormal);
    int pattern = int(vParams.x + 0.5);
    vec3 base = vColor.rgb * SurfaceShade(pattern, vUv) * GroundVariation(pattern, vWorld);
    float burnt = clamp(vParams.y, 0.0, 1.0);
    if (burnt > 0.0) {
        float soot = Noise(vUv * 3.0);
        base = mix(base, vec3(0.03, 0.027, 0.025) * (0.6 + soot), burnt * (0.8 + 0.2 * soot));
    }
    float ambient = uLightDir.w;
    float diffuse = max(dot(n, -uLightDir.xyz), 0.0);
    float shadow = diffuse > 0.0 ? Lit(vWorld, n) : 0.0;
    vec3 light = AmbientLight(n) + uLightColor.rgb * diffuse * shadow * (1.0 - 0.4 * ambient);
    vec3 colour = mix(uFogColor.rgb, base * light, FogVisibility(vWorld));
    // Premultiplied, as the blended passes take it; solid meshes carry an opacity of 1.
    outColor = vec4(ToDisplay(colour) * vColor.a, vColor.a);
}
)";

// The light matrix is a uniform of its own because this one program fills both shadow maps, each
// with a different matrix.
constexpr const char* kDepthVertex = R"(
uniform mat4 uCasterLight;
void main() { gl_Position = uCasterLight * (Model() * vec4(aPos, 1.0)); }
)";

constexpr const char* kDepthFragment = R"(
void main() {}
)";

// One NaN or infinity would spread through Grow into the box that the whole kept shadow map is
// fitted to.
bool FiniteMatrix(const Mat4& m) {
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) {
            if (!std::isfinite(m[c][r])) return false;
        }
    }
    return true;
}

// An inside-out box: the first point grown into it sets both corners. If min.x is still above
// max.x, nothing was added, which GatherKept tests for.
MeshBounds EmptyBounds() {
    return {Vec3{std::numeric_limits<float>::max()}, Vec3{std::numeric_limits<float>::lowest()}};
}

MeshBounds BoundsOf(const ModelMesh& mesh) {
    // A point at the origin, because the corners of an inside-out box would blow up any box grown
    // by them.
    if (mesh.vertices.empty()) return {Vec3{0.0f}, Vec3{0.0f}};
    MeshBounds box = EmptyBounds();
    for (const ModelVertex& v : mesh.vertices) {
        box.min = glm::min(box.min, v.position);
        box.max = glm::max(box.max, v.position);
    }
    return box;
}

// Tells casters' meshes apart for StillCasters: a model by its id, a unit mesh by its kind.
std::uint64_t CasterId(const MeshDraw& draw) {
    // The top bit keeps unit kinds apart from model ids, provided those stay below 2^63.
    const ModelMesh* mesh = draw.CasterMesh();
    return mesh ? mesh->id : (std::uint64_t{1} << 63) | static_cast<std::uint64_t>(draw.kind);
}

// The world box round a mesh whose own box is `local`, placed by `model`.
void Grow(MeshBounds& world, const MeshBounds& local, const Mat4& model) {
    // Takes all eight corners, since after a rotation any of them can be the outermost. A unit box
    // turned 45 degrees about y reaches about 0.707 along x instead of 0.5.
    for (int corner = 0; corner < 8; ++corner) {
        const Vec3 at{model * glm::vec4(local.Corner(corner), 1.0f)};
        world.min = glm::min(world.min, at);
        world.max = glm::max(world.max, at);
    }
}

MeshInstance ToInstance(const MeshDraw& draw) {
    Color color = draw.color;
    // The draw's opacity replaces the alpha of its colour.
    color.a = std::clamp(draw.opacity, 0.0f, 1.0f);
    return {
        draw.model,
        color,
        {static_cast<float>(draw.pattern), draw.burnt, draw.textureOffset.x, draw.textureOffset.y}};
}

}  // namespace

bool MeshRenderer::Create(std::string& error) {
    const std::string inputs = kMeshInputs;
    // The depth program is not built if the lit one fails, so the lit program's error is looked at
    // first.
    if (!lit_.Build("mesh", inputs + kLitVertex, PatternTable() + kLitFragment) ||
        !depth_.Build("shadow depth", inputs + kDepthVertex, kDepthFragment)) {
        error = !lit_.Error().empty() ? lit_.Error() : depth_.Error();
        return false;
    }
    lit_.SetInt("uShadowMap", kShadowUnit);
    lit_.SetInt("uKeptShadowMap", kKeptShadowUnit);
    lit_.SetInt("uSurfaces", kSurfaceUnit);
    surfaces_.Create();
    // A library holds one instance buffer for each mesh, so each set has its own; with a shared
    // one, a later upload would overwrite instances still waiting for their pass. The shadow sets
    // use coarser round shapes.
    library_.Create();
    casterLibrary_.Create(MeshLibrary::kShadowRoundSegments);
    keptLibrary_.Create(MeshLibrary::kShadowRoundSegments);
    seeThroughLibrary_.Create();
    return true;
}

// Empties the instance lists but keeps the model batches, so each model's box is measured only
// once and list memory is reused.
void MeshRenderer::DrawSet::Clear() {
    for (auto& list : kinds) list.clear();
    for (auto& [id, batch] : models) batch.instances.clear();
}

// With a light matrix, draws whose box does not reach the light's volume are left out; null takes
// them all. The light times the model matrix carries the local box straight into the light's clip
// space, and a default MeshBounds stands for a unit mesh.
void MeshRenderer::DrawSet::Add(const MeshDraw& draw, const ModelMesh* mesh, const Mat4* light) {
    if (!mesh) {
        if (!light || ShadowMap::ReachesVolume(*light * draw.model, MeshBounds{}))
            kinds[static_cast<std::size_t>(draw.kind)].push_back(ToInstance(draw));
        return;
    }
    ModelBatch& batch = models[mesh->id];
    // The first draw with an id fixes the batch's mesh and box, so that mesh must stay alive at
    // its address while draws with the id keep coming.
    if (!batch.mesh) {
        batch.mesh = mesh;
        batch.bounds = BoundsOf(*mesh);
    }
    if (!light || ShadowMap::ReachesVolume(*light * draw.model, batch.bounds))
        batch.instances.push_back(ToInstance(draw));
}

void MeshRenderer::DrawSet::Upload(MeshLibrary& library) const {
    for (int k = 0; k < kMeshKindCount; ++k)
        library.Upload(static_cast<MeshKind>(k), kinds[static_cast<std::size_t>(k)]);
    for (const auto& [id, batch] : models) {
        // Idle batches outlive their draws, so their mesh is not touched.
        if (!batch.instances.empty()) library.Upload(*batch.mesh, batch.instances);
    }
}

void MeshRenderer::DrawSet::Draw(const ShaderProgram& program, const MeshLibrary& library,
                                 RenderStats& stats) const {
    program.Use();
    DrawKinds(library, stats);
    DrawModels(library, stats);
}

// Counts come from the same lists that Upload sent, so a set must not change between its upload
// and its draw.
void MeshRenderer::DrawSet::DrawKinds(const MeshLibrary& library, RenderStats& stats) const {
    for (std::size_t k = 0; k < kinds.size(); ++k) {
        if (kinds[k].empty()) continue;
        stats.triangles +=
            library.Draw(static_cast<MeshKind>(k), static_cast<int>(kinds[k].size()));
        ++stats.drawCalls;
    }
}

void MeshRenderer::DrawSet::DrawModels(const MeshLibrary& library, RenderStats& stats) const {
    for (const auto& [id, batch] : models) {
        if (batch.instances.empty()) continue;
        stats.triangles += library.Draw(*batch.mesh, static_cast<int>(batch.instances.size()));
        ++stats.drawCalls;
    }
}

// Runs in a fixed order: clear the sets, let still_ note each caster, close the round with End,
// gather the kept set if it changed, then upload. Without shadows, no casters are gathered and the
// kept set is left as it was.
void MeshRenderer::Prepare(const std::vector<MeshDraw>& meshes, const Shadows* shadows) {
    solid_.Clear();
    casters_.Clear();
    seeThrough_.Clear();
    casterDraws_.clear();
    keptChanged_ = false;
    if (shadows) {
        movingLight_ = shadows->moving;
        // The kept map is drawn for one sun direction, so any change in it makes still_ start
        // over.
        if (shadows->direction != keptDirection_) {
            still_.Forget();
            keptDirection_ = shadows->direction;
        }
        still_.Begin();
    }
    for (const MeshDraw& draw : meshes) {
        // The cast to an unsigned type lets one comparison reject negative kinds as well as those
        // too large.
        if (static_cast<std::size_t>(draw.kind) >= solid_.kinds.size() || !FiniteMatrix(draw.model))
            continue;
        // See-through meshes leave here, so they cast no shadow whatever castsShadow says.
        if (draw.opacity < 1.0f) {
            seeThrough_.Add(draw, draw.modelMesh, nullptr);
            continue;
        }
        solid_.Add(draw, draw.modelMesh, nullptr);
        if (!shadows || !draw.castsShadow) continue;
        // Points into meshes, so the list is valid only during this call and is emptied at the
        // end.
        casterDraws_.push_back(&draw);
        // A caster goes to the moving set unless still_ claims it, so it is not drawn into both
        // maps.
        if (!still_.Note(CasterId(draw), draw.model))
            casters_.Add(draw, draw.CasterMesh(), &movingLight_);
    }
    // End must follow the last Note, as the round is only complete then.
    if (shadows && still_.End()) GatherKept(meshes, shadows->direction);
    solid_.Upload(library_);
    casters_.Upload(casterLibrary_);
    seeThrough_.Upload(seeThroughLibrary_);
    casterDraws_.clear();
}

// Rebuilds the kept set and its light matrix from this frame's casters. It relies on Prepare
// having filled casterDraws_, solid_ and seeThrough_ first.
void MeshRenderer::GatherKept(const std::vector<MeshDraw>& meshes, const Vec3& direction) {
    keptChanged_ = true;
    kept_.Clear();
    MeshBounds casters = EmptyBounds();
    for (const MeshDraw* draw : casterDraws_) {
        if (!still_.Kept(CasterId(*draw), draw->model)) continue;
        const ModelMesh* mesh = draw->CasterMesh();
        // Not culled, because the light matrix is fitted to these casters afterwards. Add also
        // creates the batch whose box the next line reads.
        kept_.Add(*draw, mesh, nullptr);
        Grow(casters, mesh ? kept_.models[mesh->id].bounds : MeshBounds{}, draw->model);
    }
    // Each model's box was worked out when its batch was first made; a model's vertices are not
    // walked again for every draw of it.
    const auto boundsOf = [this](const MeshDraw& draw) {
        if (!draw.modelMesh) return MeshBounds{};
        // Prepare filed the draw by the same opacity test, so its box is usually there. The
        // fallback serves model draws that Prepare skipped for their kind.
        const DrawSet& set = draw.opacity < 1.0f ? seeThrough_ : solid_;
        const auto batch = set.models.find(draw.modelMesh->id);
        return batch != set.models.end() ? batch->second.bounds : BoundsOf(*draw.modelMesh);
    };
    // Starts from the casters' box and grows by the other finite draws too, including see-through
    // meshes and those that cast no shadow.
    MeshBounds scene = casters;
    for (const MeshDraw& draw : meshes) {
        if (FiniteMatrix(draw.model)) Grow(scene, boundsOf(draw), draw.model);
    }
    // With nothing kept the map stays clear, and reads as lit wherever this puts a point.
    keptLight_ = casters.min.x <= casters.max.x
                     ? ShadowMap::EnclosingMatrix(direction, casters, scene)
                     : Mat4{1.0f};
    // The only upload of this set; its instances stay on the GPU until the next gathering.
    kept_.Upload(keptLibrary_);
}

// Draws one set into the currently bound depth target, and leaves face culling switched off
// afterwards.
void MeshRenderer::DrawCasters(const DrawSet& set, const MeshLibrary& library, const Mat4& light,
                               RenderStats& stats) const {
    depth_.SetMatrix("uCasterLight", light);
    // The unit meshes are closed, so their faces turned from the sun, always behind the ones
    // turned to it, need not be filled; a model may have open parts, which must cast both ways.
    glEnable(GL_CULL_FACE);
    // Works because TriangleSink winds the unit meshes counter-clockwise as seen from outside.
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);  // the light's view does not mirror, unlike the camera's
    set.DrawKinds(library, stats);
    glDisable(GL_CULL_FACE);
    set.DrawModels(library, stats);
}

// Uses the same matrix that Prepare culled these casters with, so what was left out could not have
// reached this map.
void MeshRenderer::DrawShadowCasters(RenderStats& stats) const {
    DrawCasters(casters_, casterLibrary_, movingLight_, stats);
}

// The set survives from frame to frame, so this pass is needed only after a Prepare that set
// keptChanged_. The counter goes up even when the set is empty, as when the last still caster has
// gone.
void MeshRenderer::DrawKeptCasters(RenderStats& stats) const {
    DrawCasters(kept_, keptLibrary_, keptLight_, stats);
    ++stats.keptShadowRedraws;
}

// Binds only the surface textures; the caller must have both shadow maps on their units and the
// frame's uniforms uploaded.
void MeshRenderer::DrawLit(RenderStats& stats) const {
    surfaces_.Bind(kSurfaceUnit);
    solid_.Draw(lit_, library_, stats);
}

// Sets no blend state itself; the shader's colours are premultiplied, so the caller's blending
// must not multiply by alpha again.
void MeshRenderer::DrawSeeThrough(RenderStats& stats) const {
    surfaces_.Bind(kSurfaceUnit);
    seeThrough_.Draw(lit_, seeThroughLibrary_, stats);
}

}  // namespace wf
