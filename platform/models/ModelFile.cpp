/*
 * Reads a glTF file into a flat list of nodes, each with a translation, a rotation and a mesh it
 * may share. Load parses the file with tinygltf and then walks the nodes; the first node to use a
 * mesh has its primitives joined into one, and later nodes reuse the result. Vertex and index data
 * is copied out through one reader that checks it against its buffer view and buffer. A failed
 * check throws ModelFileError, so a half-built model is never returned.
 */
#include "platform/models/ModelFile.h"

#include <tiny_gltf.h>

#include <cstring>
#include <filesystem>
#include <map>

namespace wf {

namespace {

constexpr int kTriangles = TINYGLTF_MODE_TRIANGLES;

// Never returns, so the checks below need no else branch: what follows a failed one is not
// reached.
[[noreturn]] void Fail(const std::string& path, const std::string& why) {
    throw ModelFileError("model file " + path + ": " + why);
}

// Reads one accessor's elements as floats or indices, refusing any that reach past its buffer.
class AccessorReader {
  public:
    // Keeps references, not copies: the model and the path must outlive the reader, as both do in
    // Load.
    AccessorReader(const tinygltf::Model& model, const std::string& path)
        : model_(model), path_(path) {}

    std::vector<Vec3> Vectors(int index, const char* what) const {
        const tinygltf::Accessor& a = Accessor(index, what);
        if (a.type != TINYGLTF_TYPE_VEC3 || a.componentType != TINYGLTF_COMPONENT_TYPE_FLOAT)
            Fail(path_, std::string(what) + " is not a list of three floats");
        // Filled by raw 12-byte copies, which relies on Vec3 being three packed floats. A count of
        // 0 gives an empty list.
        std::vector<Vec3> out(a.count);
        Each(a, sizeof(float) * 3, what,
             [&](std::size_t i, const unsigned char* at) { std::memcpy(&out[i], at, 12); });
        return out;
    }

    std::vector<std::uint32_t> Indices(int index) const {
        const tinygltf::Accessor& a = Accessor(index, "indices");
        // Used only after the check below has let through just the three unsigned types, so by
        // then it is 1, 2 or 4.
        const int size =
            tinygltf::GetComponentSizeInBytes(static_cast<std::uint32_t>(a.componentType));
        if (a.type != TINYGLTF_TYPE_SCALAR ||
            (a.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE &&
             a.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT &&
             a.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT))
            Fail(path_, "indices are not unsigned integers");
        std::vector<std::uint32_t> out(a.count);
        Each(a, static_cast<std::size_t>(size), "indices",
             [&](std::size_t i, const unsigned char* at) {
                 std::uint32_t v = 0;
                 // Each width is widened to 32 bits. The wider ones are copied rather than read
                 // through a cast pointer, since the bytes may not be aligned for their type.
                 if (size == 1) v = *at;
                 if (size == 2) {
                     std::uint16_t s = 0;
                     std::memcpy(&s, at, 2);
                     v = s;
                 }
                 if (size == 4) std::memcpy(&v, at, 4);
                 out[i] = v;
             });
        return out;
    }

  private:
    const tinygltf::Accessor& Accessor(int index, const char* what) const {
        if (index < 0 || index >= static_cast<int>(model_.accessors.size()))
            Fail(path_, std::string(what) + " names no accessor");
        return model_.accessors[static_cast<std::size_t>(index)];
    }

    template <typename Visit>
    void Each(const tinygltf::Accessor& a, std::size_t elementBytes, const char* what,
              Visit visit) const {
        // Leaves before the sums below, where a count of 0 would make count - 1 wrap round to a
        // huge number.
        if (a.count == 0) return;
        if (a.bufferView < 0 || a.bufferView >= static_cast<int>(model_.bufferViews.size()))
            Fail(path_, std::string(what) + " has no buffer view");
        const tinygltf::BufferView& view =
            model_.bufferViews[static_cast<std::size_t>(a.bufferView)];
        if (view.buffer < 0 || view.buffer >= static_cast<int>(model_.buffers.size()))
            Fail(path_, std::string(what) + " has no buffer");
        const std::vector<unsigned char>& data =
            model_.buffers[static_cast<std::size_t>(view.buffer)].data;
        // A stride of 0 means the elements are packed, so the step is the element's own size.
        const std::size_t stride = view.byteStride != 0 ? view.byteStride : elementBytes;
        const std::size_t start = view.byteOffset + a.byteOffset;
        // The last element needs only its own bytes, not a full stride: three 12-byte vectors with
        // a stride of 24, starting at 0, end at 24 * 2 + 12 = 60, not 72.
        const std::size_t end = start + stride * (a.count - 1) + elementBytes;
        if (stride < elementBytes || end > view.byteOffset + view.byteLength || end > data.size())
            Fail(path_, std::string(what) + " reaches past the end of its buffer");
        for (std::size_t i = 0; i < a.count; ++i) visit(i, data.data() + start + i * stride);
    }

    const tinygltf::Model& model_;
    const std::string& path_;
};

// A missing material, or a colour with fewer than three parts, gives white, which changes nothing
// when multiplied in. A fourth part, alpha, is ignored.
Vec3 TintOf(const tinygltf::Model& model, int material) {
    if (material < 0 || material >= static_cast<int>(model.materials.size())) return Vec3{1.0f};
    const std::vector<double>& c =
        model.materials[static_cast<std::size_t>(material)].pbrMetallicRoughness.baseColorFactor;
    if (c.size() < 3) return Vec3{1.0f};
    return {static_cast<float>(c[0]), static_cast<float>(c[1]), static_cast<float>(c[2])};
}

// Each triangle primitive joins the mesh; corners without normals take their face's.
void AddPrimitive(const tinygltf::Model& model, const tinygltf::Primitive& primitive,
                  const AccessorReader& reader, const std::string& path, ModelMesh& mesh) {
    // -1 is tinygltf's value for a mode that was not set, and glTF's default is triangles. Points,
    // lines, strips and fans are skipped without an error; Load complains only when no node is
    // left with triangles.
    if (primitive.mode != kTriangles && primitive.mode != -1) return;
    const auto position = primitive.attributes.find("POSITION");
    if (position == primitive.attributes.end()) Fail(path, "a primitive has no positions");
    const std::vector<Vec3> points = reader.Vectors(position->second, "positions");
    std::vector<Vec3> normals;
    if (const auto n = primitive.attributes.find("NORMAL"); n != primitive.attributes.end()) {
        normals = reader.Vectors(n->second, "normals");
        if (normals.size() != points.size()) Fail(path, "normals and positions differ in count");
    }
    std::vector<std::uint32_t> indices;
    if (primitive.indices >= 0) {
        indices = reader.Indices(primitive.indices);
    } else {
        // Without an index list the points are taken in order: 6 points give 0 to 5, two
        // triangles.
        for (std::uint32_t i = 0; i < points.size(); ++i) indices.push_back(i);
    }
    // The loop below reads three indices at a time, so one or two left over would send it past the
    // end.
    if (indices.size() % 3 != 0) Fail(path, "a triangle list does not come in threes");
    const Vec3 tint = TintOf(model, primitive.material);
    // Taken before this primitive's vertices go in, because its indices count from 0 and the
    // mesh's from the start of the joined list. With 8 vertices already there, index 2 becomes 10.
    const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Vec3 normal = normals.empty() ? Vec3{0.0f} : normals[i];
        mesh.vertices.push_back({points[i], normal, tint});
    }
    for (std::size_t t = 0; t < indices.size(); t += 3) {
        for (std::size_t k = 0; k < 3; ++k) {
            // All three corners pass this check before points is read with them below.
            if (indices[t + k] >= points.size()) Fail(path, "an index points past the vertices");
            mesh.indices.push_back(base + indices[t + k]);
        }
        if (!normals.empty()) continue;
        const Vec3& a = points[indices[t]];
        const Vec3 n = glm::cross(points[indices[t + 1]] - a, points[indices[t + 2]] - a);
        // A triangle without area gives a zero vector, which cannot be normalized, so it sets no
        // normal. Otherwise the winding decides the side: (0,0,0), (1,0,0), (0,1,0) gives (0,0,1).
        if (glm::length(n) > 0.0f) {
            for (std::size_t k = 0; k < 3; ++k)
                mesh.vertices[base + indices[t + k]].normal = glm::normalize(n);
        }
    }
}

tinygltf::Model Parse(const std::string& path) {
    std::error_code ec;
    // The overload with an error code does not throw, so a path that cannot be examined is also
    // reported as not found.
    if (!std::filesystem::is_regular_file(path, ec)) Fail(path, "not found");
    tinygltf::TinyGLTF gltf;
    tinygltf::Model model;
    std::string error;
    std::string warning;
    const bool binary = std::filesystem::path(path).extension() == ".glb";
    const bool read = binary ? gltf.LoadBinaryFromFile(&model, &error, &warning, path)
                             : gltf.LoadASCIIFromFile(&model, &error, &warning, path);
    if (!read) Fail(path, error.empty() ? "not a glTF model" : error);
    return model;
}

void PlaceNode(const tinygltf::Node& node, ModelNode& out) {
    if (node.translation.size() == 3) {
        out.translation = {static_cast<float>(node.translation[0]),
                           static_cast<float>(node.translation[1]),
                           static_cast<float>(node.translation[2])};
    } else if (node.matrix.size() == 16) {
        // glTF matrices are stored column by column, which puts the translation in elements 12 to
        // 14.
        out.translation = {static_cast<float>(node.matrix[12]), static_cast<float>(node.matrix[13]),
                           static_cast<float>(node.matrix[14])};
    }
    if (node.rotation.size() == 4) {
        // glTF stores x, y, z, w while Quat takes w first: 0, 0, 0, 1 becomes Quat{1, 0, 0, 0}, no
        // turn.
        out.rotation = glm::normalize(
            Quat{static_cast<float>(node.rotation[3]), static_cast<float>(node.rotation[0]),
                 static_cast<float>(node.rotation[1]), static_cast<float>(node.rotation[2])});
    }
}

}  // namespace

ModelFile ModelFile::Load(const std::string& path) {
    const tinygltf::Model model = Parse(path);
    const AccessorReader reader(model, path);
    ModelFile file;
    file.path_ = path;
    std::map<int, std::shared_ptr<const ModelMesh>> meshes;
    for (std::size_t i = 0; i < model.nodes.size(); ++i) {
        const tinygltf::Node& node = model.nodes[i];
        if (node.mesh < 0) continue;
        if (node.mesh >= static_cast<int>(model.meshes.size())) Fail(path, "a node names no mesh");
        // A reference into the map, null the first time this mesh index is met, so the assignment
        // below also files the mesh for later nodes. One without triangles is filed too and not
        // built again.
        std::shared_ptr<const ModelMesh>& mesh = meshes[node.mesh];
        if (!mesh) {
            auto built = std::make_shared<ModelMesh>();
            for (const tinygltf::Primitive& p :
                 model.meshes[static_cast<std::size_t>(node.mesh)].primitives)
                AddPrimitive(model, p, reader, path, *built);
            mesh = std::move(built);
        }
        if (mesh->TriangleCount() == 0) continue;
        ModelNode out;
        // The fallback uses the node's place among all nodes in the file, so the number does not
        // depend on how many were skipped.
        out.name = node.name.empty() ? "node" + std::to_string(i) : node.name;
        PlaceNode(node, out);
        out.mesh = mesh;
        file.nodes_.push_back(std::move(out));
    }
    if (file.nodes_.empty()) Fail(path, "holds no triangle mesh");
    return file;
}

// The first match in file order wins when names repeat. The pointer leads into nodes_, so it must
// not outlive them.
const ModelNode* ModelFile::Find(std::string_view name) const {
    for (const ModelNode& node : nodes_) {
        if (node.name == name) return &node;
    }
    return nullptr;
}

}  // namespace wf
