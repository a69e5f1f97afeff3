/*
 * Adds up the vertex and index counts of the meshes in the owner's object tree and logs the two
 * sums on one line at each showing.
 */
#include "cameras/ListMeshVertCount.h"

#include <optional>

#include "platform/core/Log.h"
#include "platform/scene/SceneObject.h"
#include "platform/visual/MeshHolder.h"
#include "platform/visual/MeshShape.h"

namespace wf {

namespace {

// Adds to the caller's totals rather than returning its own, so one pair of 64-bit counters runs
// through the whole recursion. Active state is not tested, which is why hidden objects count too.
void Sum(const SceneObject& object, long long& vertices, long long& indices) {
    for (const auto& c : object.Components()) {
        const auto* mesh = dynamic_cast<const MeshHolder*>(c.get());
        if (!mesh) continue;
        // A kind that yields no shape adds nothing to either sum.
        if (const std::optional<MeshShape> shape = MeshShape::Of(mesh->kind)) {
            vertices += shape->vertices;
            indices += shape->indices;
        }
    }
    for (const SceneObject* child : object.Children()) Sum(*child, vertices, indices);
}

}  // namespace

std::string ListMeshVertCount::Line(const SceneObject& root) {
    long long vertices = 0;
    long long indices = 0;
    Sum(root, vertices, indices);
    return root.name + " Vertices " + std::to_string(vertices) + "  Triangles " +
           std::to_string(indices);
}

void ListMeshVertCount::OnShown() {
    Log::Line(Line(Owner()));
}

void ListMeshVertCount::Describe(ComponentInfoBuilder<ListMeshVertCount>& d) {
    d.Name("ListMeshVertCount");
}

}  // namespace wf
