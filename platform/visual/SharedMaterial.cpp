/*
 * Exposes the texture offset to scene data as the material's one field.
 */
#include "platform/visual/SharedMaterial.h"

namespace wf {

void SharedMaterial::Describe(ComponentInfoBuilder<SharedMaterial>& d) {
    d.Name("SharedMaterial");
    d.Field("mainTextureOffset", &SharedMaterial::mainTextureOffset);
}

}  // namespace wf
