// Turns a front end's raw finger events (down, move, up, at any time between frames) into the
// frame's touches with phases and movement. A finger that goes down and up between two frames
// still shows as Began in one frame and Ended in the next, so no tap is lost.
#pragma once

#include "engine/input/Input.h"

#include <vector>

namespace engine {

class TouchTracker {
public:
    void Down(int fingerId, glm::vec2 position);
    void Move(int fingerId, glm::vec2 position);
    void Up(int fingerId, glm::vec2 position);
    // Ends every finger as Canceled (the window lost focus).
    void CancelAll();
    bool IsDown(int fingerId) const;

    // This frame's touches, in the order the fingers went down; fingers reported as Ended or
    // Canceled are forgotten afterwards.
    std::vector<Touch> Frame();

private:
    struct Finger {
        int id;
        glm::vec2 position;
        glm::vec2 reported; // the position the last frame showed
        bool began = false; // shown as Began already
        bool lifted = false;
        bool canceled = false;
        bool ended = false; // its last phase was shown
    };
    Finger* FindFinger(int fingerId);
    const Finger* FindFinger(int fingerId) const;

    std::vector<Finger> fingers;
};

} // namespace engine
