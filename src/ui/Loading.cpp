/*
 * Starts a scene load with activation held back, then has Load run again after each partial fill
 * until progress reaches 0.9.
 */
#include "ui/Loading.h"

#include "engine/Engine.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Widgets.h"

namespace parkhaven {

void Loading::Start() {
    async = GetEngine().LoadSceneAsync(sceneToLoad);
    if (async) {
        async->allowSceneActivation = false;
    }
    Load();
}

void Loading::Load() {
    engine::Image* fill = fillImage.Get();
    if (!async || !fill) {
        return;
    }
    const float progress = async->Progress();
    if (progress >= 0.9f) {
        GetTweens().Fill(*fill, 1.0f, 3.0, [this] { async->allowSceneActivation = true; });
    } else {
        // The next reading comes about 5 seconds later: 2 of filling, then 3 of waiting.
        GetTweens().Fill(*fill, progress, 2.0, [this] { Invoke("Load", 3.0, [this] { Load(); }); });
    }
}

} // namespace parkhaven
