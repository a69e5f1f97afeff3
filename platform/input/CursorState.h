#pragma once

namespace wf {

/// What the game asks of the window's mouse cursor, one of the engine's services. The window
/// run applies it each frame, and while menus or a dialog are up it always shows the cursor
/// free, whatever was asked.
struct CursorState {
    /// Held in the window and hidden, the mouse still reporting its movement (a look that
    /// turns by the mouse alone).
    bool locked = false;
    bool visible = true;

    /// Gives the cursor back to the player: free and shown.
    void Release() {
        locked = false;
        visible = true;
    }
};

}  // namespace wf
