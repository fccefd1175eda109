// What drawing a frame took: draw calls, solids, and the renderer's own work on the CPU before
// it hands the frame to GL (walking the scene, sorting, packing and uploading the instances,
// laying out the interface).
#pragma once

#include <cstddef>

namespace parkhaven {

struct FrameStats {
    int drawCalls = 0;
    std::size_t shapes = 0;      // solids drawn
    double prepareSeconds = 0.0; // the renderer's CPU work, GL's draws not included
};

} // namespace parkhaven
