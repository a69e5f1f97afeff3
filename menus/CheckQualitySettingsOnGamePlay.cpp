#include "menus/CheckQualitySettingsOnGamePlay.h"

#include "menus/MenuMusic.h"
#include "platform/scene/RequiredRef.h"
#include "platform/scene/Scene.h"
#include "platform/store/SavedStore.h"
#include "state/SavedKeys.h"

namespace wf {

void CheckQualitySettingsOnGamePlay::OnFirstRun() {
    const SavedStore& store = GetScene().Services().Get<SavedStore>();
    if (SceneObject* sound = Required(soundSource, *this, "soundSource"))
        sound->SetActive(store.GetInt(keys::kSound, 0) == 0);
    // Arriving from the menu, its music plays on and this scene's copy of it is on its way out.
    if (SceneObject* music = MenuMusic::ThatPlays(Required(musicSource, *this, "musicSource")))
        music->SetActive(store.GetInt(keys::kMusic, 0) == 0);
}

void CheckQualitySettingsOnGamePlay::Describe(
    ComponentInfoBuilder<CheckQualitySettingsOnGamePlay>& d) {
    d.Name("CheckQualitySettingsOnGamePlay");
    d.Field("directionalLight", &CheckQualitySettingsOnGamePlay::directionalLight);
    d.Field("soundSource", &CheckQualitySettingsOnGamePlay::soundSource);
    d.Field("musicSource", &CheckQualitySettingsOnGamePlay::musicSource);
}

}  // namespace wf
