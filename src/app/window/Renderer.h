// Draws a frame of a scene: the 3D pass seen by the main camera, then the user interface over
// it. It only reads the scene. The CPU's work for the frame comes first (the scene walk, the
// instances, the interface's layout), then the draws.
#pragma once

#include "app/window/FrameContents.h"
#include "app/window/FrameStats.h"
#include "app/window/ScenePass.h"
#include "app/window/UiPass.h"

namespace engine {
class Scene;
}

namespace parkhaven {

class Renderer {
public:
    // Needs a current GL context of the given kind.
    bool Init(gl::Api api);
    // Draws `scene` (may be null: an empty frame) into the current framebuffer, `size` pixels;
    // `now` is the game time for the interface's animations.
    FrameStats Render(const engine::Scene* scene, glm::ivec2 size, double now);
    // See UiPass::SetDrawCutOuts.
    void SetDrawCutOuts(bool draw) { uiPass.SetDrawCutOuts(draw); }

private:
    ScenePass scenePass;
    UiPass uiPass;
    FrameContents contents;
};

} // namespace parkhaven
