/*
 * Runs one frame in a fixed order: clear the target, gather the scene into lists, let both passes
 * prepare on the CPU, then let both draw. The gathered contents are a member that both passes
 * read. Without a scene the frame ends after the clear; without a camera the 3D pass is skipped,
 * but the interface is still built and drawn.
 */
#include "app/window/Renderer.h"

#include "engine/render/CameraMath.h"
#include "engine/scene/Scene.h"

#include <chrono>

namespace parkhaven {

bool Renderer::Init(gl::Api api) {
    return scenePass.Init(api) && uiPass.Init(api);
}

FrameStats Renderer::Render(const engine::Scene* scene, glm::ivec2 size, double now) {
    FrameStats stats;
    const glm::vec2 screen(size);
    glViewport(0, 0, size.x, size.y);
    const engine::Camera* camera = scene ? engine::CameraMath::Main(*scene) : nullptr;
    const glm::vec4 background = camera ? camera->background : glm::vec4(0.11f, 0.15f, 0.23f, 1.0f);
    glClearColor(background.r, background.g, background.b, 1.0f);
    // glClear obeys the depth mask and the sky pass turns it off, so without this line old depth
    // could survive the clear.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!scene) {
        return stats;
    }

    // First what the CPU works out, then the draws.
    const auto start = std::chrono::steady_clock::now();
    contents.Gather(*scene);
    SceneView view;
    if (camera) {
        view.view = engine::CameraMath::View(*camera);
        view.projection = engine::CameraMath::Projection(*camera, screen);
        if (const engine::Object* eye = camera->GetObject()) {
            view.eye = eye->WorldPosition();
            view.forward = engine::CameraMath::Forward(*eye);
        }
        view.sky = glm::vec3(background);
        view.farClip = camera->farClip;
        view.screen = size;
        view.orthographic = camera->orthographic;
        view.fieldOfView = camera->fieldOfView;
        view.orthographicSize = camera->orthographicSize;
        // Prepare reorders the see-through lists in place, so it belongs between Gather and Draw.
        scenePass.Prepare(contents, view);
        stats.shapes = contents.shapeCount;
    }
    uiPass.Build(contents, camera, screen, now);
    stats.prepareSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    if (camera) {
        scenePass.Draw(contents, view, stats);
    }
    uiPass.Draw(screen, stats);
    return stats;
}

} // namespace parkhaven
