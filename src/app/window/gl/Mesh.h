// A static mesh on the GPU: positions and normals with 16-bit indices, in a vertex array that
// an instance buffer can be attached to.
#pragma once

#include "app/window/gl/Gl.h"

#include <cstddef>
#include <cstdint>
#include <glm/vec3.hpp>
#include <vector>

namespace parkhaven::gl {

struct MeshVertex {
    glm::vec3 position;
    glm::vec3 normal;
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint16_t> indices; // triangles, counter-clockwise seen from outside
};

class Mesh {
public:
    // Attribute locations of the mesh's own vertex data.
    static constexpr GLuint positionLocation = 0;
    static constexpr GLuint normalLocation = 1;

    Mesh() = default;
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;
    ~Mesh();

    void Upload(const MeshData& data);
    // Binds the vertex array; instance attributes set afterwards belong to it.
    void Bind() const { glBindVertexArray(vao); }
    GLsizei IndexCount() const { return indexCount; }
    std::size_t VertexCount() const { return vertexCount; }

private:
    GLuint vao = 0;
    GLuint vertexBuffer = 0;
    GLuint indexBuffer = 0;
    GLsizei indexCount = 0;
    std::size_t vertexCount = 0;
};

} // namespace parkhaven::gl
