#include "ui/Tutorials.h"

#include "camera/LookAtObjects.h"
#include "engine/core/Log.h"
#include "engine/render/CameraMath.h"
#include "engine/render/Shape.h"
#include "engine/scene/Scene.h"
#include "game/GameManager.h"
#include "simulation/CarSpawner.h"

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

std::string Tutorials::CurrentLine() const {
    if (!IsShowing() || currentIndex < 0 || static_cast<std::size_t>(currentIndex) >= LineCount(Index)) {
        return {};
    }
    return texts[static_cast<std::size_t>(Index)].dialog[static_cast<std::size_t>(currentIndex)];
}

void Tutorials::ShowText(std::int32_t index) {
    const std::size_t lines = LineCount(index);
    if (lines == 0) {
        engine::Log::Warning("Tutorials: no lines for tutorial " + std::to_string(index));
        return;
    }
    // Another tutorial's lines may still be open (the later tutorials come with the player's own
    // taps): the new one starts at its own first line, never at a line it does not have.
    if (index != Index && GetObject()->ActiveSelf()) {
        currentIndex = 0;
        ActivateHands(-1);
    }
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
}

void Tutorials::OnClose() {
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
    GetObject()->SetActive(false);
    switch (Index) {
    case 0:
        if (GameManager* gm = gameManager.Get()) {
            if (auto* spawner = gm->GetObject()->GetComponent<CarSpawner>()) {
                spawner->CreateTutorialCar();
            }
        }
        break;
    case 1:
        if (GameManager* gm = gameManager.Get()) {
            gm->TutorialChar();
        }
        break;
    case 2:
        ActivateArrows(0);
        break;
    default:
        break;
    }
}

void Tutorials::Dismiss(std::int32_t index) {
    if (!IsShowing() || Index != index) {
        return;
    }
    ActivateHands(-1);
    currentIndex = 0;
    GetObject()->SetActive(false);
}

void Tutorials::ActivateHands(std::int32_t y) {
    engine::Object* parent = handsParent.Get();
    if (!parent) {
        return;
    }
    for (std::size_t i = 0; i < parent->ChildCount(); ++i) {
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
            focus->obj = arrow;
            focus->SetEnabled(true);
        }
    }
    for (std::size_t i = 0; i < parent->ChildCount(); ++i) {
        parent->Child(i)->SetActive(y >= 0 && static_cast<std::int32_t>(i) == y);
    }
}

} // namespace parkhaven
