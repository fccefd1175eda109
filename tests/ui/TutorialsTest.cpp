// The tutorial dialogs on a small panel: lines, hands, arrows and what each tutorial's end does.
#include "ui/Tutorials.h"

#include "camera/LookAtObjects.h"
#include "content/Builder.h"
#include "engine/Engine.h"
#include "engine/render/Shape.h"
#include "engine/store/MemoryStore.h"
#include "game/GameManager.h"
#include "simulation/CarSpawner.h"
#include "ui/TypingHandler.h"

#include <gtest/gtest.h>

namespace parkhaven {
namespace {

// Builds a small scene in which a Tutorials panel can run without the park: a manager, a camera
// that can fly to an arrow, two arrows, four hands and seven short dialogs. Tests start a dialog
// with ShowText and move it on with OnClose, which shows the next line or, after the last one,
// runs the end action and lets a waiting tutorial in. Hands, arrows, camera focus and the fade
// panel are the visible results. They are shared by all the cases of one test, so loops put them
// back before each case.
class TutorialsTest : public ::testing::Test {
protected:
    void SetUp() override {
        store.SetInt("t0", 1); // the controller's own start leaves the tutorials alone
        auto scene = std::make_unique<engine::Scene>("Fixture");
        content::Builder b(*scene);
        engine::Object* controller = b.Node("GameManager");
        controller->AddComponent<CarSpawner>()->SetEnabled(false);
        gm = controller->AddComponent<GameManager>();
        engine::Object* camera = b.Node("Main Camera");
        camera->AddComponent<engine::Camera>();
        focus = camera->AddComponent<LookAtObjects>();
        // Starts disabled, so finding it enabled later means that a tutorial has sent the camera
        // somewhere.
        focus->SetEnabled(false);

        engine::Object* arrows = b.Node("Arrows");
        // The order of the children is the arrow's index: ActivateArrows(1) shows the second one
        // made here.
        for (const char* name : {"Arrow 0", "Arrow 1"}) {
            b.Node(name, arrows)->SetActive(false);
        }
        engine::Object* canvas = b.Canvas();
        engine::Object* fade = b.Widget("Fade", canvas, content::Layout::Fill());
        fade->SetActive(false);
        gm->FadeEffectPanel = fade;
        engine::Object* panel = b.Widget("Tutorial", canvas, content::Layout::Fill());
        engine::Text* line = b.Label("Line", panel, content::Layout::Fill(), "");
        line->GetObject()->AddComponent<TypingHandler>();
        engine::Object* hands = b.Widget("Hands", canvas, content::Layout::Fill());
        // Four hands, all hidden, told apart only by their position under the parent.
        for (int i = 0; i < 4; ++i) {
            b.Widget("Hand", hands, content::Layout::Fill())->SetActive(false);
        }
        tutorials = panel->AddComponent<Tutorials>();
        tutorials->gameManager = gm;
        tutorials->handsParent = hands;
        tutorials->arrowsParent = arrows;
        tutorials->text = line;
        // The outer index is the tutorial's number, 0 to 6, and the inner one its line. The tests
        // count their closes from these lengths: a tutorial of four lines ends with its fourth
        // close, so adding a line here shifts the expectations below.
        tutorials->texts = {{{"Welcome!"}},
                            {{"A car!", "Here comes a visitor."}},
                            {{"Tickets pay.", "Your coins.", "Your level.", "Now the animals."}},
                            {{"This is a cage.", "Buy a level here.", "Levels grow it."}},
                            {{"A helicopter!"}},
                            {{"A ship!"}},
                            {{"Your office."}}};
        panel->SetActive(false);
        gm->tutorials = tutorials;
        engine.LoadScene(std::move(scene));
        engine.Step(0.02);
    }

    // The index of the one hand shown, -1 for none, -2 for several.
    int HandShown() const {
        // The first active child gives its index. A second one turns the result into -2, and it
        // stays -2 however many follow, so a check for one index also proves that no other hand is
        // shown.
        int shown = -1;
        engine::Object* hands = tutorials->handsParent.Get();
        for (std::size_t i = 0; i < hands->ChildCount(); ++i) {
            if (hands->Child(i)->ActiveSelf()) {
                shown = shown == -1 ? static_cast<int>(i) : -2;
            }
        }
        return shown;
    }
    int ArrowShown() const {
        int shown = -1;
        engine::Object* arrows = tutorials->arrowsParent.Get();
        for (std::size_t i = 0; i < arrows->ChildCount(); ++i) {
            if (arrows->Child(i)->ActiveSelf()) {
                shown = shown == -1 ? static_cast<int>(i) : -2;
            }
        }
        return shown;
    }
    // Counts its own time instead of reading the engine's clock. Run(2.1) is about 105 frames,
    // just past the 2 seconds a line takes to type.
    void Run(double seconds) {
        for (double t = 0.0; t < seconds; t += 0.02) {
            engine.Step(0.02);
        }
    }
    std::string Shown() const { return tutorials->text->text; }

    engine::MemoryStore store;
    engine::Engine engine{store};
    GameManager* gm = nullptr;
    Tutorials* tutorials = nullptr;
    LookAtObjects* focus = nullptr;
};

TEST_F(TutorialsTest, LinesAdvanceWithTheirHandsAndTheLastCloseHidesEverything) {
    struct Case {
        int tutorial;
        // One entry for each close but the last, so its size is the number of lines less one:
        // three entries for the four lines of tutorial 2.
        std::vector<int> handAfterEachClose; // before the last close
    };
    const Case cases[] = {
        {1, {-1}},
        {2, {0, 1, -1}},
        {3, {3, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tutorial);
        tutorials->ShowText(c.tutorial);
        // The reference stays good through the loop because nothing changes the texts after SetUp.
        const auto& lines = tutorials->texts[static_cast<std::size_t>(c.tutorial)].dialog;
        Run(2.1);
        EXPECT_EQ(Shown(), lines[0]) << "typed out in 2 s";
        // Close number i + 1 brings line i + 1. In tutorial 2 the first close shows "Your coins."
        // with hand 0, the second "Your level." with hand 1, and the third the last line with no
        // hand.
        for (std::size_t i = 0; i < c.handAfterEachClose.size(); ++i) {
            tutorials->OnClose();
            EXPECT_EQ(tutorials->currentIndex, static_cast<int>(i) + 1);
            EXPECT_EQ(HandShown(), c.handAfterEachClose[i]);
            // CurrentLine has the whole line at once, while the text on screen needs the following
            // 2.1 seconds to catch up.
            EXPECT_EQ(tutorials->CurrentLine(), lines[i + 1]);
            Run(2.1);
            EXPECT_EQ(Shown(), lines[i + 1]);
        }
        tutorials->OnClose();
        EXPECT_EQ(HandShown(), -1);
        EXPECT_FALSE(tutorials->IsShowing());
        EXPECT_FALSE(tutorials->GetObject()->ActiveSelf());
        // Back to 0, so that the next tutorial starts at its first line.
        EXPECT_EQ(tutorials->currentIndex, 0);
    }
}

TEST_F(TutorialsTest, EachTutorialsEndRunsItsOwnActionOnly) {
    struct Case {
        int tutorial;
        bool tutorialVisitor; // the fade that starts the tutorial visitor
        int arrow;
    };
    // The office's arrow comes with the office's tutorial, and stays when it ends.
    const Case cases[] = {{0, false, -1}, {1, true, -1},  {2, false, 0}, {3, false, -1},
                          {4, false, -1}, {5, false, -1}, {6, false, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tutorial);
        // Clears what the previous case left behind. Without this, the arrow that tutorial 2
        // leaves standing would still be there when tutorial 3 is checked.
        gm->FadeEffectPanel->SetActive(false);
        tutorials->ActivateArrows(-1);
        focus->SetEnabled(false);
        focus->obj = nullptr;
        tutorials->ShowText(c.tutorial);
        // No frame is stepped in this loop, so the end action has to happen inside OnClose itself,
        // not in a later update.
        while (tutorials->IsShowing()) {
            tutorials->OnClose();
        }
        EXPECT_EQ(gm->FadeEffectPanel->ActiveSelf(), c.tutorialVisitor);
        EXPECT_EQ(ArrowShown(), c.arrow);
        // The camera's focus goes with the arrow: enabled for tutorials 2 and 6, untouched for the
        // others.
        EXPECT_EQ(focus->Enabled(), c.arrow >= 0);
        if (c.arrow >= 0) {
            EXPECT_EQ(focus->obj.GetObject(),
                      tutorials->arrowsParent->Child(static_cast<std::size_t>(c.arrow)))
                << "the camera flies to it";
        }
    }
}

TEST_F(TutorialsTest, ATutorialStartedWhileAnotherIsOpenWaitsForItsEndAndComesAtItsFirstLine) {
    tutorials->ShowText(2);
    tutorials->OnClose();
    tutorials->OnClose(); // tutorial 2 at its third line, hand 1 shown
    ASSERT_EQ(tutorials->currentIndex, 2);

    // Two requests for 6 with one for 3 between them. The queue keeps the order of arrival and
    // drops the repeat, which leaves 6 and then 3.
    tutorials->ShowText(6);
    tutorials->ShowText(3);
    tutorials->ShowText(6); // once in the line
    EXPECT_EQ(tutorials->Index, 2);
    EXPECT_EQ(tutorials->currentIndex, 2);
    EXPECT_EQ(HandShown(), 1) << "the open tutorial stays as it was";
    ASSERT_EQ(tutorials->waiting.size(), 2u);
    EXPECT_EQ(tutorials->waiting[0].index, 6);
    EXPECT_EQ(tutorials->waiting[1].index, 3);

    // Moves to the fourth and last line, so tutorial 2 is still open here and the queue does not
    // move yet.
    tutorials->OnClose();
    EXPECT_EQ(ArrowShown(), 0) << "tutorial 2's last line comes with its arrow";
    Run(2.1);
    tutorials->OnClose(); // tutorial 2's end; then the first that waited, at its first line
    EXPECT_EQ(tutorials->Index, 6);
    EXPECT_EQ(tutorials->currentIndex, 0);
    // No frame has passed since the close, so not one letter has been typed.
    EXPECT_EQ(tutorials->text->text, "") << "typing starts over";
    EXPECT_EQ(HandShown(), -1);
    // Arrow 0 from tutorial 2 has to go as arrow 1 comes; both together would read as -2.
    EXPECT_EQ(ArrowShown(), 1) << "the office's arrow with the office's tutorial";
    // Tutorial 6 has a single line, so one close ends it and brings the next in the queue.
    tutorials->OnClose();
    EXPECT_EQ(tutorials->Index, 3);
    EXPECT_EQ(tutorials->CurrentLine(), "This is a cage.");
    // Three lines in tutorial 3, so the third close ends it, and with an empty queue the panel
    // closes.
    for (int i = 0; i < 3; ++i) {
        tutorials->OnClose();
    }
    EXPECT_FALSE(tutorials->IsShowing());
    EXPECT_TRUE(tutorials->waiting.empty());
    tutorials->OnClose(); // nothing on screen: no end action runs again
    EXPECT_FALSE(tutorials->IsShowing());
}

TEST_F(TutorialsTest, AnOpeningTutorialsEndActionRunsWhenAnotherCameMeanwhile) {
    gm->FadeEffectPanel->SetActive(false);
    tutorials->ShowText(1);
    tutorials->ShowText(3);
    tutorials->OnClose();
    // Tutorial 1 has two lines, so this close does two things: it runs that tutorial's end action
    // and then opens tutorial 3. The action must belong to the tutorial that ended, not to the one
    // that replaces it.
    tutorials->OnClose();
    EXPECT_TRUE(gm->FadeEffectPanel->ActiveSelf()) << "the tutorial visitor's sequence started";
    EXPECT_EQ(tutorials->Index, 3);
}

TEST_F(TutorialsTest, AWaitingTutorialWhoseMomentPassedIsLetGoUnseenAndComesNextTime) {
    engine::Object* upgradePanel = tutorials->handsParent.Get(); // stands for the open enclosure panel
    struct Case {
        bool panelStillOpen;
        int shownAfter; // -1: none
        int flag;       // "t1" afterwards
    };
    // With the panel still open, tutorial 3 appears and its flag is set. With the panel closed
    // meanwhile, nothing appears and the flag stays 0, so a later opening can still show it.
    const Case cases[] = {{true, 3, 1}, {false, -1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.panelStillOpen);
        // The first case sets the flag to 1, so each case has to start it again from 0.
        store.SetInt("t1", 0);
        gm->upgradePanel = upgradePanel;
        // A tutorial of one line, to keep the screen busy until the single close below.
        tutorials->ShowText(0);
        gm->isAnimalsPanelOpen = true;
        // False means that the tutorial was not shown at once.
        EXPECT_FALSE(tutorials->ShowText(3, TutorialFlag::FirstEnclosurePanel));
        EXPECT_EQ(store.GetInt("t1", 0), 0) << "not seen while it waits";
        // The condition is judged when the waiting tutorial's turn comes, so it is changed between
        // the request and the close.
        gm->isAnimalsPanelOpen = c.panelStillOpen;
        tutorials->OnClose();
        // Index is read only while a tutorial is showing; otherwise -1 stands for none.
        EXPECT_EQ(tutorials->IsShowing() ? tutorials->Index : -1, c.shownAfter);
        EXPECT_EQ(store.GetInt("t1", 0), c.flag);
        while (tutorials->IsShowing()) {
            tutorials->OnClose();
        }
    }
    // The second case left the flag at 0 and nothing on screen, so this call shows the tutorial
    // immediately and sets the flag in the same call.
    gm->isAnimalsPanelOpen = true;
    EXPECT_TRUE(tutorials->ShowText(3, TutorialFlag::FirstEnclosurePanel)) << "nothing on screen: at once";
    EXPECT_EQ(store.GetInt("t1", 0), 1);
    gm->isAnimalsPanelOpen = false;
}

TEST_F(TutorialsTest, TheEnclosuresArrowComesWithItsLineAndNotAfterItsPanelWasOpened) {
    struct Case {
        bool panelOpenAtTheLine; // the player tapped the enclosure before the line came
        bool panelOpenedDuringTheLine;
        int arrowAtTheLine, arrowAtTheEnd;
    };
    // Panel never opened: the arrow comes with the line and outlasts it. Opened during the line:
    // the arrow goes, and the tutorial's end must not bring it back. Open before the line: the
    // arrow never appears.
    const Case cases[] = {{false, false, 0, 0}, {false, true, 0, -1}, {true, false, -1, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.panelOpenAtTheLine << c.panelOpenedDuringTheLine);
        tutorials->ActivateArrows(-1);
        focus->SetEnabled(false);
        gm->isAnimalsPanelOpen = c.panelOpenAtTheLine;
        tutorials->ShowText(2);
        // Two closes go from the first line to the third, still one short of the line that has the
        // arrow.
        for (int i = 0; i < 2; ++i) {
            tutorials->OnClose();
            EXPECT_EQ(ArrowShown(), -1);
        }
        tutorials->OnClose(); // the last line
        EXPECT_EQ(ArrowShown(), c.arrowAtTheLine);
        EXPECT_EQ(focus->Enabled(), c.arrowAtTheLine == 0) << "the camera flies to it";
        if (c.panelOpenedDuringTheLine) {
            tutorials->ActivateArrows(-1); // what opening the enclosure's panel does
            focus->SetEnabled(false);
        }
        tutorials->OnClose();
        EXPECT_EQ(ArrowShown(), c.arrowAtTheEnd);
        EXPECT_EQ(focus->Enabled(), c.arrowAtTheEnd == 0);
        gm->isAnimalsPanelOpen = false;
    }
}

TEST_F(TutorialsTest, ArrowsShowOneAtATimeAndMinusOneLeavesTheCameraAlone) {
    tutorials->ActivateArrows(1);
    EXPECT_EQ(ArrowShown(), 1);
    EXPECT_TRUE(focus->Enabled());
    EXPECT_EQ(focus->obj.GetObject(), tutorials->arrowsParent->Child(1));

    // Switched off by hand, so that the check below can tell whether -1 switches it on again. The
    // target also stays at arrow 1, as -1 hides arrows without choosing a new one.
    focus->SetEnabled(false);
    tutorials->ActivateArrows(-1);
    EXPECT_EQ(ArrowShown(), -1);
    EXPECT_FALSE(focus->Enabled());
    EXPECT_EQ(focus->obj.GetObject(), tutorials->arrowsParent->Child(1));

    // Only indices 0 and 1 exist. One out of range still hides whatever was shown.
    tutorials->ActivateArrows(5); // no such arrow: all hidden, no flight
    EXPECT_EQ(ArrowShown(), -1);
    EXPECT_FALSE(focus->Enabled());
}

TEST_F(TutorialsTest, AnUnknownTutorialShowsNothing) {
    // The dialogs are numbered 0 to 6, so 7 is the first number past the end and -1 the one before
    // the start.
    tutorials->ShowText(7);
    tutorials->ShowText(-1);
    EXPECT_FALSE(tutorials->IsShowing());
}

} // namespace
} // namespace parkhaven
