/*
 * Exposes the mesh holder's fields to scene data by name and attaches a check that refuses a model
 * name nothing can draw.
 */
#include "platform/visual/MeshHolder.h"

#include "platform/models/ModelLibrary.h"
#include "platform/scene/Scene.h"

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
    d.Field("model", &MeshHolder::model);
    d.Validate(&MeshHolder::CheckModel);
}

std::string MeshHolder::CheckModel() const {
    // Empty text means no complaint. A holder without a model passes before the library is looked
    // up, so it needs none.
    if (model.empty()) return "";
    ModelLibrary* library = GetScene().Services().Find<ModelLibrary>();
    if (!library) return "no model library to draw \"" + model + "\" from";
    std::string error;
    // The library's own message becomes the complaint.
    return library->Find(model, &error) ? "" : error;
}

}  // namespace wf
