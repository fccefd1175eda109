// Draws a frame of a scene: the 3D pass seen by the main camera, then the user interface over
// it. It only reads the scene. The CPU's work for the frame comes first (the scene walk, the
// instances, the interface's layout), then the draws.
#pragma once

#include "app/window/FrameContents.h"
#include "app/window/FrameStats.h"
#include "app/window/ScenePass.h"
#include "app/window/UiPass.h"
#include "engine/scene/Ref.h"

#include <vector>

namespace engine {
class Camera;
class Scene;
} // namespace engine

namespace parkhaven {

class Renderer {
public:
    // Needs a current GL context of the given kind.
    bool Init(gl::Api api, int shadowMapSize = ShadowMap::defaultSize);
    // Draws `scene` (may be null: an empty frame) into the current framebuffer, `size` pixels;
    // `now` is the game time for the interface's animations. With `onlyIfChanged`, a frame that
    // would show exactly what the last one drawn showed is not drawn (FrameStats::drawn is false,
    // the framebuffer left as it is): its CPU part is done, GL's is spared.
    FrameStats Render(const engine::Scene* scene, glm::ivec2 size, double now, bool onlyIfChanged = false);
    // The next frame is drawn whatever it shows (the window was uncovered or resized).
    void Invalidate() { lastLook.clear(); }
    // See UiPass::SetDrawCutOuts.
    void SetDrawCutOuts(bool draw) { uiPass.SetDrawCutOuts(draw); }

private:
    // What a frame shows, as bytes: every solid's matrix and colour, the camera's view, the light,
    // the screen's size and the interface's batch.
    void Look(const engine::Scene* scene, glm::ivec2 size, glm::vec4 background, const SceneView* view);

    ScenePass scenePass;
    UiPass uiPass;
    FrameContents contents;
    std::vector<unsigned char> look;
    std::vector<unsigned char> lastLook; // of the last frame drawn; empty: none yet
};

} // namespace parkhaven
