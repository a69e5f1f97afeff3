#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "platform/render/Window.h"
#include "tests/platform/render/RenderTestSupport.h"

namespace wf {
namespace {

// Whatever the video driver allows, the window says truly whether it holds the cursor, and a
// release always frees it.
TEST(WindowCursor, LockingAndReleasingIsWhatTheWindowReports) {
    WF_OPEN_WINDOW_OR_SKIP(window, 320, 180);
    EXPECT_FALSE(window->CursorLocked()) << "a new window leaves the cursor free";
    window->SetCursorLocked(true);
    EXPECT_EQ(window->CursorLocked(), SDL_GetRelativeMouseMode() == SDL_TRUE);
    window->SetCursorLocked(false);
    EXPECT_FALSE(window->CursorLocked());
    EXPECT_EQ(SDL_GetRelativeMouseMode(), SDL_FALSE);
}

TEST(WindowCursor, HidingAndShowingTheCursor) {
    WF_OPEN_WINDOW_OR_SKIP(window, 320, 180);
    EXPECT_TRUE(window->CursorVisible());
    window->SetCursorVisible(false);
    EXPECT_FALSE(window->CursorVisible());
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    window->SetCursorVisible(true);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
}

}  // namespace
}  // namespace wf
