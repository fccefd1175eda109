#include "ui/Tutorials.h"

#include "camera/LookAtObjects.h"
#include "engine/core/Log.h"
#include "engine/render/CameraMath.h"
#include "engine/render/Shape.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Widgets.h"
#include "park/ParkController.h"

#include <algorithm>

namespace parkhaven {

std::size_t Tutorials::LineCount(std::int32_t index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= texts.size()) {
        return 0;
    }
    return texts[static_cast<std::size_t>(index)].dialog.size();
}

bool Tutorials::IsShowing() const {
    return GetObject()->ActiveInHierarchy() && LineCount(Index) > 0;
}

std::int32_t Tutorials::ArrowShown() const {
    const engine::Object* parent = arrowsParent.Get();
    for (std::size_t i = 0; parent && i < parent->ChildCount(); ++i) {
        if (parent->Child(i)->ActiveSelf()) {
            return static_cast<std::int32_t>(i);
        }
    }
    return -1;
}

std::string Tutorials::CurrentLine() const {
    if (!IsShowing() || currentIndex < 0 || static_cast<std::size_t>(currentIndex) >= LineCount(Index)) {
        return {};
    }
    return texts[static_cast<std::size_t>(Index)].dialog[static_cast<std::size_t>(currentIndex)];
}

void Tutorials::ShowText(std::int32_t index) {
    Request(index, std::nullopt);
}

bool Tutorials::ShowText(std::int32_t index, TutorialFlag flag) {
    return Request(index, flag);
}

bool Tutorials::Request(std::int32_t index, std::optional<TutorialFlag> flag) {
    if (LineCount(index) == 0) {
        engine::Log::Warning("Tutorials: no lines for tutorial " + std::to_string(index));
        return false;
    }
    // Another tutorial's lines are on screen (the player's own taps start tutorials at any time):
    // the new one waits, so that the open one is read to its end and its end action runs.
    if (GetObject()->ActiveSelf() && index != Index) {
        const bool known = std::any_of(waiting.begin(), waiting.end(),
                                       [index](const WaitingTutorial& w) { return w.index == index; });
        if (!known) {
            waiting.push_back({index, flag});
        }
        return false;
    }
    if (flag) {
        SavedProgress::Current().MarkTutorialSeen(*flag);
    }
    // A new tutorial takes its own flag; its next lines (shown through here too) keep it.
    if (flag || !GetObject()->ActiveSelf()) {
        shownFor = flag;
    }
    Show(index);
    return true;
}

void Tutorials::Show(std::int32_t index) {
    const std::size_t lines = LineCount(index);
    if (currentIndex < 0 || static_cast<std::size_t>(currentIndex) >= lines) {
        currentIndex = 0;
    }
    engine::Object* panel = GetObject();
    panel->SetActive(false);
    Index = index;
    if (engine::Text* label = text.Get()) {
        label->text = texts[static_cast<std::size_t>(index)].dialog[static_cast<std::size_t>(currentIndex)];
    }
    // Hidden and shown again, so that what acts on showing (the typing of the line) starts over.
    panel->SetActive(true);

    // The arrows come with the lines that name them: the first enclosure's with tutorial 2's last
    // line (unless its panel is open already), the office's with the office's own tutorial.
    const ParkController* gm = gameManager.Get();
    if (index == 2 && static_cast<std::size_t>(currentIndex) + 1 == lines &&
        !(gm && gm->EnclosurePanelOpen())) {
        ActivateArrows(0);
    } else if (index == 6 && currentIndex == 0) {
        ActivateArrows(1);
    }
}

void Tutorials::ShowNextWaiting() {
    while (!waiting.empty() && !GetObject()->ActiveSelf()) {
        const WaitingTutorial next = waiting.front();
        waiting.erase(waiting.begin());
        // One whose moment has passed (its panel closed, its button gone) is let go unseen: the
        // next time it is started it comes.
        ParkController* gm = gameManager.Get();
        if (next.flag && gm && !gm->TutorialStillDue(*next.flag)) {
            continue;
        }
        Request(next.index, next.flag);
    }
}

void Tutorials::OnClose() {
    if (!GetObject()->ActiveSelf()) {
        return;
    }
    if (static_cast<std::size_t>(currentIndex) + 1 < LineCount(Index)) {
        currentIndex += 1;
        ShowText(Index);
        if (Index == 3) {
            if (currentIndex == 1) {
                ActivateHands(3);
            }
        } else if (Index == 2) {
            ActivateHands(currentIndex == 1 ? 0 : currentIndex == 2 ? 1 : -1);
        }
        return;
    }
    ActivateHands(-1);
    currentIndex = 0;
    shownFor.reset();
    GetObject()->SetActive(false);
    switch (Index) {
    case 0:
        if (ParkController* gm = gameManager.Get()) {
            gm->StartTutorialCar();
        }
        break;
    case 1:
        if (ParkController* gm = gameManager.Get()) {
            gm->TutorialChar();
        }
        break;
    case 2:
        // The arrow came with the last line; the camera flies to it once more, unless the player
        // has already opened the enclosure it points at (which hid it).
        if (ArrowShown() == 0) {
            ActivateArrows(0);
        }
        break;
    default:
        break;
    }
    ShowNextWaiting();
}

void Tutorials::FollowedLastLine(std::int32_t index) {
    if (IsShowing() && Index == index && static_cast<std::size_t>(currentIndex) + 1 == LineCount(index)) {
        OnClose();
    }
}

void Tutorials::LetGo(std::int32_t index) {
    if (!IsShowing() || Index != index) {
        return;
    }
    ActivateHands(-1);
    currentIndex = 0;
    shownFor.reset();
    GetObject()->SetActive(false);
    ShowNextWaiting();
}

void Tutorials::Update() {
    const ParkController* gm = gameManager.Get();
    if (shownFor && gm && !gm->TutorialStillDue(*shownFor)) {
        LetGo(Index);
    }
}

void Tutorials::ActivateHands(std::int32_t y) {
    engine::Object* parent = handsParent.Get();
    if (!parent) {
        return;
    }
    for (std::size_t i = 0; i < parent->ChildCount(); ++i) {
        // No child has index -1, so that value hides them all.
        parent->Child(i)->SetActive(static_cast<std::int32_t>(i) == y);
    }
}

void Tutorials::ActivateArrows(std::int32_t y) {
    engine::Object* parent = arrowsParent.Get();
    if (!parent) {
        return;
    }
    if (y >= 0) {
        engine::Object* arrow = parent->Child(static_cast<std::size_t>(y));
        engine::Camera* camera = engine::CameraMath::Main(GetScene());
        auto* focus = camera ? camera->GetObject()->GetComponent<LookAtObjects>() : nullptr;
        if (arrow && focus) {
            // The target is set before the component is enabled, so it does not start on an
            // earlier one. With -1 the camera is left alone.
            focus->obj = arrow;
            focus->SetEnabled(true);
        }
    }
    for (std::size_t i = 0; i < parent->ChildCount(); ++i) {
        parent->Child(i)->SetActive(y >= 0 && static_cast<std::int32_t>(i) == y);
    }
}

} // namespace parkhaven
