/*
 * Drives the bar with a repeating timer: each fillTheBar call starts a tween for one tenth and
 * counts it in `x`, and the tenth call disables the behaviour. OnEnable resets the count and the
 * fill, so each run starts from empty.
 */
#include "ui/ProgressBar.h"

#include "engine/Engine.h"
#include "engine/tween/Tweens.h"
#include "game/GameManager.h"

namespace parkhaven {

bool ProgressBar::IsMedia() const {
    return GetObject()->CompareTag(mediaTag);
}

void ProgressBar::OnEnable() {
    if (engine::Object* shown = EnemyHealth.Get()) {
        shown->SetActive(true);
    }
    engine::Tweens& tweens = GetEngine().GetTweens();
    tweens.Kill(tween); // a run before this one may still be filling its last step
    if (engine::Image* bar = fillBar.Get()) {
        bar->SetFillAmount(0.0f);
    }
    x = 0;
    if (IsMedia()) {
        GameManager::isMarketingActive = true;
    }
    CancelInvoke(stepTimer);
    const double period = static_cast<double>(timeToFill) / 10.0;
    if (period <= 0.0) {
        // No time to fill in: the ten steps at once.
        while (x < 10 && Enabled()) {
            fillTheBar();
        }
        return;
    }
    // With `timeToFill` at 20, steps start every 2 s from 0 to 18 s, and the last tween runs on to
    // 20 s, after the timer has been cancelled.
    InvokeRepeating(stepTimer, 0.0, period, [this] { fillTheBar(); });
}

void ProgressBar::fillTheBar() {
    if (engine::Image* bar = fillBar.Get()) {
        const float from = bar->fillAmount;
        tween = GetEngine().GetTweens().Fill(*bar, from + 0.1f, std::max(0.0, timeToFill / 10.0));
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
    if (IsMedia()) {
        GameManager::isMarketingActive = false;
    }
}

} // namespace parkhaven
