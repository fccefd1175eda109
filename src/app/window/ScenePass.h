// The 3D pass: the sun's shadow map, a sky gradient behind everything, then every shape as a
// softly lit solid in its colour, one instanced draw per kind of solid and level of detail:
// solids first, then the see-through ones from the farthest in. A round solid is drawn with as
// few sides as its size on the screen allows (far off, and the visitors at the park's usual zoom,
// a quarter of the finest). The number of draws never depends on how many objects there are.
#pragma once

#include "app/window/FrameContents.h"
#include "app/window/FrameStats.h"
#include "app/window/ShadowMap.h"
#include "app/window/gl/InstanceBuffer.h"
#include "app/window/gl/Mesh.h"
#include "app/window/gl/Shader.h"

#include <array>
#include <memory>
#include <vector>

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
    bool Init(gl::Api api, int shadowMapSize);
    // The CPU's part: sorts the see-through shapes and uploads every shape's instance.
    void Prepare(FrameContents& contents, const SceneView& view);
    // Draws the shadows, the sky and the shapes Prepare uploaded, adding its draw calls to `stats`.
    void Draw(const FrameContents& contents, const SceneView& view, FrameStats& stats);

    // How many pixels across `shape` shows from where `view` looks.
    static float PixelsAcross(const ShapeInstance& shape, const SceneView& view);
    // Whether `shape` is flat: many times wider than it is high either way (a lawn, a road, a
    // deck, a roof), not a fence or a car.
    static bool LiesFlat(const ShapeInstance& shape);
    // A solid that lies flat, and its kind (which says its footprint).
    struct FlatSolid {
        engine::ShapeKind kind;
        const ShapeInstance* shape;
    };
    // Which of `flat` rest on the ground, one flag each in `resting`: on another of them (or sunk
    // into it), within its footprint (a lawn on its island, a road on a lawn, an island's shore in
    // the sea). What those would cast falls round their own edge, so they are left out of the
    // shadow map, which spares most of its drawing. One that lies flat in the air (a roof on its
    // walls, an awning, a deck or a pier over the water) casts.
    static void RestingOnGround(const std::vector<FlatSolid>& flat, std::vector<char>& resting);

private:
    void DrawSky(const SceneView& view, glm::vec3 zenith, glm::vec3 horizon, FrameStats& stats);
    void DrawShadows(const FrameContents& contents, const SceneView& view, FrameStats& stats);
    void DrawKind(int kind, int level, std::size_t first, std::size_t count, bool cull, FrameStats& stats);
    // The solids of a kind go in groups: each level of detail, first those that cast a shadow,
    // then those that lie flat on the ground.
    static constexpr int groupsPerKind = 2 * detailLevels;
    static constexpr int Group(int level, bool flat) { return level + (flat ? detailLevels : 0); }

    gl::Shader solids;
    gl::Shader sky;
    ShadowMap shadows;
    std::array<std::array<gl::Mesh, detailLevels>, shapeKindCount> meshes;
    // This frame's solids by kind and group, as uploaded (see-through ones all at level 0).
    std::array<std::array<std::size_t, groupsPerKind>, shapeKindCount> opaqueCounts{};
    std::array<std::vector<ShapeInstance>, groupsPerKind> byGroup;
    std::unique_ptr<gl::InstanceBuffer> instances;
    GLuint emptyVao = 0;
    std::vector<std::pair<float, std::uint32_t>> order; // for sorting the see-through shapes
    std::vector<FlatSolid> flatSolids;                  // this frame's solids that lie flat
    std::vector<char> onGround;                         // of them, those on the ground
    std::vector<ShapeInstance> sorted;
    std::size_t uploaded = 0; // instances in the buffer this frame
};

} // namespace parkhaven
