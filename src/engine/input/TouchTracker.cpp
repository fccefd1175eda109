/*
 * Raw events only edit one record per finger, and phases are worked out when Frame reads the
 * records. Each record keeps the latest position beside the last reported one, so several moves
 * between two frames fold into one delta. Lifting or cancelling sets flags instead of erasing;
 * Frame erases a record once it has shown its last phase.
 */
#include "engine/input/TouchTracker.h"

#include <algorithm>

namespace engine {

// The pointer goes into the vector, so it holds only until a finger is added or erased.
TouchTracker::Finger* TouchTracker::FindFinger(int fingerId) {
    auto it = std::find_if(fingers.begin(), fingers.end(), [&](const Finger& f) { return f.id == fingerId; });
    return it == fingers.end() ? nullptr : &*it;
}

const TouchTracker::Finger* TouchTracker::FindFinger(int fingerId) const {
    return const_cast<TouchTracker*>(this)->FindFinger(fingerId);
}

void TouchTracker::Down(int fingerId, glm::vec2 position) {
    if (Finger* finger = FindFinger(fingerId)) {
        // Down again before the lift was shown: the touch simply goes on.
        finger->position = position;
        finger->lifted = false;
        finger->canceled = false;
        return;
    }
    fingers.push_back({fingerId, position, position});
}

void TouchTracker::Move(int fingerId, glm::vec2 position) {
    if (Finger* finger = FindFinger(fingerId); finger && !finger->lifted) {
        finger->position = position;
    }
}

void TouchTracker::Up(int fingerId, glm::vec2 position) {
    // A second Up for a lifted finger is ignored, so the first lift position stands.
    if (Finger* finger = FindFinger(fingerId); finger && !finger->lifted) {
        finger->position = position;
        finger->lifted = true;
    }
}

void TouchTracker::CancelAll() {
    for (Finger& finger : fingers) {
        finger.lifted = true;
        finger.canceled = true;
    }
}

bool TouchTracker::IsDown(int fingerId) const {
    const Finger* finger = FindFinger(fingerId);
    return finger && !finger->lifted;
}

std::vector<Touch> TouchTracker::Frame() {
    std::vector<Touch> touches;
    touches.reserve(fingers.size());
    for (Finger& finger : fingers) {
        Touch touch;
        touch.fingerId = finger.id;
        if (!finger.began) {
            // A new finger shows where it went down; any movement since joins the next frame.
            touch.position = finger.reported;
            touch.phase = finger.canceled ? TouchPhase::Canceled : TouchPhase::Began;
            finger.began = true;
            // A finger cancelled before it was shown gets Canceled alone and ends here. One merely
            // lifted stays for another frame to show Ended.
            finger.ended = finger.canceled;
        } else {
            touch.position = finger.position;
            // Down at (10, 10) and moved to (14, 10) before the first frame: Began shows (10, 10),
            // then the next frame shows Moved by (4, 0).
            touch.deltaPosition = finger.position - finger.reported;
            if (finger.lifted) {
                touch.phase = finger.canceled ? TouchPhase::Canceled : TouchPhase::Ended;
                finger.ended = true;
            } else {
                touch.phase =
                    touch.deltaPosition == glm::vec2(0.0f) ? TouchPhase::Stationary : TouchPhase::Moved;
            }
            finger.reported = finger.position;
        }
        touches.push_back(touch);
    }
    std::erase_if(fingers, [](const Finger& f) { return f.ended; });
    return touches;
}

} // namespace engine
