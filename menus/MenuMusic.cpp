#include "menus/MenuMusic.h"

#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scenes/Engine.h"

namespace wf {

void MenuMusic::OnCreated() {
    SceneObject& own = Owner();
    const Engine* engine = GetScene().Services().Find<Engine>();
    const SceneObject* kept = engine ? engine->FindKept(own.name) : nullptr;
    if (kept && kept != &own && kept->Get<MenuMusic>()) {
        // Hidden at once, so that no sound source of this copy starts or keeps playing until
        // the end of the frame takes the object.
        own.SetActive(false);
        GetScene().Destroy(own);
        return;
    }
    GetScene().KeepAcrossLoads(own);
}

SceneObject* MenuMusic::ThatPlays(SceneObject* music) {
    if (!music || !music->IsDestroying() || !music->Get<MenuMusic>()) return music;
    const Engine* engine = music->GetScene().Services().Find<Engine>();
    SceneObject* kept = engine ? engine->FindKept(music->name) : nullptr;
    return kept ? kept : music;
}

void MenuMusic::Describe(ComponentInfoBuilder<MenuMusic>& d) {
    d.Name("MenuMusic");
}

}  // namespace wf
