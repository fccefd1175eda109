// The first-run tutorial dialogs: seven short dialogs of one or more lines shown one line at a
// time on the tutorial panel, with pointing hands over parts of the screen and arrows over park
// objects that the camera flies to.
#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "profile/SavedKeys.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Text;
} // namespace engine

namespace parkhaven {

class ParkController;

// The lines of one tutorial, in order.
struct Dialogs {
    std::vector<std::string> dialog;
};

// A tutorial that came while another was on screen: it comes when that one ends. `flag`, when
// given, is marked seen only once it does come.
struct WaitingTutorial {
    std::int32_t index = 0;
    std::optional<TutorialFlag> flag;
};

class Tutorials final : public engine::BehaviourOf<Tutorials> {
public:
    engine::Ref<ParkController> gameManager;  // used when a tutorial ends
    engine::Ref<engine::Object> handsParent;  // its children are the pointing hands, by index
    engine::Ref<engine::Object> arrowsParent; // its children are the arrows over park objects
    engine::Ref<engine::Text> text;           // where the current line is shown
    std::vector<Dialogs> texts;               // by tutorial number, 0 to 6
    std::int32_t currentIndex = 0;            // the line now shown (0: the first)
    std::int32_t Index = 0;                   // the tutorial now shown

    std::vector<WaitingTutorial> waiting; // in the order they came

    // Shows tutorial `index` at line `currentIndex`. While another tutorial's lines are on screen
    // it waits instead, and comes when that one has ended (its end action run first).
    void ShowText(std::int32_t index);
    // The same for a tutorial shown once: `flag` is marked seen as it comes on screen. Returns
    // whether it is on screen now (false: it waits).
    bool ShowText(std::int32_t index, TutorialFlag flag);
    // The player closed the current line: the next line, or the tutorial's end.
    void OnClose();
    // The player did what the last line of tutorial `index` asks (tapped what it names): when
    // that line is on screen it closes, as with Next, and the tutorial ends.
    void FollowedLastLine(std::int32_t index);
    // What tutorial `index` explains has gone (its panel closed): when it is on screen it ends at
    // the line it has reached, its hands hidden and no end action run, and the next waiting one
    // comes.
    void LetGo(std::int32_t index);
    // A tutorial shown once for something on screen (a panel, an offer's button) is let go in the
    // frame that something goes, however it goes (closed, hidden by a stage's flight, its offer
    // opened, its vehicle gone).
    void Update() override;
    // Shows hand `y` only; -1 hides every hand.
    void ActivateHands(std::int32_t y);
    // Shows arrow `y` only and flies the camera to it; -1 hides every arrow.
    void ActivateArrows(std::int32_t y);

    // Whether a tutorial's lines are on screen now.
    bool IsShowing() const;
    // The line on screen now, empty when none.
    std::string CurrentLine() const;

    void VisitRefs(engine::RefVisitor& v) override { v(gameManager, handsParent, arrowsParent, text); }

    // The arrow shown now, -1 for none.
    std::int32_t ArrowShown() const;

private:
    std::optional<TutorialFlag> shownFor; // the flag of the tutorial on screen, if it has one

    std::size_t LineCount(std::int32_t index) const;
    bool Request(std::int32_t index, std::optional<TutorialFlag> flag);
    // Puts the tutorial on screen at line `currentIndex`, with what comes with that line.
    void Show(std::int32_t index);
    // After a tutorial's end: the first waiting tutorial whose moment has not passed.
    void ShowNextWaiting();
};

} // namespace parkhaven
