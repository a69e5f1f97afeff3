#include "menus/MenuMusic.h"

#include "platform/audio/SoundSource.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scenes/Engine.h"

namespace wf {

namespace {

/// The kept music that `music`, not kept itself, stands in for; null when there is none.
SceneObject* KeptFor(const SceneObject& music) {
    if (music.KeptAcrossLoads() || !music.Get<MenuMusic>()) return nullptr;
    const Engine* engine = music.GetScene().Services().Find<Engine>();
    SceneObject* kept = engine ? engine->FindKept(music.name) : nullptr;
    return kept && kept != &music && kept->Get<MenuMusic>() ? kept : nullptr;
}

}  // namespace

void MenuMusic::OnCreated() {
    SceneObject& own = Owner();
    if (KeptFor(own)) {
        // Hidden at once, so that no sound source of this copy starts or keeps playing. It stays
        // (not destroyed) so that a dialog reaching for it much later still finds the way on.
        own.SetActive(false);
        return;
    }
    GetScene().KeepAcrossLoads(own);
}

SceneObject* MenuMusic::ThatPlays(SceneObject* music) {
    if (!music) return nullptr;
    SceneObject* kept = KeptFor(*music);
    return kept ? kept : music;
}

SoundSource* MenuMusic::ThatPlays(SoundSource* music) {
    if (!music) return nullptr;
    SceneObject* playing = ThatPlays(&music->Owner());
    SoundSource* source = playing->Get<SoundSource>();
    return source ? source : music;
}

void MenuMusic::Describe(ComponentInfoBuilder<MenuMusic>& d) {
    d.Name("MenuMusic");
}

}  // namespace wf
