#include "menus/CheckQualitySettingsOnGamePlay.h"

#include "platform/scene/RequiredRef.h"
#include "platform/scene/Scene.h"
#include "platform/store/SavedStore.h"
#include "state/SavedKeys.h"

namespace wf {

void CheckQualitySettingsOnGamePlay::OnFirstRun() {
    const SavedStore& store = GetScene().Services().Get<SavedStore>();
    if (SceneObject* sound = Required(soundSource, *this, "soundSource"))
        sound->SetActive(store.GetInt(keys::kSound, 0) == 0);
    if (SceneObject* music = Required(musicSource, *this, "musicSource"))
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
