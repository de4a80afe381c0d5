/*
 * Drives Input the way a platform layer would, by setting keys, buttons and touches, and reads the
 * state back as game code does. BeginFrame() marks the frame boundary: it clears the down and up
 * edges, settles new touches and drops ended ones, while held state stays.
 */
#include "engine/platform/Input.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

class InputTest : public ::testing::Test {
protected:
    // Input is static, so state is cleared on both sides of a test to keep a held key from leaking
    // into the next.
    void SetUp() override { Input::Reset(); }
    void TearDown() override { Input::Reset(); }
};

TEST_F(InputTest, KeyEdgesLastOneFrame) {
    Input::SetKey(KeyCode::Space, true);
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space));
    Input::SetKey(KeyCode::Space, true);  // key repeat is not a new press
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space));
    Input::SetKey(KeyCode::Space, false);
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::Space));
}

TEST_F(InputTest, MouseButtonsAndOutOfRangeButtons) {
    Input::SetMousePosition({10, 20});
    Input::SetMouseButton(0, true);
    Input::SetMouseButton(7, true);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    // Button 7 is out of range: setting it is ignored and reading it gives false.
    EXPECT_FALSE(Input::GetMouseButton(7));
    EXPECT_EQ(Input::mousePosition(), Vector2(10, 20));
    Input::BeginFrame();
    Input::SetMouseButton(0, false);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
}

TEST_F(InputTest, TouchesAdvanceThroughTheirPhases) {
    Input::SetTouch({3, {5, 5}, TouchPhase::Began});
    ASSERT_EQ(Input::touchCount(), 1);
    Input::BeginFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    Input::SetTouch({3, {6, 5}, TouchPhase::Moved});
    Input::SetTouch({4, {1, 1}, TouchPhase::Began});
    // Finger 3 updates its existing entry while the new finger 4 adds one, hence two touches.
    EXPECT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(6, 5));
    Input::SetTouch({3, {6, 5}, TouchPhase::Ended});
    Input::BeginFrame();
    ASSERT_EQ(Input::touchCount(), 1);
    // Finger 3 ended and is gone after BeginFrame(), so finger 4 moves down to index 0. Game code
    // should track fingerId, not the index.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 4);
}

TEST_F(InputTest, BackReachesListeners) {
    int backs = 0;
    int id = Input::onBack().AddListener([&] { ++backs; });
    Input::SendBack();
    EXPECT_EQ(backs, 1);
    Input::onBack().RemoveListener(id);
}

}  // namespace
}  // namespace engine
