// A buffer of per-instance data refilled every frame: a run of vec4 attributes per instance
// that instanced draws read with a divisor of one.
#pragma once

#include "app/window/gl/Gl.h"

#include <cstddef>

namespace parkhaven::gl {

class InstanceBuffer {
public:
    // `vec4sPerInstance` attributes per instance, at locations from `firstLocation` on.
    InstanceBuffer(GLuint firstLocation, int vec4sPerInstance);
    InstanceBuffer(const InstanceBuffer&) = delete;
    InstanceBuffer& operator=(const InstanceBuffer&) = delete;
    ~InstanceBuffer();

    // Starts a frame's contents of `instanceCount` instances; the old storage is orphaned, so the
    // GPU never waits on it.
    void Begin(std::size_t instanceCount);
    // Writes `count` instances from `firstInstance` on.
    void Write(std::size_t firstInstance, const void* data, std::size_t count);
    // Points the bound vertex array's instance attributes at the instances from `firstInstance`.
    void Attach(std::size_t firstInstance) const;
    std::size_t Stride() const { return static_cast<std::size_t>(vec4s) * 16; }

private:
    GLuint buffer = 0;
    GLuint first;
    int vec4s;
    std::size_t capacity = 0; // in instances
};

} // namespace parkhaven::gl
