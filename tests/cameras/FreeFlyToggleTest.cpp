/*
 * Drives the F1 toggle the way a window loop would, passing its input through Route before each
 * engine frame. The tests look at two results: which input the game is given, and whether a
 * free-fly camera exists. One covers switching on and off within a scene, the other a scene change
 * while flying.
 */
#include <gtest/gtest.h>

#include "cameras/FreeFlyToggle.h"
#include "platform/input/InputState.h"
#include "tests/support/GameFixture.h"

namespace wf::test {
namespace {

using nlohmann::json;

constexpr float kStep = 1.0f / 60.0f;

class FreeFlyToggleTest : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        engine_->Services().Borrow(input_);
        Open({{"objects",
               {{{"name", "Camera"}, {"tag", "FollowCamera"}, {"position", {0, 4, -10}}}}}});
    }

    /// One frame of the window: its input phase through the toggle, then the engine's frame.
    const InputState& Frame() {
        // Route comes first so that the engine's frame sees the outcome of this frame's F1, and
        // BeginFrame comes last so that a key press counts for one frame only.
        const InputState& played = toggle_.Route(GetScene(), input_, eye_, kIdentityRotation);
        engine_->Frame(kStep);
        input_.BeginFrame();
        return played;
    }
    // Sets both the press and the held state. BeginFrame ends the press, but the key stays down
    // until Hold releases it.
    void Press(Key key) {
        input_.pressed[static_cast<std::size_t>(key)] = true;
        input_.down[static_cast<std::size_t>(key)] = true;
    }
    void Hold(Key key, bool down) { input_.down[static_cast<std::size_t>(key)] = down; }

    InputState input_;
    FreeFlyToggle toggle_;
    // Differs from the scene camera's (0, 4, -10), so the tests can tell that flying starts from
    // the view passed to Route and not from the scene's camera.
    Vec3 eye_{2, 5, -12};
};

TEST_F(FreeFlyToggleTest, F1FliesFromTheViewWhileTheGameGetsNoInputAndF1HandsItBack) {
    Hold(Key::Up, true);
    input_.pointerDown = true;
    EXPECT_TRUE(Frame().Down(Key::Up)) << "off: the game gets the window's input";
    EXPECT_EQ(toggle_.Eye(), nullptr);

    Press(Key::F1);
    const InputState& flying = Frame();
    Hold(Key::F1, false);
    ASSERT_NE(toggle_.Eye(), nullptr);
    EXPECT_FALSE(flying.Down(Key::Up)) << "the car is not driven while the camera flies";
    EXPECT_FALSE(flying.pointerDown) << "nor are the menus pressed";
    EXPECT_LT(glm::distance(toggle_.Eye()->placement.Position(), eye_), 1e-4f);

    Hold(Key::W, true);
    Frame();
    // The view has no rotation and looks along +z, so one 1/60 s frame on W adds 10 units to z.
    EXPECT_NEAR(toggle_.Eye()->placement.Position().z, eye_.z + 10.0f, 1e-3f)
        << "the keys fly the camera";
    Hold(Key::W, false);

    // Up has been held since the start of the test, so the game sees it again in the very frame
    // that ends the flight.
    Press(Key::F1);
    EXPECT_TRUE(Frame().Down(Key::Up)) << "the game has its input back";
    EXPECT_EQ(toggle_.Eye(), nullptr);
    EXPECT_EQ(GetScene().FindByName("FreeFlyCamera"), nullptr);
    EXPECT_EQ(GetScene().FindByName("CameraMount"), nullptr);
    EXPECT_LT(glm::distance(At("/Camera").placement.Position(), Vec3{0, 4, -10}), 1e-6f);
}

TEST_F(FreeFlyToggleTest, AnotherSceneOpeningTurnsItOff) {
    Press(Key::F1);
    Frame();
    ASSERT_NE(toggle_.Eye(), nullptr);
    Open({{"objects", {{{"name", "Elsewhere"}}}}});
    EXPECT_EQ(toggle_.Eye(), nullptr);
    Hold(Key::Up, true);
    EXPECT_TRUE(Frame().Down(Key::Up));
    // F1 was never released after the first press, and the frame before this one stayed off in
    // spite of it. A new press is what toggles, not the held key.
    Press(Key::F1);
    Frame();
    EXPECT_NE(toggle_.Eye(), nullptr) << "and F1 turns it on in the new scene";
}

}  // namespace
}  // namespace wf::test
