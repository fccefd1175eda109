#include "ui/TypingHandler.h"

#include "engine/Engine.h"

#include <cmath>

namespace parkhaven {

namespace {

// The first `shown` characters of `full`: rich-text tags count as no characters and are never cut,
// and a character of several UTF-8 bytes is never split.
std::string Typed(const std::string& full, std::size_t shown) {
    std::string out;
    std::size_t count = 0;
    for (std::size_t i = 0; i < full.size();) {
        if (full[i] == '<') {
            const std::size_t close = full.find('>', i);
            if (close != std::string::npos) {
                out.append(full, i, close + 1 - i);
                i = close + 1;
                continue;
            }
        }
        if (count == shown) {
            break;
        }
        std::size_t next = i + 1;
        while (next < full.size() && (static_cast<unsigned char>(full[next]) & 0xC0) == 0x80) {
            ++next;
        }
        out.append(full, i, next - i);
        i = next;
        ++count;
    }
    return out;
}

std::size_t VisibleLength(const std::string& full) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < full.size();) {
        if (full[i] == '<') {
            const std::size_t close = full.find('>', i);
            if (close != std::string::npos) {
                i = close + 1;
                continue;
            }
        }
        if ((static_cast<unsigned char>(full[i]) & 0xC0) != 0x80) {
            ++count;
        }
        ++i;
    }
    return count;
}

} // namespace

void TypingHandler::OnEnable() {
    text = GetObject()->GetComponent<engine::Text>();
    engine::Text* label = text.Get();
    if (!label) {
        return;
    }
    str = label->text;
    engine::Tweens& tweens = GetEngine().GetTweens();
    tweens.Kill(tween);
    label->text.clear();
    const std::size_t total = VisibleLength(str);
    engine::Ref<engine::Text> target = text;
    const std::string full = str;
    tween = tweens.Start(
        engine::Ref<engine::Object>(GetObject()), typingSeconds,
        [target, full, total](float t) {
            if (engine::Text* l = target.Get()) {
                l->text = Typed(full, static_cast<std::size_t>(std::lround(t * static_cast<float>(total))));
            }
        },
        {});
}

void TypingHandler::OnDisable() {
    GetEngine().GetTweens().Kill(tween);
    // Hidden half-typed: the label keeps its whole text for the next showing.
    if (engine::Text* label = text.Get()) {
        label->text = str;
    }
}

} // namespace parkhaven
