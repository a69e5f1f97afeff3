#pragma once

#include <optional>

namespace wf {

/// The size of a mesh holder's unit mesh as an indexed mesh: corners of one face that share a
/// position are one vertex, and every triangle takes three indices. The renderer's triangle
/// lists (MeshLibrary::Build) hold the same faces; a test keeps the two in step.
struct MeshShape {
    int vertices = 0;
    int indices = 0;

    /// The shape of a MeshHolder kind; empty for a kind that has no mesh.
    static std::optional<MeshShape> Of(int kind);
};

}  // namespace wf
