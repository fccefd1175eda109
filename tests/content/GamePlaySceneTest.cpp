// The park as built: every list, index, tag and key that the game's behaviours rely on, the
// tap targets and stage sets of every item, and panels that fit a phone's screen.
#include "camera/ClickOnItemHandler.h"
#include "camera/LookAtCamera.h"
#include "content/Scenes.h"
#include "engine/Engine.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/input/PointerDispatch.h"
#include "engine/render/CameraMath.h"
#include "engine/render/Shape.h"
#include "engine/scene/Scene.h"
#include "engine/store/MemoryStore.h"
#include "engine/ui/CanvasLayout.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/TextFit.h"
#include "game/GameManager.h"
#include "profile/Preferences.h"
#include "profile/SavedKeys.h"
#include "services/AdsSDK.h"
#include "simulation/CarMoveToParkingPoint.h"
#include "simulation/CarSpawner.h"
#include "simulation/CharacterSpawner.h"
#include "support/PlayFixture.h"
#include "ui/AccessibilitySettings.h"
#include "ui/AutoDisable.h"
#include "ui/DisableOther.h"
#include "ui/ProgressBar.h"
#include "ui/Tutorials.h"
#include "ui/TypingHandler.h"
#include "upgrades/EliteUpdateSystem.h"
#include "upgrades/UpgradeSystem.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <set>

namespace parkhaven {
namespace {

// Whether `o` is `ancestor` or lies under it.
bool IsUnder(const engine::Object* o, const engine::Object* ancestor) {
    // The walk starts at `o` itself, so an object counts as under itself. A null `o` skips the
    // loop and gives false, and so does a null ancestor, since the loop ends before it could
    // compare null with null. Callers lean on this: a lookup that found nothing reads as "not
    // under" and fails the check.
    for (; o; o = o->Parent()) {
        if (o == ancestor) {
            return true;
        }
    }
    return false;
}

// Builds the park anew for each test and steps no frame, so the checks below see the scene as the
// builder leaves it. Tests that need the game running use testing::PlayFixture instead.
class GamePlaySceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene = content::BuildGamePlay(engine);
        gm = scene->FindPath("GameManager")->GetComponent<GameManager>();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use gm
        // without checking it again.
        ASSERT_NE(gm, nullptr);
    }
    // Visits the object first and then its children, depth first, without asking ActiveSelf, so
    // hidden stages, panels and tabs are visited too. The callbacks passed here only read the
    // tree; one that added or removed children would change the list being walked.
    template <typename F>
    void Walk(engine::Object& o, const F& f) {
        f(o);
        for (engine::Object* child : o.Children()) {
            Walk(*child, f);
        }
    }
    template <typename F>
    void WalkAll(const F& f) {
        for (engine::Object* root : scene->Roots()) {
            Walk(*root, f);
        }
    }

    // The order of these members matters. The engine is constructed from the store, so the store
    // comes first, and destruction runs backwards: scene, engine, store. gm is a plain pointer to
    // a component in the scene and owns nothing.
    engine::MemoryStore store;
    engine::Engine engine{store};
    std::unique_ptr<engine::Scene> scene;
    GameManager* gm = nullptr;
};

// Every object and widget reference of the controller leads somewhere.
class EmptyRefs final : public engine::RefVisitor {
public:
    // Counts the references visited as well as the empty ones, so that the test can tell "none
    // empty" from "none visited".
    void Visit(engine::RefBase& ref) override {
        ++seen;
        empty += ref.GetObject() == nullptr ? 1 : 0;
    }
    int seen = 0;
    int empty = 0;
};

TEST_F(GamePlaySceneTest, TheControllerIsOnGameManagerWithItsSpawnersOffAndEveryReferenceFilled) {
    engine::Object* controller = gm->GetObject();
    EXPECT_EQ(controller->Name(), "GameManager");
    EXPECT_NE(controller->GetComponent<engine::AudioSource>(), nullptr);
    ASSERT_NE(controller->GetComponent<CarSpawner>(), nullptr);
    ASSERT_NE(controller->GetComponent<CharacterSpawner>(), nullptr);
    EXPECT_FALSE(controller->GetComponent<CarSpawner>()->Enabled());
    EXPECT_FALSE(controller->GetComponent<CharacterSpawner>()->Enabled());
    EXPECT_NE(controller->GetComponent<CarSpawner>()->car->GetComponent<CarMoveToParkingPoint>(), nullptr)
        << "the tutorial car is a copy of the car template";

    EmptyRefs refs;
    gm->VisitRefs(refs);
    // The floor on the count keeps the next check honest: a VisitRefs that skipped its fields
    // would also report zero empty references.
    EXPECT_GT(refs.seen, 100);
    EXPECT_EQ(refs.empty, 0);
    EXPECT_FALSE(gm->done.empty());
    EXPECT_FALSE(gm->buttonClick.empty());
    EXPECT_FALSE(gm->buildBtnClickedSprite.empty());
    EXPECT_NE(gm->buildBtnClickedSprite, gm->buildBtnUnclickedSprite);
    EXPECT_NE(gm->marketingBtnClickedSprite, gm->marketingBtnUnclickedSprite);
    // The note of a refused purchase hides itself and starts hidden.
    EXPECT_NE(gm->notEnoughCoins->GetComponent<AutoDisable>(), nullptr);
    EXPECT_FALSE(gm->notEnoughCoins->ActiveSelf());
}

TEST_F(GamePlaySceneTest, ListsLineUpEnclosuresParkingLotAndTicketOffice) {
    // The lists hold the islands first, then the parking lot, the ticket office and one last
    // entry. Item numbers count from 1 and list indexes from 0: with 8 islands L is 11, the
    // parking lot is item 9 at index 8 (L - 3), and the ticket office is item 10 at index 9 (L -
    // 2).
    const std::size_t L = gm->itemNames.size();
    const std::int32_t islands = gm->Park().IslandCount();
    ASSERT_EQ(L, static_cast<std::size_t>(islands) + 3);
    EXPECT_EQ(gm->itemImages.size(), L);
    EXPECT_EQ(gm->itemDetails.size(), L);
    EXPECT_EQ(gm->ParkingPanelItem(), islands + 1);
    EXPECT_EQ(gm->TicketPanelItem(), islands + 2);
    EXPECT_EQ(gm->itemNames[L - 3], "Parking Lot");
    EXPECT_EQ(gm->itemNames[L - 2], "Ticket Office");
    // The bound `k + 1 < L` stops one short, so the last entry may be blank. Written this way it
    // also cannot wrap round for an empty list, as `L - 1` would with an unsigned size.
    for (std::size_t k = 0; k + 1 < L; ++k) {
        EXPECT_FALSE(gm->itemNames[k].empty()) << k;
        EXPECT_FALSE(gm->itemDetails[k].empty()) << k;
        EXPECT_FALSE(gm->itemImages[k].empty()) << k;
    }
    const auto count = static_cast<std::size_t>(islands);
    // Areas follow the same layout as the item lists, with three entries after the islands, while
    // animals and buy buttons exist for islands only. These sizes are asserted, not just expected,
    // because a short list would make the indexing further down read past its end.
    ASSERT_EQ(gm->areas.size(), count + 3);
    ASSERT_EQ(gm->animals.size(), count);
    ASSERT_EQ(gm->buyIsland.size(), count);
    EXPECT_EQ(gm->ElementIcons.size(), 9u);
    EXPECT_EQ(gm->shops.size(), 3u);
    ASSERT_EQ(gm->offices.size(), 3u);
    ASSERT_EQ(gm->entrances.size(), 3u);
    // Offices and entrances are sets of three in which only the first is shown at the start. A
    // second active model would stand in the scene together with the first.
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(gm->offices[i]->ActiveSelf(), i == 0);
        EXPECT_EQ(gm->entrances[i]->ActiveSelf(), i == 0);
    }
    // The second-to-last area is the home view: the ticket office's.
    EXPECT_EQ(gm->areas[count + 1].Get(), gm->areas[gm->areas.size() - 2].Get());
    // The question is put to the area's parent, so the office model may stand beside the area
    // object and need not be one of its children. The area's own children are its stage set, which
    // is checked by index in the stage set test.
    EXPECT_TRUE(IsUnder(gm->offices[0].Get(), gm->areas[count + 1]->Parent()));
}

TEST_F(GamePlaySceneTest, EveryIslandHasItsEnclosureStagesAnimalsAndBuyButton) {
    // Collects the stage counts met in the loop. Each island may have 5 or 10, and the check after
    // the loop needs both to have turned up.
    std::set<std::size_t> kinds;
    for (std::size_t k = 0; k < gm->Park().islands.size(); ++k) {
        SCOPED_TRACE(k);
        engine::Object* area = gm->areas[k].Get();
        EXPECT_EQ(area->ActiveSelf(), k == 0) << "only the first island is open in the scene";
        auto* stages = area->GetComponent<UpgradeSystem>();
        ASSERT_NE(stages, nullptr);
        // The island at index k carries number k + 1, the same count from 1 that the tap targets
        // use, so the first island's stages have no 1.
        EXPECT_EQ(stages->no, static_cast<int>(k + 1));
        const std::size_t n = stages->objects.size();
        ASSERT_TRUE(n == 10 || n == 5) << n;
        kinds.insert(n);
        for (std::size_t s = 0; s < n; ++s) {
            engine::Object* model = stages->objects[s].Get();
            ASSERT_NE(model, nullptr);
            EXPECT_TRUE(IsUnder(model, area));
            EXPECT_EQ(model->ActiveSelf(), s == 0) << "stages only ever show, so later ones start hidden";
            if (auto* replaces = model->GetComponent<DisableOther>()) {
                // Only the stages before s are searched, so the end of the range, `begin() + s`,
                // is also the "not found" result. Stage 0 has an empty range, so it may not
                // replace anything, and a stage that names itself or a later one fails as well.
                auto earlier = std::find_if(stages->objects.begin(), stages->objects.begin() + s,
                                            [&](const auto& r) { return r.Get() == replaces->Object.Get(); });
                EXPECT_NE(earlier, stages->objects.begin() + s)
                    << "stage " << s << " replaces an earlier stage";
            }
        }
        // The animals: enough for the largest count (two extra), the first shown; child 0 is
        // where the camera flies.
        engine::Object* group = gm->animals[k].Get();
        EXPECT_TRUE(IsUnder(group, area));
        EXPECT_NE(group->GetComponent<engine::AudioSource>(), nullptr);
        // One animal shown from the start and two extra ones make the least of three children.
        ASSERT_GE(group->ChildCount(), 3u);
        EXPECT_TRUE(group->Child(0)->ActiveSelf());
        // The buy button: its price label on child 0, its card's image on the parent's child 0.
        engine::Button* buy = gm->buyIsland[k].Get();
        ASSERT_NE(buy, nullptr);
        // The children are found by position, not by name, so putting another child before the
        // price label or the card's image would break these lookups.
        EXPECT_NE(buy->GetObject()->Child(0)->GetComponent<engine::Text>(), nullptr);
        EXPECT_NE(buy->GetObject()->Parent()->Child(0)->GetComponent<engine::Image>(), nullptr);
        EXPECT_GT(buy->ListenerCount(), 0u);
        EXPECT_TRUE(IsUnder(buy->GetObject(), gm->buildPanel.Get()));
    }
    EXPECT_EQ(kinds, (std::set<std::size_t>{5, 10})) << "both kinds of enclosure";
    // The replacement check in the loop runs only for stages that have a DisableOther. Counting
    // them over the whole scene makes sure that there are some, so the check cannot pass merely
    // for want of a case.
    std::int32_t withReplacement = 0;
    WalkAll([&](engine::Object& o) { withReplacement += o.GetComponent<DisableOther>() ? 1 : 0; });
    EXPECT_GT(withReplacement, 0);
}

TEST_F(GamePlaySceneTest, TheParkingLotAndTicketOfficeStageSetsFollowTheirKeys) {
    // The areas after the islands are taken by position: with 8 islands the parking lot is
    // areas[8] and the ticket office areas[9].
    engine::Object* parkingArea = gm->areas[gm->Park().islands.size()].Get();
    engine::Object* ticketArea = gm->areas[gm->Park().islands.size() + 1].Get();
    auto* parking = parkingArea->GetComponent<EliteUpdateSystem>();
    auto* tickets = ticketArea->GetComponent<EliteUpdateSystem>();
    ASSERT_NE(parking, nullptr);
    ASSERT_NE(tickets, nullptr);
    EXPECT_EQ(parking->id, "101");
    EXPECT_EQ(tickets->id, "102");
    // The ticket office's rows need levels 300 and 500: its set must not close row 1 before.
    EXPECT_LT(ticketArea->ChildCount(), 5u);
    EXPECT_GE(parkingArea->ChildCount(), 3u);
    // Both sets begin at their first stage: child 0 is shown and each later child is hidden. Any
    // other child put under one of these areas would be counted as a stage, which is why the
    // security model is looked for under the parent instead.
    for (const auto* set : {parkingArea, ticketArea}) {
        for (std::size_t i = 0; i < set->ChildCount(); ++i) {
            EXPECT_EQ(set->Child(i)->ActiveSelf(), i == 0) << set->Name() << " child " << i;
        }
    }
    // Goes through the whole scene, so a set added anywhere else is held to this too, not only the
    // two read above.
    WalkAll([&](engine::Object& o) {
        if (auto* elite = o.GetComponent<EliteUpdateSystem>()) {
            EXPECT_NE(elite->id, "102count");
        }
    });
    // The parked-cars count stands on a board that turns toward the camera.
    EXPECT_NE(gm->parkingCounter->GetObject()->GetComponent<LookAtCamera>(), nullptr);
    EXPECT_TRUE(IsUnder(gm->security.Get(), parkingArea->Parent()));
    EXPECT_FALSE(gm->security->ActiveSelf());
    EXPECT_FALSE(gm->CCTVs->ActiveSelf());
}

TEST_F(GamePlaySceneTest, EachItemHasOneTapTargetWithACollider) {
    // Maps an item's number to the object that takes its taps. The count is looked up before the
    // entry is written; the other way round, a second target with the same number would silently
    // replace the first.
    std::map<std::int32_t, engine::Object*> targets;
    WalkAll([&](engine::Object& o) {
        if (auto* tap = o.GetComponent<ClickOnItemHandler>()) {
            EXPECT_EQ(targets.count(tap->no), 0u) << "item " << tap->no << " tapped in two places";
            targets[tap->no] = &o;
            EXPECT_NE(o.GetComponent<engine::BoxCollider>(), nullptr) << tap->no;
        }
    });
    // 104: the landed helicopter, on its child 2.
    std::set<std::int32_t> expected{101, 102, 103, 104};
    // Asserted before the lookup because operator[] on a map adds a missing key with a null
    // pointer, which would then also appear among the numbers found.
    ASSERT_TRUE(targets.count(104));
    EXPECT_EQ(targets[104], gm->heli->Child(2));
    // Tap numbers count from 1 and areas from 0, so item 1's target must lie under areas[0]. A
    // target under another island's area would pass the uniqueness check above but fail here.
    for (std::int32_t n = 1; n <= gm->Park().IslandCount(); ++n) {
        expected.insert(n);
        ASSERT_TRUE(targets.count(n)) << n;
        EXPECT_TRUE(IsUnder(targets[n], gm->areas[static_cast<std::size_t>(n - 1)].Get())) << n;
    }
    std::set<std::int32_t> found;
    for (const auto& [no, object] : targets) {
        found.insert(no);
    }
    // Comparing whole sets catches both directions, an item that has lost its target and a target
    // with a number no item has. With 8 islands both sets hold 1 to 8 and 101 to 104, twelve
    // numbers.
    EXPECT_EQ(found, expected);
}

TEST_F(GamePlaySceneTest, PanelsHaveTheirGroupsRowsAndCampaigns) {
    // These panels share one tag and start hidden. The tutorial dialog must not carry that tag, as
    // the tutorials' own test checks.
    for (const engine::Object* panel :
         {gm->upgradePanel.Get(), gm->officePanel.Get(), gm->settingsPanel.Get(), gm->LevelUpdatePanel.Get(),
          gm->rewardedPanel.Get(), gm->shipRewardedPanel.Get()}) {
        EXPECT_EQ(panel->Tag(), GameManager::panelTag) << panel->Name();
        EXPECT_FALSE(panel->ActiveSelf()) << panel->Name();
    }
    // The information groups: the children whose child 0 shows a value.
    ASSERT_EQ(gm->Elements.size(), 3u);
    // One row for each group in Elements, giving the positions of the children that show a value.
    // The third group begins at 1, so its child 0 is left out of the check, and the second group
    // has two values instead of three.
    const std::vector<std::vector<std::size_t>> labelled = {{0, 1, 2}, {0, 1}, {1, 2, 3}};
    for (std::size_t g = 0; g < 3; ++g) {
        engine::Object* group = gm->Elements[g].Get();
        EXPECT_FALSE(group->ActiveSelf());
        EXPECT_TRUE(IsUnder(group, gm->upgradePanel.Get()));
        for (std::size_t child : labelled[g]) {
            // The child is asserted before its own child is read in the next check. The failure
            // names group and child, so "2/3" means the last labelled child of the third group.
            ASSERT_NE(group->Child(child), nullptr) << g << "/" << child;
            EXPECT_NE(group->Child(child)->Child(0)->GetComponent<engine::Text>(), nullptr)
                << g << "/" << child;
        }
    }
    // The fill image needs a bar of its own between it and the panel. The fit test lets texts
    // beside the fill reach outside the panel, and if the fill hung directly on the panel, that
    // exception would cover each text placed directly on the panel.
    EXPECT_NE(gm->UpgradeLevelFillImage->GetObject()->Parent(), gm->upgradePanel.Get());
    // The loop goes over the addresses of the three references, so it reads the manager's own
    // fields and makes no copies. The price label is child 1 here, unlike the island buy buttons,
    // where it is child 0.
    for (const auto* buy : {&gm->UEB1upgrade, &gm->UEB2upgrade, &gm->UEB3upgrade}) {
        ASSERT_NE((*buy)->GetObject()->Child(1), nullptr);
        EXPECT_NE((*buy)->GetObject()->Child(1)->GetComponent<engine::Text>(), nullptr) << "price label";
        EXPECT_GT((*buy)->ListenerCount(), 0u);
    }
    for (const auto* done : {&gm->UEB1upgradeDone, &gm->UEB2upgradeDone, &gm->UEB3upgradeDone}) {
        EXPECT_FALSE((*done)->GetObject()->ActiveSelf());
    }

    // The three campaign lists run in parallel: entry i of each belongs to the same campaign. At
    // least three entries are needed because the durations at 0, 1 and 2 are read next, and equal
    // sizes let one index serve all three lists in the loop.
    ASSERT_GE(gm->timeofBar.size(), 3u);
    ASSERT_EQ(gm->marketingActiveBtns.size(), gm->timeofBar.size());
    ASSERT_EQ(gm->marketingbars.size(), gm->timeofBar.size());
    EXPECT_EQ(gm->timeofBar[0], 60);
    EXPECT_EQ(gm->timeofBar[1], 120);
    EXPECT_EQ(gm->timeofBar[2], 300);
    for (std::size_t i = 0; i < gm->timeofBar.size(); ++i) {
        EXPECT_NE(gm->marketingActiveBtns[i]->Child(0)->GetComponent<engine::Text>(), nullptr);
        EXPECT_NE(gm->marketingActiveBtns[i]->GetComponent<engine::Button>(), nullptr);
        engine::Object* bar = gm->marketingbars[i].Get();
        EXPECT_FALSE(bar->ActiveSelf());
        // The bar object is only a holder; the ProgressBar and the tag are on its child 0. The
        // holder starts hidden and the component starts disabled, two separate switches, so
        // showing the bar does not by itself enable the component.
        auto* progress = bar->Child(0)->GetComponent<ProgressBar>();
        ASSERT_NE(progress, nullptr);
        EXPECT_TRUE(bar->Child(0)->CompareTag("media"));
        EXPECT_FALSE(progress->Enabled());
        EXPECT_NE(progress->fillBar.Get(), nullptr);
        EXPECT_NE(progress->EnemyHealth.Get(), nullptr);
    }
}

TEST_F(GamePlaySceneTest, TheTutorialsHaveSevenDialogsTheirHandsAndArrows) {
    Tutorials* t = gm->tutorials.Get();
    ASSERT_NE(t, nullptr);
    EXPECT_FALSE(t->GetObject()->ActiveSelf());
    EXPECT_NE(t->GetObject()->Tag(), GameManager::panelTag)
        << "the back key must not skip the opening's chain";
    EXPECT_NE(t->GetObject()->Name(), "Tutorial") << "that name finds the tutorial car";
    ASSERT_EQ(t->texts.size(), 7u);
    // Asserting that a dialog has lines stops the test at an empty one, for which the inner loop
    // would check nothing.
    for (const Dialogs& d : t->texts) {
        ASSERT_FALSE(d.dialog.empty());
        for (const std::string& line : d.dialog) {
            EXPECT_FALSE(line.empty());
            // size() counts bytes, not letters, so a character outside ASCII uses up more than one
            // of the 109 allowed.
            EXPECT_LT(line.size(), 110u) << "three lines of the dialog at most: " << line;
        }
    }
    // Dialogs and lines count from 0, so the third line is index 2 and needs a size of at least 3.
    // Shortening this dialog would leave a hand with no line to appear on.
    EXPECT_GE(t->texts[2].dialog.size(), 3u) << "hands 0 and 1 on its second and third lines";
    EXPECT_GE(t->texts[3].dialog.size(), 2u) << "hand 3 on its second line";
    EXPECT_EQ(t->gameManager.Get(), gm);
    ASSERT_NE(t->text.Get(), nullptr);
    EXPECT_NE(t->text->GetObject()->GetComponent<TypingHandler>(), nullptr);
    // Hand 3 is used, so there must be at least four children. Hands are chosen by their position
    // under handsParent, so putting them in another order changes what each line points at.
    ASSERT_GE(t->handsParent->ChildCount(), 4u);
    ASSERT_GE(t->arrowsParent->ChildCount(), 2u);
    for (engine::Object* hand : t->handsParent->Children()) {
        EXPECT_FALSE(hand->ActiveSelf());
    }
    for (engine::Object* arrow : t->arrowsParent->Children()) {
        EXPECT_FALSE(arrow->ActiveSelf());
    }
}

// Where a widget lands on a 540 x 960 window.
engine::Rect On(const engine::Object& widget) {
    // Place can come back empty, and the result is used here without a test, so pass only objects
    // that are laid out on a canvas. In the rectangle y grows upwards: y is the lower edge and y +
    // height the upper one.
    return engine::CanvasLayout::Place(widget, {540.0f, 960.0f})->ScreenBounds();
}
// Allows half a pixel on each side for rounding in the layout. Against a 540 wide screen, a widget
// from -0.4 to 540.4 is still inside, and one that starts at -0.6 is not.
bool Inside(const engine::Rect& inner, const engine::Rect& outer) {
    return inner.x >= outer.x - 0.5f && inner.y >= outer.y - 0.5f &&
           inner.x + inner.width <= outer.x + outer.width + 0.5f &&
           inner.y + inner.height <= outer.y + outer.height + 0.5f;
}
// Widgets must share more than half a pixel in both directions to count as overlapping, so
// neighbours that only touch do not. If a runs from 0 to 100, then b starting at 100 or 99.6 is
// clear of it, and b starting at 99.4 overlaps, provided that their heights meet too.
bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.x + b.width - 0.5f && b.x < a.x + a.width - 0.5f && a.y < b.y + b.height - 0.5f &&
           b.y < a.y + a.height - 0.5f;
}

TEST_F(GamePlaySceneTest, PanelsFitThePhoneScreenWithButtonsForAThumb) {
    const engine::Rect screen{0.0f, 0.0f, 540.0f, 960.0f};
    for (engine::Object* panel : {gm->upgradePanel.Get(), gm->officePanel.Get()}) {
        SCOPED_TRACE(panel->Name());
        const engine::Rect frame = On(*panel);
        EXPECT_TRUE(Inside(frame, screen));
        // Walk also enters hidden children, so the buttons and texts of tabs and groups that are
        // not shown must fit the panel as well.
        Walk(*panel, [&](engine::Object& o) {
            if (o.GetComponent<engine::Button>()) {
                const engine::Rect r = On(o);
                EXPECT_TRUE(Inside(r, frame)) << o.Path();
                // The smaller side decides: a button 200 wide and 40 high fails, however easy it
                // is to hit sideways.
                EXPECT_GE(std::min(r.width, r.height), 48.0f) << o.Path() << " is small for a thumb";
            }
            // Texts that share a parent with the level bar's fill are excused, since they belong
            // to the bar and not to the panel's own layout.
            if (o.GetComponent<engine::Text>() &&
                o.Parent() != gm->UpgradeLevelFillImage->GetObject()->Parent()) {
                EXPECT_TRUE(Inside(On(o), frame)) << o.Path();
            }
        });
        // The panel's parts side by side, none over another.
        std::vector<engine::Object*> parts(panel->Children().begin(), panel->Children().end());
        // Starting j at i + 1 compares each pair of direct children once and never a part with
        // itself.
        for (std::size_t i = 0; i < parts.size(); ++i) {
            for (std::size_t j = i + 1; j < parts.size(); ++j) {
                // Three kinds of pair may overlap: two parts named "Panel", two named "Info", and
                // the level's text on its bar. They are recognised by name, so renaming a part can
                // switch the check on or off for it.
                const bool sameSpot = parts[i]->Name().find("Panel") != std::string::npos &&
                                      parts[j]->Name().find("Panel") != std::string::npos;
                const bool alternatives = (parts[i]->Name().find("Info") != std::string::npos &&
                                           parts[j]->Name().find("Info") != std::string::npos);
                // Matches in this order only, with i before j, so LevelBar has to come before
                // ItemLevel among the panel's children. That is also the order that draws the text
                // over the bar.
                const bool onTheBar = parts[i]->Name() == "LevelBar" && parts[j]->Name() == "ItemLevel";
                if (!sameSpot && !alternatives && !onTheBar) {
                    EXPECT_FALSE(Overlap(On(*parts[i]), On(*parts[j])))
                        << parts[i]->Name() << " over " << parts[j]->Name();
                }
            }
        }
    }
    // The tutorial dialog sits above the panels, below the balance and level.
    const engine::Rect dialog = On(*gm->tutorials->GetObject());
    EXPECT_FALSE(Overlap(dialog, On(*gm->upgradePanel.Get())));
    EXPECT_FALSE(Overlap(dialog, On(*scene->FindPath("Canvas/CoinsPanel"))));
}

TEST_F(GamePlaySceneTest, TheHandsPointAtWhatTheirLinesTalkAbout) {
    const auto& hands = gm->tutorials->handsParent->Children();
    // A hand points up: its top just below the middle of what it shows.
    auto pointsAt = [&](std::size_t hand, const engine::Object& target) {
        // The hand's top edge is its tip. The tip may lie up to 40 pixels below the target's lower
        // edge but no more than half a pixel above it. For a target from x 20 to 220 with its
        // lower edge at y 880, a hand whose middle is at x 120 passes with its tip at 870 and
        // fails at 830 or 890.
        const engine::Rect h = On(*hands[hand]);
        const engine::Rect t = On(target);
        const float tip = h.y + h.height;
        const float middle = h.x + h.width * 0.5f;
        return middle > t.x && middle < t.x + t.width && tip <= t.y + 0.5f && tip > t.y - 40.0f;
    };
    EXPECT_TRUE(pointsAt(0, *scene->FindPath("Canvas/CoinsPanel"))) << "the balance";
    EXPECT_TRUE(pointsAt(1, *scene->FindPath("Canvas/LevelPanel"))) << "the player level";
    EXPECT_TRUE(pointsAt(3, *gm->UEB1upgrade->GetObject())) << "row 1's buy button";
}

// A panel the player opens while a tutorial shows is drawn, and pressed, over it; the tutorials
// that explain the upgrade panel stay over that.
TEST(GamePlayOrderTest, APanelThePlayerOpensIsOverTheTutorialAndTheTutorialOverWhatItExplains) {
    testing::PlayFixture park;
    park.Start(); // a new game: the opening tutorial shows
    const glm::vec2 screen{540.0f, 960.0f};
    // The input gets the same size as the one used for placing widgets below, so presses and
    // rectangles are measured on one screen.
    park.GetInput().SetScreenSize(screen);
    GameManager& gm = *park.gm;
    engine::Object* dialog = gm.tutorials->GetObject();
    engine::Object* next = park.Path("Canvas/TutorialPanel/NextButton");
    ASSERT_TRUE(dialog->ActiveSelf());
    const auto rectOf = [&](const engine::Object& o) {
        return engine::CanvasLayout::Place(o, screen)->ScreenBounds();
    };
    const auto topmostAt = [&](glm::vec2 point) {
        return engine::CanvasLayout::RaycastTarget(park.Scene(), point, screen);
    };
    const auto centre = [](const engine::Rect& r) {
        return glm::vec2(r.x + r.width / 2, r.y + r.height / 2);
    };
    // The panels that reach up into the dialog's place (the smaller ones keep below it).
    const struct Case {
        const char* what;
        // Opens the panel and hands it back: the comma in each lambda runs the opening call first
        // and then yields the panel. The call is made inside the loop, so only one of the panels
        // is open at a time.
        std::function<engine::Object*()> open;
    } panels[] = {
        {"settings", [&] { return gm.OnClickSettings(), gm.settingsPanel.Get(); }},
        {"welcome back", [&] { return gm.welcomeBackPanel->SetActive(true), gm.welcomeBackPanel.Get(); }},
    };
    for (const Case& c : panels) {
        SCOPED_TRACE(c.what);
        engine::Object* panel = c.open();
        park.Run(0.1);
        ASSERT_TRUE(dialog->ActiveSelf());
        const engine::Rect a = rectOf(*dialog);
        const engine::Rect b = rectOf(*panel);
        // Works out the area that the two rectangles share and tests its middle, the one kind of
        // point where the order of drawing decides who gets the press. With the dialog from 30 to
        // 510 and the panel from 60 to 480, the shared part is 60 to 480 and its middle is 270.
        const float x0 = std::max(a.x, b.x), x1 = std::min(a.x + a.width, b.x + b.width);
        const float y0 = std::max(a.y, b.y), y1 = std::min(a.y + a.height, b.y + b.height);
        ASSERT_TRUE(x1 > x0 && y1 > y0) << "the panel reaches into the dialog's place";
        EXPECT_TRUE(IsUnder(topmostAt({(x0 + x1) / 2, (y0 + y1) / 2}), panel))
            << "the panel the player opened is on top";
        panel->SetActive(false);
        // The panel was hidden directly and not through a close button, so the flag is cleared by
        // hand. It is static, so a value left at true would carry over into the next case and into
        // later tests in the same process.
        GameManager::isPanelOpen = false;
        EXPECT_EQ(topmostAt(centre(rectOf(*next))), next) << "and the dialog's button works again";
    }
    // Tutorial 3 explains the enclosure's panel, and shows over it.
    gm.OnClickCloseTutorials();
    gm.OnClickitem(1);
    park.Run(0.1);
    ASSERT_TRUE(gm.upgradePanel->ActiveSelf());
    ASSERT_TRUE(dialog->ActiveSelf());
    EXPECT_EQ(topmostAt(centre(rectOf(*next))), next);
}

// While a small panel is open, a dim over the whole screen lies just below it and takes every
// press there: no button behind it (the heads-up display, the tutorial's Next, an edge of it
// that shows beside the panel) can be pressed, and no press reaches the park. Once the panel
// closes, all of it works again.
TEST(GamePlayOrderTest, ASmallPanelsDimTakesEveryPressBehindIt) {
    testing::PlayFixture park;
    park.Start(); // a new game: the opening tutorial shows
    const glm::vec2 screen{540.0f, 960.0f};
    park.GetInput().SetScreenSize(screen);
    GameManager& gm = *park.gm;
    engine::Scene& scene = park.Scene();
    engine::Object* next = park.Path("Canvas/TutorialPanel/NextButton");
    // Every active button on the screen, and a point where a press reaches the park's objects.
    std::vector<engine::Object*> buttons;
    // A list of objects still to visit, used in place of recursion. Buttons are gathered here
    // whether shown or hidden, because opening a panel changes which ones are active; onScreen
    // decides that afresh for each panel.
    std::vector<engine::Object*> open(scene.Roots());
    while (!open.empty()) {
        engine::Object* o = open.back();
        open.pop_back();
        if (o->GetComponent<engine::Button>()) {
            buttons.push_back(o);
        }
        open.insert(open.end(), o->Children().begin(), o->Children().end());
    }
    // A button counts as on the screen when it and its parents are active, it has a place on a
    // canvas, and its centre lies within the window. A button that only pokes in at an edge, with
    // its centre outside, is left out.
    const auto onScreen = [&](const engine::Object& o) {
        const auto placed = engine::CanvasLayout::Place(o, screen);
        if (!o.ActiveInHierarchy() || !placed) {
            return false;
        }
        const engine::Rect r = placed->ScreenBounds();
        const glm::vec2 c{r.x + r.width / 2, r.y + r.height / 2};
        return c.x >= 0 && c.y >= 0 && c.x < screen.x && c.y < screen.y;
    };
    std::optional<glm::vec2> parkPoint;
    // Tries a grid of points 40 pixels apart, x from 40 to 520 and y from 40 to 920, so 299 at
    // most. Both loops test parkPoint and stop at the first hit. This finds a free spot without
    // fixed coordinates, which a change in the layout or the camera could spoil.
    for (float y = 40; y < screen.y && !parkPoint; y += 40) {
        for (float x = 40; x < screen.x && !parkPoint; x += 40) {
            engine::PointerDispatch probe;
            probe.Down(scene, {x, y}, screen);
            if (probe.PressedObject()) {
                parkPoint = glm::vec2(x, y);
            }
            // The probe is dropped with Reset, not finished with Up, since the search only asks
            // what a press would land on.
            probe.Reset();
        }
    }
    ASSERT_TRUE(parkPoint) << "somewhere on the screen a press reaches the park";
    // A drag of one finger and a pinch of two that go down at `at`: whether the park's camera
    // moved, and whether it zoomed.
    engine::Object* cameraObject = engine::CameraMath::Main(scene)->GetObject();
    engine::Camera& camera = *cameraObject->GetComponent<engine::Camera>();
    // Makes both gestures at the given point and returns first whether the camera moved, then
    // whether its field of view changed. The position and the field of view are noted first and
    // put back at the end, so the next call and the next panel start from the same view.
    const auto pansOrZooms = [&](glm::vec2 at) {
        const glm::vec3 position = cameraObject->WorldPosition();
        const float fov = camera.fieldOfView;
        // Plays the gesture over three frames: fingers down, moved, lifted. With a start of (200,
        // 400) and a move of (0, 60), the touches are at (200, 400), then at (200, 460) with that
        // movement, then at (200, 460) with none. The movement is reported in the middle frame
        // only, so it is not counted twice.
        const auto gesture = [&](std::vector<glm::vec2> from, std::vector<glm::vec2> by) {
            for (const engine::TouchPhase phase :
                 {engine::TouchPhase::Began, engine::TouchPhase::Moved, engine::TouchPhase::Ended}) {
                std::vector<engine::Touch> touches;
                for (std::size_t i = 0; i < from.size(); ++i) {
                    const bool moved = phase == engine::TouchPhase::Moved;
                    // Each finger keeps its number, 100 or 101, through the three phases, so the
                    // phases can be matched up as one finger's gesture.
                    touches.push_back({100 + static_cast<int>(i),
                                       from[i] + (phase == engine::TouchPhase::Began ? glm::vec2(0) : by[i]),
                                       moved ? by[i] : glm::vec2(0), phase});
                }
                park.GetInput().InjectTouches(touches);
                // One step for each phase, so that each set of touches gets a frame of its own
                // before the next replaces it.
                park.Step();
            }
        };
        gesture({at}, {{0, 60}});
        const bool panned = cameraObject->WorldPosition() != position;
        // The position is put back between the gestures, so the pinch starts from the view the
        // drag started from.
        cameraObject->SetWorldPosition(position);
        // Fingers coming together, the first one still: it pans nothing.
        gesture({at, at + glm::vec2(120, 0)}, {{0, 0}, {-80, 0}});
        // The second finger moves 80 pixels towards the first, so the gap shrinks from 120 to 40.
        // That is a wide enough change for a pinch to show in the field of view.
        const bool zoomed = camera.fieldOfView != fov;
        cameraObject->SetWorldPosition(position);
        camera.fieldOfView = fov;
        return std::make_pair(panned, zoomed);
    };

    const struct Case {
        const char* what;
        const char* dim;
        std::function<engine::Object*()> open;
        std::function<void()> close;
    } panels[] = {
        {"settings", "Canvas/SettingsPanelDim", [&] { return gm.OnClickSettings(), gm.settingsPanel.Get(); },
         [&] { gm.OnClickCloseSettings(); }},
        {"level up", "Canvas/LevelUpPanelDim",
         [&] { return gm.LevelUpdatePanel->SetActive(true), gm.LevelUpdatePanel.Get(); },
         [&] { gm.LevelUpdatePanel->SetActive(false); }},
        {"investor", "Canvas/InvestorPanelDim",
         [&] { return gm.rewardedPanel->SetActive(true), gm.rewardedPanel.Get(); },
         [&] { gm.rewardedPanel->SetActive(false); }},
        {"ship", "Canvas/ShipPanelDim",
         [&] { return gm.shipRewardedPanel->SetActive(true), gm.shipRewardedPanel.Get(); },
         [&] { gm.shipRewardedPanel->SetActive(false); }},
        {"welcome back", "Canvas/WelcomeBackPanelDim",
         [&] { return gm.welcomeBackPanel->SetActive(true), gm.welcomeBackPanel.Get(); },
         [&] { gm.welcomeBackPanel->SetActive(false); }},
    };
    for (const Case& c : panels) {
        SCOPED_TRACE(c.what);
        engine::Object* dim = park.Path(c.dim);
        ASSERT_NE(dim, nullptr);
        EXPECT_FALSE(dim->ActiveSelf()) << "no dim while the panel is shut";
        engine::Object* panel = c.open();
        EXPECT_TRUE(dim->ActiveSelf()) << "the dim shows at once, with the panel";
        park.Run(0.1);
        // The dialog has to be up, or its Next button would not be among the buttons behind the
        // panel and the checks would prove less.
        ASSERT_TRUE(gm.tutorials->GetObject()->ActiveSelf());
        for (engine::Object* button : buttons) {
            // Left out are buttons that cannot be seen, those of the open panel itself, which must
            // stay usable, and those on the ads' canvas, which lies over the dim.
            if (!onScreen(*button) || IsUnder(button, panel) || IsUnder(button, park.Path("AdCanvas"))) {
                continue;
            }
            const engine::Object* cover = engine::CanvasLayout::CoveredBy(scene, *button, screen);
            // The cover may be the dim or something in the panel, when the button lies right
            // behind the panel. If nothing covers the button, the cover is null, which matches
            // neither, so a button left open to presses fails here.
            EXPECT_TRUE(cover == dim || IsUnder(cover, panel)) << button->Path();
        }
        // Where the tutorial's Next shows beside the panel, and on the park.
        const engine::Rect n = engine::CanvasLayout::Place(*next, screen)->ScreenBounds();
        const engine::Rect p = engine::CanvasLayout::Place(*panel, screen)->ScreenBounds();
        // (At the foot, the banner's strip lies over everything: the corner just above it.)
        const engine::Rect strip =
            engine::CanvasLayout::Place(*park.Path("AdCanvas/Banner"), screen)->ScreenBounds();
        // Two points just inside the left and right ends of Next, a spot on the park, one just
        // above the banner at the left edge, and the top right corner. With Next from x 400 to
        // 500, the first two are at 402 and 498, where the button is most likely to show beside
        // the panel.
        const glm::vec2 points[] = {{n.x + 2, n.y + n.height / 2},
                                    {n.x + n.width - 2, n.y + n.height / 2},
                                    *parkPoint,
                                    {2, strip.y + strip.height + 2},
                                    {screen.x - 2, screen.y - 2}};
        for (const glm::vec2 point : points) {
            if (p.x <= point.x && point.x <= p.x + p.width && p.y <= point.y && point.y <= p.y + p.height) {
                continue; // on the panel itself
            }
            EXPECT_EQ(engine::CanvasLayout::ScreenCover(scene, point, screen), dim)
                << point.x << "," << point.y;
            engine::PointerDispatch press;
            press.Down(scene, point, screen);
            EXPECT_EQ(press.PressedObject(), nullptr) << "the park is out of reach";
            EXPECT_EQ(press.PressedButton(), nullptr) << "a press on the dim does nothing";
            // The press is carried through to its release, so a full tap on the dim is played and
            // not only its start.
            press.Up(scene, point, screen);
        }
        // The taps above go through PointerDispatch, while these gestures go through the input and
        // whole frames. The camera could respond by that second way even if the dim stopped the
        // first.
        EXPECT_EQ(pansOrZooms(*parkPoint), std::make_pair(false, false))
            << "fingers on the dim move no camera";

        c.close();
        // Most of the closing calls here only hide the panel, so the shared flag is cleared by
        // hand before the checks that the park is usable again.
        GameManager::isPanelOpen = false;
        EXPECT_FALSE(dim->ActiveSelf()) << "the dim goes with the panel";
        EXPECT_EQ(engine::CanvasLayout::CoveredBy(scene, *next, screen), nullptr);
        EXPECT_EQ(engine::CanvasLayout::ScreenCover(scene, *parkPoint, screen), nullptr);
        engine::PointerDispatch press;
        press.Down(scene, *parkPoint, screen);
        EXPECT_NE(press.PressedObject(), nullptr) << "the park takes presses again";
        press.Reset();
        // This also gives meaning to the earlier result: the same gestures at the same point do
        // move and zoom the camera once the dim is gone, so it was the dim that held them back.
        EXPECT_EQ(pansOrZooms(*parkPoint), std::make_pair(true, true)) << "and fingers on it move the camera";
    }
}

// The order the canvas draws in: each small panel just over its dim, the no-video notice and the
// note of a purchase the balance does not cover over every panel, the fades over all of that;
// the ads' canvas over the park's, its full-screen ad over its banner.
TEST(GamePlayOrderTest, TheNoticesOverThePanelsTheFadesOverAllAndTheAdsOverEverything) {
    testing::PlayFixture park;
    park.Start();
    engine::Object* canvas = park.Path("Canvas");
    // Gives a child's place among the canvas's children; a higher number is drawn later and so
    // lies over the lower ones. A missing name is recorded as a failure and gives 0, so the test
    // goes on with the other names and does not read through a null pointer.
    const auto at = [&](const char* name) {
        const engine::Object* o = canvas->Find(name);
        EXPECT_NE(o, nullptr) << name;
        return o ? o->SiblingIndex() : 0u;
    };
    std::size_t topPanel = 0;
    for (const char* panel :
         {"LevelUpPanel", "InvestorPanel", "ShipPanel", "WelcomeBackPanel", "SettingsPanel"}) {
        SCOPED_TRACE(panel);
        // Exactly one place apart: anything put between a dim and its panel would be drawn over
        // the dim and could show undimmed beside the panel.
        EXPECT_EQ(at((std::string(panel) + "Dim").c_str()) + 1, at(panel)) << "just over its dim";
        topPanel = std::max(topPanel, at(panel));
    }
    for (const char* other :
         {"TutorialPanel", "UpgradePanel", "OfficePanel", "SettingsButton", "CloseCamButton"}) {
        // LevelUpPanelDim stands for the dims as a group here, so it should stay the lowest of
        // them when the canvas is rearranged.
        EXPECT_LT(at(other), at("LevelUpPanelDim")) << other << " is behind every dim";
    }
    EXPECT_GT(at("NoVideoPanel"), topPanel);
    EXPECT_GT(at("NotEnoughCoins"), at("NoVideoPanel"));
    EXPECT_GT(at("FadeEffectPanel"), at("NotEnoughCoins"));
    EXPECT_GT(at("MotionFadePanel"), at("NotEnoughCoins"));
    // With 30 children the last two places are 28 and 29, so the lower of the fades gives 28 + 2 =
    // 30 and passes. A child added after the fades makes 31 and fails. Which of the two fades
    // comes first does not matter.
    EXPECT_GE(std::min(at("FadeEffectPanel"), at("MotionFadePanel")) + 2, canvas->Children().size())
        << "the fades are the canvas's last two";

    // With the settings open and a full-screen ad showing, the ad takes the settings' button.
    const glm::vec2 screen{540.0f, 960.0f};
    park.GetInput().SetScreenSize(screen);
    park.gm->OnClickSettings();
    engine::Object* done = park.Path("Canvas/SettingsPanel/ActionButton");
    engine::Object* ad = park.Path("AdCanvas/FullScreenAd");
    engine::Scene& scene = park.Scene();
    // Checked before the ad is shown, so that the cover found afterwards is known to come from the
    // ad.
    EXPECT_EQ(engine::CanvasLayout::CoveredBy(scene, *done, screen), nullptr);
    ad->SetActive(true);
    // The banner is switched on as well, so that the point near the foot of the screen has two ads
    // to choose between and the order within their canvas is tested.
    park.Path("AdCanvas/Banner")->SetActive(true);
    EXPECT_EQ(engine::CanvasLayout::CoveredBy(scene, *done, screen), ad);
    EXPECT_EQ(engine::CanvasLayout::ScreenCover(scene, {270, 40}, screen), ad) << "over the banner too";
}

// Every panel as the player sees it, at every text size and on screens with cut-outs: inside the
// safe area, clear of the balance and the level, its buttons inside it and big enough for a
// thumb, its labels inside it, apart from each other and fitting their rects, larger text where
// there is room for it.
TEST(GamePlayFitTest, PanelsFitEveryTextSizeAndSafeArea) {
    testing::PlayFixture park;
    // The stored value runs the other way from its name: 1 means no ads, and 0, set further down,
    // switches them on. It is written before Start so that the park already starts without them.
    park.own.SetInt(keys::profileShowAds, 1); // first without ads: the park has the whole screen
    park.Start();
    engine::Engine& engine = *park.engine;
    GameManager& gm = *park.gm;
    auto* settings = park.Path("Canvas")->GetComponent<AccessibilitySettings>();
    ASSERT_NE(settings, nullptr);
    const glm::vec2 screen = engine.GetInput().ScreenSize();
    auto on = [&](const engine::Object& o) { return engine::CanvasLayout::Place(o, screen)->ScreenBounds(); };
    // The safe area comes as a vec4 holding x, y, width and height, turned here into the rectangle
    // that Inside expects.
    auto inside = [](const engine::Rect& r, glm::vec4 a) { return Inside(r, {a.x, a.y, a.z, a.w}); };
    const struct Opener {
        const char* name;
        // Most panels with changing contents are opened through the manager's own click handlers,
        // which fill them in; the small ones are simply made active. Each lambda returns the panel
        // to measure, so several openers may give the same object with different contents.
        std::function<engine::Object*()> open;
    } openers[] = {
        {"an enclosure", [&] { return gm.OnClickitem(1), gm.upgradePanel.Get(); }},
        {"the parking lot", [&] { return gm.OnClickitem(items::parkingLot), gm.upgradePanel.Get(); }},
        {"the ticket office", [&] { return gm.OnClickitem(items::ticketOffice), gm.upgradePanel.Get(); }},
        {"the office", [&] { return gm.OnClickitem(items::office), gm.officePanel.Get(); }},
        {"settings", [&] { return gm.settingsPanel->SetActive(true), gm.settingsPanel.Get(); }},
        {"level up", [&] { return gm.LevelUpdatePanel->SetActive(true), gm.LevelUpdatePanel.Get(); }},
        {"the investor", [&] { return gm.rewardedPanel->SetActive(true), gm.rewardedPanel.Get(); }},
        {"the ship", [&] { return gm.shipRewardedPanel->SetActive(true), gm.shipRewardedPanel.Get(); }},
        {"welcome back", [&] { return gm.welcomeBackPanel->SetActive(true), gm.welcomeBackPanel.Get(); }},
        {"the office's marketing",
         [&] {
             return gm.OnClickitem(items::office), gm.OnSelectTabFromOfficePanel(1), gm.officePanel.Get();
         }},
        {"the office's stats",
         [&] {
             return gm.OnClickitem(items::office), gm.OnSelectTabFromOfficePanel(2), gm.officePanel.Get();
         }},
    };
    // The panels the tutorials explain, with their dialog over them.
    const std::set<std::string> explained = {"an enclosure", "the parking lot",        "the ticket office",
                                             "the office",   "the office's marketing", "the office's stats"};
    const engine::Object* dialog = gm.tutorials->GetObject();
    const engine::Object* banner = park.Path("AdCanvas/Banner");
    // The first set has no cut-outs and is the one for which the stricter thumb size holds with a
    // banner too.
    const engine::ScreenInsets insetSets[] = {{0, 0, 0, 0}, {88, 0, 68, 0}, {60, 44, 40, 44}};
    // The same panels are opened for each text size, with and without the banner and with three
    // sets of insets: 66 openings for each size. The sums can therefore be compared directly.
    std::map<std::int32_t, float> drawnSizes; // the sum of every label's size, by text size
    for (const bool withBanner : {false, true}) {
        if (withBanner) {
            // The player switches the ads on: the stand-in banner loads and shows.
            Preferences profile = Preferences::Instance();
            profile.SetShowAds(0);
            AdsSDK::instance->ShowBanner();
            // Gives the banner time to load before the next line asserts that it shows. The order
            // of the outer loop matters as well: ads are switched on once and stay on for the
            // second pass.
            park.Run(5.0);
        }
        ASSERT_EQ(banner->ActiveSelf(), withBanner);
        for (std::int32_t percent : AccessibilitySettings::textSizes) {
            for (const engine::ScreenInsets& insets : insetSets) {
                // The size is stored before Apply is called, and the insets are set before the
                // step, so the frame is laid out with both. The safe area, the banner's strip and
                // the text scale are read only after that step.
                park.own.SetInt(keys::profileTextSize, percent);
                settings->Apply();
                engine.GetInput().SetSafeInsets(insets);
                engine.Step(testing::PlayFixture::frame);
                glm::vec4 safe = engine.GetInput().SafeArea();
                if (withBanner) { // the room above the banner
                    const engine::Rect strip = on(*banner);
                    EXPECT_TRUE(inside(strip, safe)) << "the banner keeps to the safe area";
                    const float top = strip.y + strip.height;
                    // Moves the lower edge up to the top of the banner and keeps the upper edge
                    // where it was. With a safe area from y 68 and 804 high, and a banner whose
                    // top is at 168, the new height is 68 + 804 - 168 = 704.
                    safe = {safe.x, top, safe.z, safe.y + safe.w - top};
                }
                const float textScale = park.Path("Canvas")->GetComponent<engine::Canvas>()->textScale;
                // A notch, a home bar and a banner together leave three quarters of the height:
                // the designed 110-unit buttons come out at 42 pixels there.
                const bool cutOuts = insets.top + insets.bottom + insets.left + insets.right > 0.0f;
                // Only a banner together with cut-outs lowers the limit to 40; either one alone
                // still has to leave 44.
                const float thumb = withBanner && cutOuts ? 40.0f : 44.0f;
                for (const Opener& opener : openers) {
                    SCOPED_TRACE(::testing::Message()
                                 << opener.name << " at " << percent << " % with insets " << insets.top << ","
                                 << insets.right << "," << insets.bottom << "," << insets.left
                                 << (withBanner ? " and a banner" : ""));
                    engine::Object* panel = opener.open();
                    ASSERT_TRUE(panel->ActiveSelf());
                    // One frame after opening, so that the panel's texts and layout are up to date
                    // before they are measured.
                    engine.Step(testing::PlayFixture::frame);
                    const engine::Rect frame = on(*panel);
                    EXPECT_TRUE(inside(frame, safe));
                    for (const char* hud : {"Canvas/CoinsPanel", "Canvas/LevelPanel"}) {
                        EXPECT_TRUE(inside(on(*park.Path(hud)), safe)) << hud;
                        EXPECT_FALSE(Overlap(on(*park.Path(hud)), frame)) << hud;
                    }
                    if (explained.count(opener.name)) {
                        EXPECT_FALSE(Overlap(on(*dialog), frame)) << "the tutorial's dialog over the panel";
                    }
                    std::vector<std::pair<const engine::Object*, engine::Rect>> labels;
                    // A std::function because the lambda has to call itself by name. Unlike Walk
                    // above, it stops at a hidden object and skips all below it, so only what the
                    // player sees in this state of the panel is measured.
                    std::function<void(engine::Object&)> walk = [&](engine::Object& o) {
                        if (!o.ActiveSelf()) {
                            return;
                        }
                        const engine::Rect r = on(o);
                        if (o.GetComponent<engine::Button>()) {
                            // A caption that grows keeps off the button's own pictures.
                            for (const engine::Object* caption : o.Children()) {
                                const auto* text = caption->GetComponent<engine::Text>();
                                if (!text || text->text.empty()) {
                                    continue;
                                }
                                for (const engine::Object* picture : o.Children()) {
                                    const auto* image = picture->GetComponent<engine::Image>();
                                    // The caption itself is skipped, and so are hidden pictures
                                    // and images without a sprite, which have no picture for the
                                    // text to run into.
                                    if (picture != caption && picture->ActiveSelf() && image &&
                                        !image->sprite.empty()) {
                                        EXPECT_FALSE(Overlap(on(*caption), on(*picture)))
                                            << caption->Path() << " over " << picture->Path();
                                    }
                                }
                            }
                            EXPECT_TRUE(Inside(r, frame)) << o.Path();
                            EXPECT_GE(std::min(r.width, r.height), thumb)
                                << o.Path() << " is small for a thumb";
                        }
                        const auto* text = o.GetComponent<engine::Text>();
                        if (text && !text->text.empty()) {
                            const engine::Rect local = engine::CanvasLayout::Place(o, screen)->rect;
                            // The size the label is drawn at, worked out from its placed rectangle
                            // and the canvas's text scale. It may stay at the designed size;
                            // anything else must pass Fits for that same rectangle, so a label
                            // that grows is held to its room.
                            const float size = engine::TextFit::FontSize(*text, local, textScale);
                            // Grown only where it fits (the designed size was checked in the font).
                            EXPECT_TRUE(size == text->fontSize ||
                                        engine::TextFit::Fits(text->text, size, text->bold, local))
                                << o.Path() << " '" << text->text << "' grew past its rect";
                            // The frame is widened by one pixel on each side, and Inside allows
                            // half a pixel more, so a label may stand out by up to 1.5 pixels.
                            // Buttons get only the half pixel.
                            EXPECT_TRUE(
                                Inside(r, {frame.x - 1, frame.y - 1, frame.width + 2, frame.height + 2}))
                                << o.Path();
                            drawnSizes[percent] += size;
                            labels.emplace_back(&o, r);
                        }
                        for (engine::Object* child : o.Children()) {
                            walk(*child);
                        }
                    };
                    walk(*panel);
                    // Labels are compared across the whole panel, not only within one parent, so
                    // texts from different groups may not run into each other either.
                    for (std::size_t i = 0; i < labels.size(); ++i) {
                        for (std::size_t j = i + 1; j < labels.size(); ++j) {
                            EXPECT_FALSE(Overlap(labels[i].second, labels[j].second))
                                << labels[i].first->Path() << " over " << labels[j].first->Path();
                        }
                    }
                    // The panel is shut and the flag cleared before the next opener, which may use
                    // the same panel object with other contents.
                    panel->SetActive(false);
                    GameManager::isPanelOpen = false;
                }
            }
        }
    }
    // Labels grow as far as their rects let them: most of them by the whole step.
    EXPECT_GT(drawnSizes[125], drawnSizes[100] * 1.1f) << "labels grow with the text size";
    // If each label grew by the whole step, the sums would rise by 125 / 100 = 1.25 and then by
    // 150 / 125 = 1.2. The limits of 1.1 and 1.05 leave room for labels held back by their rects.
    // A size missing from textSizes would read as 0 in the map.
    EXPECT_GT(drawnSizes[150], drawnSizes[125] * 1.05f);
}

} // namespace
} // namespace parkhaven
