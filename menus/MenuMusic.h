#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/ComponentInfo.h"

namespace wf {

class SceneObject;
class SoundSource;

/// The one music of the run, carried through every scene: the first music object created keeps
/// itself across scene loads. Every later scene's music object of the same name (the menu
/// opened again, or the arena's own music) hides itself before it makes a sound and stays,
/// silent, as the object its scene's references name; those references reach the music that
/// plays through ThatPlays.
class MenuMusic : public Component {
  public:
    /// The music that plays for `music`: the kept one when `music` is a later copy standing
    /// in for it, else `music` itself. Whatever shows, hides or turns the music down calls this
    /// on the object its scene names.
    static SceneObject* ThatPlays(SceneObject* music);
    /// The same for the music's sound source.
    static SoundSource* ThatPlays(SoundSource* music);

    static void Describe(ComponentInfoBuilder<MenuMusic>& d);

  protected:
    void OnCreated() override;
};

}  // namespace wf
