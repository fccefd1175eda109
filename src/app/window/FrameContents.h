// What one frame draws, gathered in a single walk over the scene's active objects: the shapes
// with their world matrices and colours (split into solid and see-through, by kind), the
// canvases, the 3D text labels, the images in the 3D scene and the light. The walk only reads the scene.
#pragma once

#include "app/window/ShapeMeshes.h"
#include "engine/render/Shape.h"
#include "engine/ui/Widgets.h"

#include <array>
#include <glm/glm.hpp>
#include <vector>

namespace engine {
class Object;
class Scene;
} // namespace engine

namespace parkhaven {

// One shape as the instance buffer holds it.
struct ShapeInstance {
    glm::mat4 model;
    glm::vec4 color;
};
static_assert(sizeof(ShapeInstance) == 80, "the instance layout is five vec4s");

struct LabelInstance {
    const engine::TextLabel3D* label;
    glm::vec3 position; // in the world
};

// An image in the 3D scene (a bar over a head): drawn facing the camera, centred on its object,
// as wide and high as the object's scale in world units.
struct WorldImageInstance {
    const engine::Image* image;
    glm::vec3 position; // in the world
    glm::vec2 size;     // in world units
};

class FrameContents {
public:
    void Gather(const engine::Scene& scene);

    std::array<std::vector<ShapeInstance>, shapeKindCount> opaque;
    std::array<std::vector<ShapeInstance>, shapeKindCount> transparent;
    std::vector<const engine::Canvas*> canvases; // in drawing order
    std::vector<LabelInstance> labels;
    std::vector<WorldImageInstance> images; // in walk order
    const engine::DirectionalLight* light = nullptr;
    // Where the light shines to, in the world; from high up on the left when the scene has no light.
    static constexpr glm::vec3 defaultLightDirection{-0.36f, -0.84f, -0.41f};
    glm::vec3 lightDirection = defaultLightDirection;
    std::size_t shapeCount = 0;

private:
    void Walk(const engine::Object& object, const glm::mat4* parentWorld);
};

} // namespace parkhaven
