// What drawing a frame took: draw calls, solids, and the renderer's own work on the CPU before
// it hands the frame to GL (walking the scene, sorting, packing and uploading the instances,
// laying out the interface).
#pragma once

#include <cstddef>

namespace parkhaven {

struct FrameStats {
    int drawCalls = 0;
    std::size_t shapes = 0;      // solids drawn
    std::size_t vertices = 0;    // the meshes' vertices times their instances, every pass (shadows too)
    double prepareSeconds = 0.0; // the renderer's CPU work, GL's draws not included
    bool drawn = true;           // false: the frame showed what the last one drawn showed, and was not drawn
};

} // namespace parkhaven
