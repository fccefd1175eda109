/*
 * Streams per-instance vec4s to the GPU. Begin sizes the storage for a frame, Write fills ranges
 * of it, and Attach points the bound vertex array at a starting instance. Begin comes before
 * Write, because it discards the earlier contents.
 */
#include "app/window/gl/InstanceBuffer.h"

#include <algorithm>

namespace parkhaven::gl {

InstanceBuffer::InstanceBuffer(GLuint firstLocation, int vec4sPerInstance)
    : first(firstLocation), vec4s(vec4sPerInstance) {
    glGenBuffers(1, &buffer);
}

InstanceBuffer::~InstanceBuffer() {
    glDeleteBuffers(1, &buffer);
}

void InstanceBuffer::Begin(std::size_t instanceCount) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    // Capacity at least doubles when it grows and never shrinks: at 100, a request for 101 gives
    // 200.
    if (instanceCount > capacity) {
        capacity = std::max(instanceCount, capacity * 2);
    }
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity * Stride()), nullptr, GL_STREAM_DRAW);
}

void InstanceBuffer::Write(std::size_t firstInstance, const void* data, std::size_t count) {
    if (count == 0) {
        return;
    }
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(firstInstance * Stride()),
                    static_cast<GLsizeiptr>(count * Stride()), data);
}

void InstanceBuffer::Attach(std::size_t firstInstance) const {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    const std::size_t base = firstInstance * Stride();
    for (int i = 0; i < vec4s; ++i) {
        const GLuint location = first + static_cast<GLuint>(i);
        glEnableVertexAttribArray(location);
        // Offsets are in bytes: with three vec4s the stride is 48, so instance 2's second
        // attribute starts at 96 + 16 = 112.
        glVertexAttribPointer(location, 4, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(Stride()),
                              reinterpret_cast<const void*>(base + static_cast<std::size_t>(i) * 16));
        glVertexAttribDivisor(location, 1);
    }
}

} // namespace parkhaven::gl
