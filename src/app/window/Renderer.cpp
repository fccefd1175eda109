/*
 * Puts a frame together and spares GL when it would show nothing new. Render gathers the scene and
 * builds the interface, then Look writes what the frame shows into one byte string. If that equals
 * the last drawn frame's and the caller allows it, Render returns before any GL draw. Otherwise
 * ScenePass uploads and draws, and the interface goes over it.
 */
#include "app/window/Renderer.h"

#include "engine/render/CameraMath.h"
#include "engine/render/Shape.h"
#include "engine/scene/Scene.h"

#include <chrono>
#include <cstring>

namespace parkhaven {

bool Renderer::Init(gl::Api api, int shadowMapSize) {
    return scenePass.Init(api, shadowMapSize) && uiPass.Init(api);
}

namespace {

// `T` must be trivially copyable, as its bytes are taken raw, padding included.
template <typename T>
void Append(std::vector<unsigned char>& bytes, const T* data, std::size_t count) {
    const std::size_t at = bytes.size();
    bytes.resize(at + count * sizeof(T));
    // An empty vector's data() may be null, which memcpy must not be given even for zero bytes.
    if (count > 0) {
        std::memcpy(bytes.data() + at, data, count * sizeof(T));
    }
}

} // namespace

void Renderer::Look(const engine::Scene* scene, glm::ivec2 size, glm::vec4 background,
                    const SceneView* view) {
    look.clear();
    Append(look, &size, 1);
    Append(look, &background, 1);
    const bool hasScene = scene != nullptr;
    Append(look, &hasScene, 1);
    if (!scene) {
        return;
    }
    if (view) {
        Append(look, &view->view, 1);
        Append(look, &view->projection, 1);
        Append(look, &view->eye, 1);
        Append(look, &view->farClip, 1);
    }
    Append(look, &contents.lightDirection, 1);
    if (contents.light) {
        Append(look, &contents.light->color, 1);
        Append(look, &contents.light->intensity, 1);
    }
    for (int pass = 0; pass < 2; ++pass) {
        for (const auto& list : pass == 0 ? contents.opaque : contents.transparent) {
            // The count keeps the lists apart: lists of 2 and 1 shapes could otherwise give the
            // same bytes as lists of 1 and 2.
            const std::size_t count = list.size();
            Append(look, &count, 1);
            Append(look, list.data(), list.size());
        }
    }
    uiPass.AppendLook(look);
}

FrameStats Renderer::Render(const engine::Scene* scene, glm::ivec2 size, double now, bool onlyIfChanged) {
    FrameStats stats;
    const glm::vec2 screen(size);
    const engine::Camera* camera = scene ? engine::CameraMath::Main(*scene) : nullptr;
    const glm::vec4 background = camera ? camera->background : glm::vec4(0.11f, 0.15f, 0.23f, 1.0f);

    // First what the CPU works out, then the draws.
    const auto start = std::chrono::steady_clock::now();
    SceneView view;
    if (scene) {
        contents.Gather(*scene);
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
            stats.shapes = contents.shapeCount;
        }
        uiPass.Build(contents, camera, screen, now);
    }
    Look(scene, size, background, camera ? &view : nullptr);
    // An empty `lastLook` (no frame drawn yet, or Invalidate called) forces the draw.
    if (onlyIfChanged && !lastLook.empty() && look == lastLook) {
        stats.drawn = false;
        stats.prepareSeconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        return stats;
    }
    // Swapping spares a copy, and Look clears and refills the older buffer next time. A skipped
    // frame never gets here, so `lastLook` stays that of what was drawn.
    lastLook.swap(look);
    if (scene && camera) {
        scenePass.Prepare(contents, view);
    }
    stats.prepareSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    glViewport(0, 0, size.x, size.y);
    glClearColor(background.r, background.g, background.b, 1.0f);
    // glClear obeys the depth mask: with it off, the old depths would stay.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!scene) {
        return stats;
    }
    if (camera) {
        scenePass.Draw(contents, view, stats);
    }
    uiPass.Draw(screen, stats);
    return stats;
}

} // namespace parkhaven
