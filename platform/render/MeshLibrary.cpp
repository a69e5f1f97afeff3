/*
 * Builds triangle lists for the unit shapes and for models, and keeps each on the GPU in a slot
 * with its own vertex array, vertex buffer and instance buffer. Create fills the slots of the unit
 * shapes, while a model's slot is filled on its first Upload. For each pass the caller uploads a
 * list of instances and then draws up to that many; the instance buffer grows as needed and is
 * reused.
 */
#include "platform/render/MeshLibrary.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace wf {

namespace {

constexpr float kPi = 3.14159265358979f;

// Every unit mesh is convex, so a point inside it is enough to turn each face outwards.
class TriangleSink {
  public:
    explicit TriangleSink(Vec3 inside) : inside_(inside) {}

    // Winds the corners counter-clockwise as seen from outside, which back-face culling in the
    // shadow pass relies on. The cross product points away from inside_ when the winding is right;
    // otherwise two corners are swapped and the normal is negated.
    void Triangle(Vec3 a, Vec3 b, Vec3 c) {
        Vec3 n = glm::cross(b - a, c - a);
        if (glm::length(n) < 1e-8f) return;  // a pole of the sphere folds to nothing
        n = glm::normalize(n);
        if (glm::dot(n, (a + b + c) / 3.0f - inside_) < 0.0f) {
            std::swap(b, c);
            n = -n;
        }
        // Corners are not shared between triangles, so each face keeps its own flat normal.
        vertices_.push_back({a, n});
        vertices_.push_back({b, n});
        vertices_.push_back({c, n});
    }

    /// Corners in order around the quad.
    void Quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d) {
        // Splits along the a-c diagonal; when two neighbouring corners coincide, one half is
        // dropped and the other still drawn.
        Triangle(a, b, c);
        Triangle(a, c, d);
    }

    // Moves the list out, so it is the last call on a sink.
    std::vector<MeshVertex> Take() { return std::move(vertices_); }

  private:
    Vec3 inside_;
    std::vector<MeshVertex> vertices_;
};

std::vector<MeshVertex> BuildBox() {
    TriangleSink sink({0, 0, 0});
    const Vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int axis = 0; axis < 3; ++axis) {
        for (float side : {-0.5f, 0.5f}) {
            // The face centre n plus or minus two half-axes gives the corners: axis 0 with side
            // 0.5 is the face at x = 0.5, spanned by y and z.
            const Vec3 n = axes[axis] * side;
            const Vec3 u = axes[(axis + 1) % 3] * 0.5f;
            const Vec3 v = axes[(axis + 2) % 3] * 0.5f;
            sink.Quad(n - u - v, n + u - v, n + u + v, n - u + v);
        }
    }
    return sink.Take();
}

Vec3 OnCircle(float angle, float y) {
    return {0.5f * std::cos(angle), y, 0.5f * std::sin(angle)};
}

// Each segment adds a side quad and one triangle for each cap, so 20 segments make 80 triangles.
std::vector<MeshVertex> BuildCylinder(int segments) {
    TriangleSink sink({0, 0, 0});
    for (int i = 0; i < segments; ++i) {
        const float a0 = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
        const float a1 = 2.0f * kPi * static_cast<float>(i + 1) / static_cast<float>(segments);
        sink.Quad(OnCircle(a0, -0.5f), OnCircle(a1, -0.5f), OnCircle(a1, 0.5f), OnCircle(a0, 0.5f));
        sink.Triangle({0, 0.5f, 0}, OnCircle(a0, 0.5f), OnCircle(a1, 0.5f));
        sink.Triangle({0, -0.5f, 0}, OnCircle(a0, -0.5f), OnCircle(a1, -0.5f));
    }
    return sink.Take();
}

std::vector<MeshVertex> BuildPlane() {
    // The plane has no inside, so a point below it makes its single face look up.
    TriangleSink sink({0, -1, 0});
    sink.Quad({-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f});
    return sink.Take();
}

std::vector<MeshVertex> BuildRamp() {
    // The slope follows y = z, so at z = 0.2 it is 0.2 high and this point lies well under it,
    // inside the wedge.
    TriangleSink sink({0, -0.25f, 0.2f});
    const float l = -0.5f, h = 0.5f;
    sink.Quad({l, l, l}, {h, l, l}, {h, l, h}, {l, l, h});  // floor
    sink.Quad({l, l, h}, {h, l, h}, {h, h, h}, {l, h, h});  // high end
    sink.Quad({l, l, l}, {h, l, l}, {h, h, h}, {l, h, h});  // slope
    for (float x : {l, h}) sink.Triangle({x, l, l}, {x, l, h}, {x, h, h});
    return sink.Take();
}

// Half as many stacks from pole to pole as slices around.
Vec3 OnSphere(int stack, int slice, int segments) {
    // Dividing by segments, not by the stack count, makes half the segments span pole to pole:
    // with 20, stack 10 gives pi.
    const float polar = 2.0f * kPi * static_cast<float>(stack) / static_cast<float>(segments);
    const float around = 2.0f * kPi * static_cast<float>(slice) / static_cast<float>(segments);
    return 0.5f * Vec3{std::sin(polar) * std::cos(around), std::cos(polar),
                       std::sin(polar) * std::sin(around)};
}

std::vector<MeshVertex> BuildSphere(int segments) {
    TriangleSink sink({0, 0, 0});
    for (int stack = 0; stack < segments / 2; ++stack) {
        for (int slice = 0; slice < segments; ++slice) {
            sink.Quad(OnSphere(stack, slice, segments), OnSphere(stack, slice + 1, segments),
                      OnSphere(stack + 1, slice + 1, segments),
                      OnSphere(stack + 1, slice, segments));
        }
    }
    return sink.Take();
}

// Records the buffer now bound to GL_ARRAY_BUFFER into the bound vertex array, so both must be
// bound first. A divisor of 1 steps the attribute once per instance instead of once per vertex.
void FloatAttribute(GLuint location, int components, std::size_t stride, std::size_t offset,
                    bool perInstance) {
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, components, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(stride),
                          reinterpret_cast<const void*>(offset));
    glVertexAttribDivisor(location, perInstance ? 1 : 0);
}

}  // namespace

std::vector<MeshVertex> MeshLibrary::Build(MeshKind kind, int roundSegments) {
    // An odd count would leave the sphere short of its lower pole, as it has segments / 2 stacks.
    // 13 becomes 14, and 3 becomes 4.
    roundSegments = std::max(4, roundSegments + roundSegments % 2);
    switch (kind) {
        case MeshKind::Box:
            return BuildBox();
        case MeshKind::Cylinder:
            return BuildCylinder(roundSegments);
        case MeshKind::Plane:
            return BuildPlane();
        case MeshKind::Ramp:
            return BuildRamp();
        case MeshKind::Sphere:
            return BuildSphere(roundSegments);
    }
    return {};
}

// Expands the index list, so a vertex used by several triangles is repeated and the mesh can be
// drawn without an index buffer. Each index must lie within mesh.vertices.
std::vector<MeshVertex> MeshLibrary::Build(const ModelMesh& mesh) {
    std::vector<MeshVertex> out;
    out.reserve(mesh.indices.size());
    for (std::uint32_t i : mesh.indices) {
        const ModelVertex& v = mesh.vertices[i];
        out.push_back({v.position, v.normal, v.tint});
    }
    return out;
}

MeshLibrary::~MeshLibrary() {
    for (Slot& slot : slots_) Release(slot);
    for (auto& [id, slot] : models_) Release(slot);
}

void MeshLibrary::Release(Slot& slot) {
    // A slot that was never filled owns nothing, so destroying a library before Create makes no GL
    // calls.
    if (slot.vao == 0) return;
    glDeleteVertexArrays(1, &slot.vao);
    glDeleteBuffers(1, &slot.vertexBuffer);
    glDeleteBuffers(1, &slot.instanceBuffer);
}

void MeshLibrary::Create(int roundSegments) {
    for (int k = 0; k < kMeshKindCount; ++k)
        Fill(slots_[static_cast<std::size_t>(k)], Build(static_cast<MeshKind>(k), roundSegments));
}

// Expects an empty slot, since the new names overwrite the old ones. The instance buffer gets no
// storage here; the capacity of 0 makes the first Upload allocate it. The vertex array remembers
// buffer names, so later reallocation needs no new attribute setup.
void MeshLibrary::Fill(Slot& slot, const std::vector<MeshVertex>& vertices) {
    slot.vertexCount = static_cast<int>(vertices.size());
    glGenVertexArrays(1, &slot.vao);
    glGenBuffers(1, &slot.vertexBuffer);
    glGenBuffers(1, &slot.instanceBuffer);
    glBindVertexArray(slot.vao);
    glBindBuffer(GL_ARRAY_BUFFER, slot.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(MeshVertex)),
                 vertices.data(), GL_STATIC_DRAW);
    // Locations 0, 1 and 8, and 2 to 7 below, must match the inputs declared in MeshRenderer's
    // shaders.
    FloatAttribute(0, 3, sizeof(MeshVertex), offsetof(MeshVertex, position), false);
    FloatAttribute(1, 3, sizeof(MeshVertex), offsetof(MeshVertex, normal), false);
    FloatAttribute(8, 3, sizeof(MeshVertex), offsetof(MeshVertex, tint), false);
    glBindBuffer(GL_ARRAY_BUFFER, slot.instanceBuffer);
    // A mat4 attribute takes four locations, one for each column, here 2 to 5.
    for (GLuint column = 0; column < 4; ++column) {
        FloatAttribute(2 + column, 4, sizeof(MeshInstance),
                       offsetof(MeshInstance, model) + column * sizeof(glm::vec4), true);
    }
    FloatAttribute(6, 4, sizeof(MeshInstance), offsetof(MeshInstance, color), true);
    FloatAttribute(7, 4, sizeof(MeshInstance), offsetof(MeshInstance, params), true);
    glBindVertexArray(0);
}

void MeshLibrary::Upload(MeshKind kind, const std::vector<MeshInstance>& instances) {
    Upload(slots_[static_cast<std::size_t>(kind)], instances);
}

void MeshLibrary::Upload(const ModelMesh& mesh, const std::vector<MeshInstance>& instances) {
    // Makes an empty slot for a new id. Later uploads do not read the vertices again, so changed
    // geometry needs a new id.
    Slot& slot = models_[mesh.id];
    if (slot.vao == 0) Fill(slot, Build(mesh));
    Upload(slot, instances);
}

void MeshLibrary::Upload(Slot& slot, const std::vector<MeshInstance>& instances) {
    // The previous instances stay in the buffer, so the caller must skip the draw or pass a count
    // of 0.
    if (instances.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, slot.instanceBuffer);
    const std::size_t bytes = instances.size() * sizeof(MeshInstance);
    if (instances.size() > slot.instanceCapacity) {
        // Doubling keeps a slowly growing list from reallocating each frame: 10 instances reserve
        // 20, and only the 21st reserves again, for 42.
        slot.instanceCapacity = instances.size() * 2;
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(slot.instanceCapacity * sizeof(MeshInstance)), nullptr,
                     GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances.data());
}

std::int64_t MeshLibrary::Draw(MeshKind kind, int count) const {
    return Draw(slots_[static_cast<std::size_t>(kind)], count);
}

std::int64_t MeshLibrary::Draw(const ModelMesh& mesh, int count) const {
    const auto slot = models_.find(mesh.id);
    // A model that was never uploaded draws nothing and counts no triangles.
    return slot == models_.end() ? 0 : Draw(slot->second, count);
}

std::int64_t MeshLibrary::Draw(const Slot& slot, int count) {
    if (count <= 0 || slot.vao == 0) return 0;
    glBindVertexArray(slot.vao);
    glDrawArraysInstanced(GL_TRIANGLES, 0, slot.vertexCount, count);
    // A box has 36 vertices, so 5 instances count 12 * 5 = 60 triangles.
    return static_cast<std::int64_t>(slot.vertexCount / 3) * count;
}

}  // namespace wf
