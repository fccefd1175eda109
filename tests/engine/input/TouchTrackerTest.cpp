// The frame's touches from raw finger events: phases, movement, taps between frames, several
// fingers and cancelling.
#include "engine/input/TouchTracker.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Each call to Frame() counts as one frame: it reports the raw events since the last call and
// moves the tracker on, so the calls here must stay in this order.
TEST(TouchTrackerTest, AFingerBeginsMovesRestsAndEnds) {
    TouchTracker tracker;
    tracker.Down(0, {10, 20});
    auto touches = tracker.Frame();
    ASSERT_EQ(touches.size(), 1u);
    EXPECT_EQ(touches[0].phase, TouchPhase::Began);
    EXPECT_EQ(touches[0].position, glm::vec2(10, 20));

    // Two moves within one frame merge into a single Moved. The delta runs from the position last
    // reported, (10, 20), to the newest one, (16, 25), which gives (6, 5) and not the last step's
    // (1, 7).
    tracker.Move(0, {15, 18});
    tracker.Move(0, {16, 25});
    touches = tracker.Frame();
    ASSERT_EQ(touches.size(), 1u);
    EXPECT_EQ(touches[0].phase, TouchPhase::Moved);
    EXPECT_EQ(touches[0].deltaPosition, glm::vec2(6, 5));

    EXPECT_EQ(tracker.Frame().at(0).phase, TouchPhase::Stationary);

    // The lift brings its own position, so the ending touch can still move: (16, 25) to (17, 25)
    // is (1, 0). It is reported once and then gone.
    tracker.Up(0, {17, 25});
    touches = tracker.Frame();
    ASSERT_EQ(touches.size(), 1u);
    EXPECT_EQ(touches[0].phase, TouchPhase::Ended);
    EXPECT_EQ(touches[0].deltaPosition, glm::vec2(1, 0));
    EXPECT_TRUE(tracker.Frame().empty());
}

TEST(TouchTrackerTest, ATapBetweenTwoFramesStillBeginsAndEnds) {
    TouchTracker tracker;
    tracker.Down(3, {5, 5});
    tracker.Move(3, {6, 5});
    tracker.Up(3, {7, 5});
    // The raw state is already up, while the reported touch has yet to begin; the two are kept
    // apart so that a quick tap is not lost.
    EXPECT_FALSE(tracker.IsDown(3));
    auto touches = tracker.Frame();
    ASSERT_EQ(touches.size(), 1u);
    EXPECT_EQ(touches[0].phase, TouchPhase::Began);
    // Began shows where the finger landed; the later move and lift wait for the next frame's
    // Ended.
    EXPECT_EQ(touches[0].position, glm::vec2(5, 5));
    touches = tracker.Frame();
    ASSERT_EQ(touches.size(), 1u);
    EXPECT_EQ(touches[0].phase, TouchPhase::Ended);
    EXPECT_EQ(touches[0].position, glm::vec2(7, 5));
    EXPECT_TRUE(tracker.Frame().empty());
}

TEST(TouchTrackerTest, FingersKeepTheirOrderAndCancelTogether) {
    TouchTracker tracker;
    tracker.Down(7, {1, 1});
    tracker.Down(2, {2, 2});
    auto touches = tracker.Frame();
    ASSERT_EQ(touches.size(), 2u);
    // The order is that of landing, not of the ids: 7 came down before 2.
    EXPECT_EQ(touches[0].fingerId, 7);
    EXPECT_EQ(touches[1].fingerId, 2);

    tracker.Up(7, {1, 1});
    tracker.Move(2, {3, 3});
    touches = tracker.Frame();
    ASSERT_EQ(touches.size(), 2u);
    EXPECT_EQ(touches[0].phase, TouchPhase::Ended);
    EXPECT_EQ(touches[1].phase, TouchPhase::Moved);

    tracker.Down(9, {4, 4}); // never shown before the cancel
    tracker.CancelAll();
    touches = tracker.Frame();
    // These are fingers 2 and 9. Finger 7 has already had its Ended, and 9 is reported as Canceled
    // without ever having Began.
    ASSERT_EQ(touches.size(), 2u);
    EXPECT_EQ(touches[0].phase, TouchPhase::Canceled);
    EXPECT_EQ(touches[1].phase, TouchPhase::Canceled);
    EXPECT_TRUE(tracker.Frame().empty());
    // Moves and lifts of unknown fingers are ignored.
    tracker.Move(1, {0, 0});
    tracker.Up(1, {0, 0});
    EXPECT_TRUE(tracker.Frame().empty());
}

TEST(TouchTrackerTest, TwoFingersEachHaveTheirOwnMovementAndPhase) {
    TouchTracker tracker;
    tracker.Down(1, {100, 100});
    tracker.Down(2, {300, 100});
    // The result is dropped on purpose: this call uses up both Began phases, so the next frame can
    // show Moved and Stationary.
    tracker.Frame();
    tracker.Move(1, {90, 100});
    auto touches = tracker.Frame();
    ASSERT_EQ(touches.size(), 2u);
    EXPECT_EQ(touches[0].phase, TouchPhase::Moved);
    EXPECT_EQ(touches[0].deltaPosition, glm::vec2(-10, 0));
    EXPECT_EQ(touches[1].phase, TouchPhase::Stationary);
    EXPECT_EQ(touches[1].deltaPosition, glm::vec2(0, 0));
    // The previous positions come back as position - deltaPosition, frame after frame.
    tracker.Move(1, {80, 105});
    tracker.Move(2, {320, 95});
    touches = tracker.Frame();
    // For finger 1, (80, 105) - (-10, 5) gives (90, 100); for finger 2, (320, 95) - (20, -5) gives
    // (300, 100).
    EXPECT_EQ(touches[0].position - touches[0].deltaPosition, glm::vec2(90, 100));
    EXPECT_EQ(touches[1].position - touches[1].deltaPosition, glm::vec2(300, 100));
    EXPECT_EQ(touches[1].phase, TouchPhase::Moved);
}

} // namespace
