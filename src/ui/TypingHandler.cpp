#include "ui/TypingHandler.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/Widgets.h"

namespace parkhaven {

void TypingHandler::OnEnable() {
    text = GetObject()->GetComponent<engine::Text>();
    engine::Text* label = text.Get();
    if (!label) {
        return;
    }
    str = label->text;
    engine::Tweens& tweens = GetTweens();
    tweens.Kill(tween);
    // Emptied at once (a tween of no time would leave the whole line up for one frame), then
    // typed out.
    label->text.clear();
    tween = tweens.Typing(*label, str, typingSeconds);
}

void TypingHandler::OnDisable() {
    GetTweens().Kill(tween);
    // Hidden half-typed: the label keeps its whole text for the next showing.
    if (engine::Text* label = text.Get()) {
        label->text = str;
    }
}

} // namespace parkhaven
