// The 3D pass: the sun's shadow map, a sky gradient behind everything, then every shape as a
// softly lit solid in its colour, one instanced draw per kind of solid: solids first, then the
// see-through ones from the farthest in. The number of draws never depends on how many objects
// there are.
#pragma once

#include "app/window/FrameContents.h"
#include "app/window/FrameStats.h"
#include "app/window/ShadowMap.h"
#include "app/window/gl/InstanceBuffer.h"
#include "app/window/gl/Mesh.h"
#include "app/window/gl/Shader.h"

#include <array>
#include <memory>

namespace parkhaven {

struct SceneView {
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::vec3 eye{0.0f};
    glm::vec3 forward{0.0f, 0.0f, -1.0f};
    glm::vec3 sky{0.53f, 0.78f, 0.95f}; // the camera's background
    float farClip = 1000.0f;
    glm::ivec2 screen{1, 1};
    bool orthographic = false;
    float fieldOfView = 60.0f; // vertical, degrees
    float orthographicSize = 5.0f;
};

class ScenePass {
public:
    bool Init(gl::Api api);
    // The CPU's part: sorts the see-through shapes and uploads every shape's instance.
    void Prepare(FrameContents& contents, const SceneView& view);
    // Draws the shadows, the sky and the shapes Prepare uploaded, adding its draw calls to `stats`.
    void Draw(const FrameContents& contents, const SceneView& view, FrameStats& stats);

private:
    void DrawSky(const SceneView& view, glm::vec3 zenith, glm::vec3 horizon, FrameStats& stats);
    void DrawShadows(const FrameContents& contents, const SceneView& view, FrameStats& stats);
    void DrawKind(int kind, std::size_t first, std::size_t count, bool cull, FrameStats& stats);

    gl::Shader solids;
    gl::Shader sky;
    ShadowMap shadows;
    std::array<gl::Mesh, shapeKindCount> meshes;
    std::unique_ptr<gl::InstanceBuffer> instances;
    GLuint emptyVao = 0;
    std::vector<std::pair<float, std::uint32_t>> order; // for sorting the see-through shapes
    std::vector<ShapeInstance> sorted;
    std::size_t uploaded = 0; // instances in the buffer this frame
};

} // namespace parkhaven
