#pragma once

#include "platform/models/ModelMesh.h"

namespace wf {

/// Coarser copies of a mesh for drawing far away (levels of detail).
class ModelSimplifier {
  public:
    /// A copy with at most about `share` (0..1) of the triangles, and never fewer than one
    /// triangle while the mesh has any. Edges between colours are kept where the budget allows;
    /// small pieces go first when it does not. The copy is flat-shaded like the original.
    static ModelMesh Simplify(const ModelMesh& mesh, float share);
};

}  // namespace wf
