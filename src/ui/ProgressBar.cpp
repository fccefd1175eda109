#include "ui/ProgressBar.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/Widgets.h"

#include <algorithm>

namespace parkhaven {

void ProgressBar::OnEnable() {
    if (engine::Object* shown = EnemyHealth.Get()) {
        shown->SetActive(true);
    }
    engine::Tweens& tweens = GetTweens();
    tweens.Kill(tween); // a run before this one may still be filling its last step
    if (engine::Image* bar = fillBar.Get()) {
        bar->SetFillAmount(0.0f);
    }
    x = 0;
    CancelInvoke(stepTimer);
    const double period = static_cast<double>(timeToFill) / 10.0;
    if (period <= 0.0) {
        // No time to fill in: the ten steps at once.
        while (x < 10 && Enabled()) {
            fillTheBar();
        }
        return;
    }
    InvokeRepeating(stepTimer, 0.0, period, [this] { fillTheBar(); });
}

void ProgressBar::fillTheBar() {
    if (engine::Image* bar = fillBar.Get()) {
        const float from = bar->fillAmount;
        tween = GetTweens().Fill(*bar, from + 0.1f, std::max(0.0, timeToFill / 10.0));
    }
    x += 1;
    if (x >= 10) {
        SetEnabled(false);
        CancelInvoke(stepTimer);
    }
}

void ProgressBar::OnDisable() {
    CancelInvoke(stepTimer);
    if (engine::Object* shown = EnemyHealth.Get()) {
        shown->SetActive(false);
    }
}

void ProgressBar::ShowProgress(float fraction) {
    GetTweens().Kill(tween); // the last step of a run before may still be filling
    if (engine::Object* shown = EnemyHealth.Get()) {
        shown->SetActive(true);
    }
    if (engine::Image* bar = fillBar.Get()) {
        bar->SetFillAmount(std::clamp(fraction, 0.0f, 1.0f));
    }
}

} // namespace parkhaven
