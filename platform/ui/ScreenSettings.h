#pragma once

#include "platform/core/Math.h"

namespace wf {

/// What the game asks of the device's screen and controls, one of the engine's services. A window
/// or headless build only records the wishes; a phone build's backend would act on them.
class ScreenSettings {
  public:
    bool neverSleep = false;      ///< keep the screen from dimming during play
    bool mobileControls = false;  ///< on-screen sticks and buttons instead of keys and pads
    /// Which on-screen controls, 0..3 (PlayerControls names them): the saved "Controls" setting.
    int controlScheme = 0;
    float dpi = 0.0f;  ///< the display's dots per inch, 0 while unknown (on-screen controls' size)
    /// The renderer draws shadows: the saved "Shadows" (0) when each scene opens, then whatever
    /// the settings panel chooses, in force from the next frame drawn.
    bool shadows = true;
    /// Drawable pixels of the window, written by the window backend each frame; headless runs
    /// keep the reference screen. Interface pieces that depend on the screen's shape read it.
    Vec2 windowPixels{1280.0f, 720.0f};

    /// True on a phone build (Android or iPhone); false on desktop and headless builds.
    static bool IsHandheld();
};

}  // namespace wf
