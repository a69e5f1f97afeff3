/*
 * Asks the Engine for a scene by build index rather than by name, and does nothing when there is
 * no Engine service.
 */
#include "menus/MiniGameIndex.h"

#include "platform/scene/Scene.h"
#include "platform/scenes/Engine.h"

namespace wf {

void MiniGameIndex::LoadScene() {
    if (Engine* engine = GetScene().Services().Find<Engine>()) engine->RequestLoad(0);
}

void MiniGameIndex::Describe(ComponentInfoBuilder<MiniGameIndex>& d) {
    d.Name("MiniGameIndex");
    d.Operation("LoadScene", &MiniGameIndex::LoadScene);
}

}  // namespace wf
