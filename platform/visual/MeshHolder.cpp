#include "platform/visual/MeshHolder.h"

namespace wf {

void MeshHolder::Describe(ComponentInfoBuilder<MeshHolder>& d) {
    d.Name("MeshHolder");
    d.Field("kind", &MeshHolder::kind);
    d.Field("color", &MeshHolder::color);
    d.Field("pattern", &MeshHolder::pattern);
    d.Field("textureOffset", &MeshHolder::textureOffset);
    d.Field("material", &MeshHolder::material);
    d.Field("burnt", &MeshHolder::burnt);
    d.Field("offset", &MeshHolder::offset);
    d.Field("size", &MeshHolder::size);
}

}  // namespace wf
