// The loading screen: the game's name, a bar that fills while the park loads, and a sky.
#include "content/Builder.h"
#include "content/Scenes.h"
#include "engine/Engine.h"
#include "ui/Loading.h"

namespace parkhaven::content {

std::unique_ptr<engine::Scene> BuildLoading(engine::Engine&) {
    auto scene = std::make_unique<engine::Scene>(loadingScene);
    Builder b(*scene);

    engine::Object* camera = b.Node("Main Camera", nullptr, {0.0f, 10.0f, -10.0f});
    camera->AddComponent<engine::Camera>()->background = {0.33f, 0.66f, 0.90f, 1.0f};

    engine::Object* canvas = b.Canvas();
    b.Panel("Backdrop", canvas, Layout::Fill(), {0.16f, 0.45f, 0.72f, 1.0f}, 0.0f);
    b.Label("Title", canvas, Layout::At({0.5f, 0.62f}, {0.0f, 0.0f}, {900.0f, 200.0f}), "Parkhaven", 140.0f,
            colors::white)
        ->bold = true;
    b.Label("Tagline", canvas, Layout::At({0.5f, 0.55f}, {0.0f, 0.0f}, {900.0f, 80.0f}), "Your island park",
            56.0f, colors::gold);
    // Bar returns the inner fill image, not the dark back; it starts empty and is handed to
    // Loading below.
    engine::Image* fill = b.Bar("LoadingBar", canvas,
                                Layout::At({0.5f, 0.25f}, {0.0f, 0.0f}, {760.0f, 64.0f}), 0.0f, colors::gold);
    // Layout::At makes the anchor the pivot too: at 0.25 the 64-unit bar spans -16 to 48 about the
    // anchor, and this line, 90 lower, spans -105 to -45, which leaves 29 units between them.
    b.Label("Status", canvas, Layout::At({0.5f, 0.25f}, {0.0f, -90.0f}, {760.0f, 60.0f}), "Loading...",
            44.0f);

    auto* loading = b.Node("Loading")->AddComponent<Loading>();
    loading->fillImage = fill;
    return scene;
}

void RegisterScenes(engine::Engine& engine) {
    engine.RegisterScene(loadingScene, BuildLoading);
    // BuildGamePlay is overloaded, so its bare name would not say which one is meant; the lambda
    // picks the one that uses StandardPark.
    engine.RegisterScene(gamePlayScene, [](engine::Engine& e) { return BuildGamePlay(e); });
}

} // namespace parkhaven::content
