/*
 * Turns mesh names into meshes and keeps what it makes. A name is split into model, node and
 * level; the model's file is loaded once, the base mesh is a node's own or all nodes joined, and a
 * level is simplified from that base. Callers only borrow the pointers: the meshes are held
 * through models_ and made_, from which nothing is removed here. A failed load is remembered with
 * its message, so the file is not read again.
 */
#include "platform/models/ModelLibrary.h"

#include <charconv>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/models/ModelSimplifier.h"

namespace wf {

namespace {

// "Brute/Body#lod1" -> model "Brute", node "Body", level 1.
struct MeshName {
    // Both views point into the text given to Split, which must outlive them.
    std::string_view model;
    std::string_view node;  ///< empty for the whole model
    int level = 0;
    bool valid = true;
};

MeshName Split(std::string_view name) {
    MeshName out;
    if (const auto hash = name.find('#'); hash != std::string_view::npos) {
        const std::string_view level = name.substr(hash + 1);
        const char* end = level.data() + level.size();
        // The prefix must match before data() + 3 is formed. The digits must run to the end, so
        // "lod2x" is refused; a number too large for int leaves level at 0, which the range check
        // refuses.
        out.valid = level.starts_with("lod") &&
                    std::from_chars(level.data() + 3, end, out.level).ptr == end &&
                    out.level >= 1 && out.level <= ModelLibrary::kLodLevels;
        name = name.substr(0, hash);
    }
    const auto slash = name.find('/');
    out.model = name.substr(0, slash);
    if (slash != std::string_view::npos) out.node = name.substr(slash + 1);
    // "Brute/" is refused here rather than read as the whole model.
    out.valid =
        out.valid && !out.model.empty() && (slash == std::string_view::npos || !out.node.empty());
    return out;
}

// Every node's mesh put where the file places the node, as one mesh.
ModelMesh Whole(const ModelFile& file) {
    ModelMesh out;
    for (const ModelNode& node : file.Nodes()) {
        // A vertex is turned first and then moved. Nodes carry no scale, so the rotation alone is
        // enough for the normals.
        const Mat4 place =
            glm::translate(Mat4{1.0f}, node.translation) * glm::mat4_cast(node.rotation);
        const auto base = static_cast<std::uint32_t>(out.vertices.size());
        for (const ModelVertex& v : node.mesh->vertices) {
            out.vertices.push_back(
                {Vec3(place * glm::vec4(v.position, 1.0f)), node.rotation * v.normal, v.tint});
        }
        for (std::uint32_t i : node.mesh->indices) out.indices.push_back(base + i);
    }
    return out;
}

}  // namespace

ModelLibrary::ModelLibrary(std::string folder) : folder_(std::move(folder)) {}

std::string ModelLibrary::FileOf(std::string_view name) const {
    return folder_ + "/" + std::string(Split(name).model) + ".glb";
}

const ModelMesh* ModelLibrary::Find(std::string_view name, std::string* error) {
    if (const auto known = byName_.find(name); known != byName_.end()) return known->second;
    const ModelMesh* mesh = Build(name, error);
    // Only successes are kept; a name that failed goes through Build again and gets its reason
    // again.
    if (mesh) byName_.emplace(std::string(name), mesh);
    return mesh;
}

const ModelMesh* ModelLibrary::Coarsest(std::string_view name) {
    if (const auto known = coarsest_.find(name); known != coarsest_.end()) return known->second;
    const ModelMesh* mesh = nullptr;
    // Asking for the full name first catches a bad level that cutting at '#' would hide:
    // "Brute#lod9" gives null, while "Brute#lod1" leads to "Brute#lod2".
    if (Find(name)) {
        const std::string_view base = name.substr(0, name.find('#'));
        mesh = Find(std::string(base) + "#lod" + std::to_string(kLodLevels));
    }
    // Null is stored too, so a name that failed stays null from then on.
    coarsest_.emplace(std::string(name), mesh);
    return mesh;
}

ModelLibrary::Model& ModelLibrary::Load(std::string_view modelName) {
    if (const auto known = models_.find(modelName); known != models_.end()) return known->second;
    Model model;
    try {
        model.file = std::make_unique<ModelFile>(ModelFile::Load(FileOf(modelName)));
    } catch (const ModelFileError& e) {
        model.error = e.what();
    }
    return models_.emplace(std::string(modelName), std::move(model)).first->second;
}

const ModelMesh* ModelLibrary::Build(std::string_view name, std::string* error) {
    const auto fail = [&](const std::string& why) -> const ModelMesh* {
        if (error) *error = why;
        return nullptr;
    };
    const MeshName parts = Split(name);
    if (!parts.valid)
        return fail("model \"" + std::string(name) +
                    "\" is not <model>, <model>/<node>, or either with #lod1 or #lod2");
    const Model& model = Load(parts.model);
    if (!model.file) return fail(model.error);
    const std::string full =
        std::string(parts.model) + (parts.node.empty() ? "" : "/") + std::string(parts.node);
    std::shared_ptr<const ModelMesh> base;
    if (parts.node.empty()) {
        auto& whole = made_[full];
        if (!whole) whole = std::make_shared<ModelMesh>(Whole(*model.file));
        base = whole;
    } else if (const ModelNode* node = model.file->Find(parts.node)) {
        base = node->mesh;
    } else {
        return fail("model file " + model.file->Path() + ": no node \"" + std::string(parts.node) +
                    "\"");
    }
    if (parts.level == 0) return base.get();
    auto& level = made_[std::string(name)];
    if (!level) {
        // Levels count from 1 and shares from 0: level 2 takes kLodShares[1], 0.15, so a base of
        // 1000 triangles aims at 150. Each level starts from the full mesh, not from the level
        // before it.
        level = std::make_shared<ModelMesh>(ModelSimplifier::Simplify(
            *base, kLodShares[static_cast<std::size_t>(parts.level - 1)]));
    }
    return level.get();
}

}  // namespace wf
