/*
 * Copies a mesh's vertices and indices into GL buffers recorded in one vertex array, which is
 * created on first upload and reused by later ones.
 */
#include "app/window/gl/Mesh.h"

#include <cstddef>

namespace parkhaven::gl {

Mesh::~Mesh() {
    // A mesh never uploaded owns no GL names, so it can be destroyed without a context.
    if (vao) {
        glDeleteVertexArrays(1, &vao);
        glDeleteBuffers(1, &vertexBuffer);
        glDeleteBuffers(1, &indexBuffer);
    }
}

void Mesh::Upload(const MeshData& data) {
    if (!vao) {
        glGenVertexArrays(1, &vao);
        glGenBuffers(1, &vertexBuffer);
        glGenBuffers(1, &indexBuffer);
    }
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(positionLocation);
    glVertexAttribPointer(positionLocation, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(normalLocation);
    // With 12-byte vectors, normals start at byte 12 of each 24-byte vertex.
    glVertexAttribPointer(normalLocation, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
    // The vertex array records this index binding, so it must be bound here.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint16_t)), data.indices.data(),
                 GL_STATIC_DRAW);
    indexCount = static_cast<GLsizei>(data.indices.size());
    vertexCount = data.vertices.size();
    // Unbound so that later buffer or attribute calls can't alter this mesh.
    glBindVertexArray(0);
}

} // namespace parkhaven::gl
