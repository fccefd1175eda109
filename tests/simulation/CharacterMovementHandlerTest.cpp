// The visitor's walk: its states as it goes, ticket places, viewing places, the
// choice of counter and enclosure (also from a damaged save), the watch's pay and a tap's hurry.
#include "support/TrafficFixture.h"

#include "camera/OnClickCharacter.h"
#include "numbers/NumberFormatter.h"
#include "profile/Preferences.h"
#include "profile/SavedKeys.h"
#include "ui/ProgressBar.h"

#include <gtest/gtest.h>
#include <set>

namespace parkhaven {
namespace {

using Row = CharacterMovementHandler::Row;

// Base of the visitor tests. The using-declaration is needed because ::testing::Test has a Run of
// its own, which would make a plain Run(seconds) ambiguous between the two bases. A test that
// needs another saved value at the start may call Start() again.
class VisitorTest : public ::testing::Test, public testing::TrafficFixture {
protected:
    using testing::TrafficFixture::Run;
    void SetUp() override { Start(); }
};

// A visitor on foot, from the entrance to the exit: what it does, step by step, as the state the
// dumps show.
TEST_F(VisitorTest, AVisitorsStatesFollowThePathsItTakesFromTheEntranceToTheExit) {
    using State = CharacterMovementHandler::State;
    CharacterMovementHandler* v = NewVisitor();
    ASSERT_EQ(v->GetObject()->GetComponent<engine::PathFollower>()->GetPath()->Name(), "Entry");
    EXPECT_EQ(v->CurrentState(), State::Arriving) << "made this frame: the path its follower was given";
    std::vector<State> seen{v->CurrentState()};
    // The Ref reads as null once the visitor is destroyed, which the plain pointer v cannot tell.
    // The check of visitor therefore has to come before any use of v in the predicate below.
    const engine::Ref<engine::Object> visitor = v->GetObject();
    RunUntil(
        [&] {
            if (!visitor.Get()) {
                return true; // out of the park
            }
            // Only a change is recorded, so a state that lasts many frames gives one entry, while
            // a state entered a second time would show up again and fail the comparison.
            if (v->CurrentState() != seen.back()) {
                seen.push_back(v->CurrentState());
            }
            return false;
        },
        300.0);
    // The result of RunUntil is not asserted: a visitor still in the park after 300 seconds fails
    // the null check below, and a missing or extra state fails this one.
    EXPECT_EQ(seen, (std::vector<State>{State::Arriving, State::ApproachingCounter, State::Queuing,
                                        State::AtCounter, State::WalkingIn, State::GoingToEnclosure,
                                        State::AtStands, State::LeavingEnclosure, State::LeavingPark}));
    EXPECT_EQ(visitor.Get(), nullptr) << "gone at the park's exit";
    EXPECT_EQ(CharacterMovementHandler::StateName(State::AtCounter), "atCounter");
}

TEST_F(VisitorTest, TwelveTicketPlacesFromTheCounterBackTheThirteenthIsTurnedAwayAndASaleFreesOne) {
    std::vector<CharacterMovementHandler*> line;
    // Places are handed out from the highest index down: the first visitor gets 11, next to the
    // counter, and the twelfth gets 0 at the back.
    for (int i = 0; i < 12; ++i) {
        line.push_back(VisitorAtEndOf("Before Entry Level 1"));
        EXPECT_EQ(line.back()->ticketStopPoint, 11 - i);
        EXPECT_EQ(line.back()->currentMove->Name(), "Entry Level 1 Wait Points");
    }
    // t1 is the next free place of the first counter. It starts at 11 like t2 below, drops by one
    // for each visitor, and is -1 when all twelve are taken.
    EXPECT_EQ(GameManager::t1, -1);
    EXPECT_EQ(gm->ticketingQueue1, std::vector<std::int32_t>(12, 1));
    CharacterMovementHandler* thirteenth = VisitorAtEndOf("Before Entry Level 1");
    EXPECT_EQ(thirteenth->currentMove->Name(), "No Ticket 1");
    EXPECT_TRUE(thirteenth->angry->ActiveSelf());
    EXPECT_EQ(GameManager::t2, 11) << "the other counters are untouched";

    // The first visitor reaches the counter and, "102time" (5) seconds later, buys its ticket.
    const std::string before = Preferences::Instance().Score();
    ASSERT_TRUE(RunUntil([] { return GameManager::t1 == 0; }, 60.0));
    EXPECT_EQ(gm->tally.Of(CoinSource::Tickets).count, 1);
    // The sale moves t1 from -1 back to 0, so it is the place at the back of the line that opens,
    // although the buyer stood at the front. The next visitor to ask gets place 0.
    EXPECT_EQ(line.front()->currentMove->Name(), "After Entry Level 1");
    EXPECT_NE(Preferences::Instance().Score(), before);
    EXPECT_EQ(VisitorAtEndOf("Before Entry Level 1")->ticketStopPoint, 0);
}

// Each wait of a visitor (its ticket place, the counter, its viewing place) lasts the issuing time
// that the ticket office's panel shows, 10 - "102time": buying a shorter wait makes it shorter.
TEST_F(VisitorTest, EveryWaitLastsTheIssuingTimeThePanelShows) {
    struct Case {
        std::int32_t stored; // "102time"
        double seconds;
    };
    // 5 to 8 are what purchases make; a hand-edited value reads as 5.
    const Case cases[] = {
        {5, 5.0},         {6, 4.0}, {7, 3.0}, {8, 2.0}, {0, 5.0}, {9, 5.0}, {-2147483647 - 1, 5.0},
        {2147483647, 5.0}};
    // For 6 the wait is 10 - 6 = 4 seconds. The two extreme values check that the stored number is
    // limited before it is used: 10 minus the smallest 32-bit integer would overflow.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // The value is stored before Start(), and each case starts the park again. The line must
        // be empty for every case, or the second visitor below would not get place 10.
        SavedProgress(own).SetIssueTime(c.stored);
        Start();
        // Time left of the visitor's current pause. It equals the full length only when read
        // before the clock moves on, so the checks call it straight after the handler that begins
        // the pause, with no Step or Run between.
        const auto pauseLength = [this](const CharacterMovementHandler& v) {
            return engine::ToSeconds(v.sM->PauseEnds() - Time().Now());
        };

        // At its ticket place (place 10, behind a visitor at the counter).
        CharacterMovementHandler* first = VisitorAtEndOf("Before Entry Level 1");
        CharacterMovementHandler* second = VisitorAtEndOf("Before Entry Level 1");
        ASSERT_EQ(second->ticketStopPoint, 10);
        // Calling the handler directly stands in for the walk to the place, so no game time passes
        // before the pause is measured.
        second->OnReachPoint(10);
        EXPECT_DOUBLE_EQ(pauseLength(*second), c.seconds);

        // At the counter: the ticket is sold after the same time.
        first->currentMove = PathNamed("Entry Level 1 Wait Points");
        first->OnReachEnd();
        EXPECT_DOUBLE_EQ(pauseLength(*first), c.seconds);
        const std::int64_t sold = gm->tally.Of(CoinSource::Tickets).count;
        // The two runs bracket the sale: with a wait of 5 seconds nothing is sold at 4.9 and one
        // ticket is sold at 5.1. The pause of the second visitor runs out in the same span and
        // must not add a sale, hence exactly one more.
        Run(c.seconds - 0.1);
        EXPECT_EQ(gm->tally.Of(CoinSource::Tickets).count, sold);
        Run(0.2);
        EXPECT_EQ(gm->tally.Of(CoinSource::Tickets).count, sold + 1);

        // At its viewing place, with the watch bar filling over the same time.
        CharacterMovementHandler* watcher = VisitorAtEndOf("Cage 1 Path");
        watcher->OnReachPoint(watcher->stopPoint);
        EXPECT_DOUBLE_EQ(pauseLength(*watcher), c.seconds);
        EXPECT_FLOAT_EQ(watcher->GetObject()->GetComponent<ProgressBar>()->timeToFill,
                        static_cast<float>(c.seconds));
    }
}

TEST_F(VisitorTest, FiveViewingPlacesAFullEnclosureGivesNoneAndItsVisitorFreesNoPlaceItDoesNotHold) {
    // Makes a visitor that has just been given its viewing place, or none, at the end of the cage
    // path, then puts it at the first stop point so that the walk there takes no time. Following
    // has to be started after the move.
    auto atStands = [this] {
        CharacterMovementHandler* v = VisitorAtEndOf("Cage 1 Path");
        v->GetObject()->transform.position = PathNamed("Cage 1 Stop Points")->Child(0)->WorldPosition();
        v->sM->StartFollowing();
        return v;
    };
    std::vector<CharacterMovementHandler*> watching;
    for (int i = 0; i < 5; ++i) {
        // Viewing places are handed out from 0 upwards, the opposite of ticket places.
        watching.push_back(atStands());
        EXPECT_EQ(watching.back()->stopPoint, i);
    }
    // The gap of one second makes the late visitor finish its watch after the first five, so place
    // 0 can change hands while it is still standing there.
    Run(1.0);
    CharacterMovementHandler* late = atStands(); // 1queue is 5 by default: no place left
    // A visitor without a place still gets stopPoint 0 as the spot to walk to. The index alone
    // therefore does not prove that it holds the place; holdsViewingPlace does.
    EXPECT_FALSE(late->holdsViewingPlace);
    EXPECT_EQ(late->stopPoint, 0);
    EXPECT_EQ(gm->enclosureQueues[0], (std::vector<std::int32_t>{1, 1, 1, 1, 1, 0, 0, 0, 0, 0}));

    // The first watcher leaves place 0 and a newcomer takes it before the late one turns back.
    ASSERT_TRUE(RunUntil([&] { return gm->enclosureQueues[0][0] == 0; }, 10.0));
    EXPECT_EQ(watching.front()->stopPoint, -1);
    CharacterMovementHandler* next = atStands();
    EXPECT_EQ(next->stopPoint, 0);
    // stopPoint goes to -1 when a visitor turns back, whether or not it held a place. Only a
    // holder may clear the queue entry, otherwise the place now used by the newcomer would be
    // given out twice.
    ASSERT_TRUE(RunUntil([&] { return late->stopPoint == -1; }, 10.0));
    EXPECT_EQ(gm->enclosureQueues[0][0], 1) << "the late visitor stood at place 0 but never held it";

    // Once all have watched, a sixth place bought lets six watch at once.
    ASSERT_TRUE(RunUntil([&] { return gm->enclosureQueues[0] == std::vector<std::int32_t>(10, 0); }, 20.0));
    // The new size applies to the visitors that come next, without a new start. Enclosures are
    // numbered from 1 here but from 0 in enclosureQueues, so this is the size for
    // enclosureQueues[0].
    SavedProgress::Current().SetQueueSize(1, 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(atStands()->stopPoint, i);
    }
    EXPECT_FALSE(atStands()->holdsViewingPlace);
}

TEST_F(VisitorTest, TheWatchEndsWithTheVisitPaidAndTheVisitorTurnsBack) {
    CharacterMovementHandler* v = VisitorAtEndOf("Cage 1 Path");
    v->GetObject()->transform.position = PathNamed("Cage 1 Stop Points")->Child(0)->WorldPosition();
    v->sM->StartFollowing();
    // The amount is stored after the visitor has been sent to the stands, so the pay has to follow
    // the value in force later. Amounts are decimal strings, which is why the expected balance
    // comes from findSum.
    SavedProgress::Current().SetVisitAmount(1, "37");
    const std::string before = Preferences::Instance().Score();
    // Five seconds of watching plus half a second to reach the stop point and settle the pay. The
    // count of 1 also shows that the visit is not paid twice.
    Run(5.5);
    EXPECT_EQ(gm->tally.Of(CoinSource::Visits).count, 1);
    EXPECT_EQ(gm->tally.Of(CoinSource::Visits).coins, "37");
    EXPECT_EQ(Preferences::Instance().Score(), NumberFormatter::Instance().findSum(before, "37"));
    EXPECT_TRUE(v->sM->reverse) << "turned round on the stands";
    ASSERT_TRUE(RunUntil([&] { return v->currentMove->Name() == "Cage 1 Exit"; }, 30.0));
}

TEST_F(VisitorTest, TheWatchBarShowsOverTheHeadAndFillsStepByStepUntilTheWatchEnds) {
    CharacterMovementHandler* v = VisitorAtEndOf("Cage 1 Path");
    v->GetObject()->transform.position = PathNamed("Cage 1 Stop Points")->Child(0)->WorldPosition();
    v->sM->StartFollowing();
    auto* bar = v->GetObject()->GetComponent<ProgressBar>();
    engine::Object* shown = bar->EnemyHealth.Get();
    ASSERT_TRUE(RunUntil([&] { return shown->ActiveSelf(); }, 2.0)) << "the watch begins at place 0";
    ASSERT_NE(bar->fillBar.Get(), nullptr);
    EXPECT_EQ(bar->fillBar->GetObject()->Parent(), shown) << "the fill is part of the bar over the head";
    // "102time" 5: a tenth every half second.
    float last = bar->fillBar->fillAmount;
    EXPECT_LT(last, 0.15f);
    // The expected fill runs from 0.2 after the first half second to 0.9 after the eighth. The
    // tolerance of 0.11 allows the reading to fall one step of a tenth early or late, while the
    // check against the last value still demands growth each time.
    for (int step = 1; step <= 8; ++step) {
        Run(0.5);
        const float now = bar->fillBar->fillAmount;
        EXPECT_GT(now, last) << "step " << step;
        EXPECT_NEAR(now, 0.1f * static_cast<float>(step + 1), 0.11f) << "step " << step;
        last = now;
    }
    ASSERT_TRUE(RunUntil([&] { return !shown->ActiveSelf(); }, 1.0)) << "hidden at the last step";
    // The bar is hidden with its fill left near full, not emptied first.
    EXPECT_GT(bar->fillBar->fillAmount, 0.85f);
}

TEST_F(VisitorTest, AWatchingVisitorTurnsToFaceItsEnclosure) {
    // Twelve islands open, so that the last enclosure tried below, index 11, is among those
    // unlocked.
    Preferences::Instance().SetUnlockLevel(12);
    for (std::int32_t e : {0, 4, 11}) {
        SCOPED_TRACE(e);
        // Path names count from 1 while currentAnimal and the animals list count from 0: index 4
        // goes with "Cage 5 Path".
        const std::string n = std::to_string(e + 1);
        CharacterMovementHandler* v = VisitorAtEndOf("After Entry Level 1");
        // Overrides the enclosure the visitor chose for itself. The index and the path must name
        // the same enclosure before OnReachEnd, which then hands out a place there.
        v->currentAnimal = e;
        v->currentMove = PathNamed("Cage " + n + " Path");
        v->GetObject()->transform.position = PathNamed("Cage " + n + " Path")->Child(0)->WorldPosition();
        v->OnReachEnd();
        v->GetObject()->transform.position =
            PathNamed("Cage " + n + " Stop Points")->Child(0)->WorldPosition();
        v->sM->StartFollowing();
        ASSERT_TRUE(RunUntil([&] { return v->sM->IsPaused(); }, 10.0)) << "the watch begins";
        engine::Object* self = v->GetObject();
        const glm::vec3 forward = self->WorldRotation() * glm::vec3(0.0f, 0.0f, -1.0f);
        const glm::vec3 toAnimals =
            gm->animals[static_cast<std::size_t>(e)]->WorldPosition() - self->WorldPosition();
        // Both directions are flattened to the ground, so height plays no part. A dot product
        // above 0.5 means the visitor faces within 60 degrees of the animals.
        EXPECT_GT(glm::dot(glm::normalize(glm::vec2(forward.x, forward.z)),
                           glm::normalize(glm::vec2(toAnimals.x, toAnimals.z))),
                  0.5f)
            << "a quarter turn to its left faces the animals";
        // Longer than the watch of 5 seconds, so this visitor is done before the next enclosure is
        // tried.
        Run(6.0);
    }
}

TEST_F(VisitorTest, FromTheCounterOnTheSecondFigureStandsInForTheLegsTheVisitorArrivedOn) {
    CharacterMovementHandler* v = VisitorAtEndOf("Entry");
    engine::Object* rig = v->GetObject()->Child(0);
    engine::Object* figure = v->GetObject()->Child(1);
    EXPECT_TRUE(rig->ActiveSelf());
    EXPECT_FALSE(figure->ActiveSelf());
    v->currentMove = PathNamed(v->PathTicketsNames[0]);
    // This visitor comes straight from "Entry" and has not been through the line, so its path and
    // its ticket queue are both set by hand, each for counter 0.
    v->ticketPointTemp = gm->TicketQueue(0);
    v->OnReachEnd(); // at the counter
    EXPECT_TRUE(figure->ActiveSelf());
    EXPECT_FALSE(rig->ActiveSelf()) << "one pair of legs at a time";
    Run(6.0);
    v->currentMove = PathNamed("Cage 1 Exit");
    v->OnReachEnd(); // out of the park on foot
    EXPECT_FALSE(figure->ActiveSelf());
    EXPECT_TRUE(rig->ActiveSelf());
}

TEST_F(VisitorTest, ATurnedAwayVisitorsAngryMoodCyclesItsIcons) {
    // Fills all twelve ticket places, so that the next visitor is refused and its angry icons come
    // on.
    for (int i = 0; i < 12; ++i) {
        VisitorAtEndOf("Before Entry Level 1");
    }
    CharacterMovementHandler* v = VisitorAtEndOf("Before Entry Level 1");
    engine::Object* angry = v->angry.Get();
    ASSERT_TRUE(angry->ActiveSelf());
    // With a single icon the first and the last would be the same object, and the checks below
    // would contradict each other.
    ASSERT_GE(angry->ChildCount(), 2u);
    Run(0.1);
    EXPECT_TRUE(angry->Child(0)->ActiveSelf());
    EXPECT_FALSE(angry->Child(angry->ChildCount() - 1)->ActiveSelf()) << "one icon after another";
    ASSERT_TRUE(RunUntil([&] { return angry->Child(angry->ChildCount() - 1)->ActiveSelf(); }, 1.0));
    ASSERT_TRUE(RunUntil([&] { return !angry->Child(0)->ActiveSelf(); }, 3.0)) << "hidden after the hold";
    EXPECT_TRUE(RunUntil([&] { return angry->Child(0)->ActiveSelf(); }, 1.0)) << "and round again";
}

// One saved game and the choices it must lead to. The sets hold exactly the indices expected: two
// extra counters give 0 to 2, the first counter being there without any purchase, and three
// unlocked islands give enclosures 0 to 2.
struct ChoiceCase {
    const char* what;
    int extraCounters; // "102count"
    int unlocked;      // _LevelUnlock
    std::set<std::int32_t> counters, enclosures;
};

// VisitorTest already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class VisitorChoiceTest : public VisitorTest, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(VisitorChoiceTest, CountersAndEnclosuresAreChosenAmongThoseOpenAndWithinTheLists) {
    const ChoiceCase& c = GetParam();
    SavedProgress::Current().SetExtraCounters(c.extraCounters);
    Preferences::Instance().SetUnlockLevel(c.unlocked);
    std::set<std::int32_t> counters, enclosures;
    // The sets are compared for equality, so a choice outside the open ones fails and so does an
    // open one that never comes up. In the largest case 120 visitors make ten for each of the
    // twelve enclosures.
    for (int i = 0; i < 120; ++i) {
        CharacterMovementHandler* v = VisitorAtEndOf("Entry");
        // The counter is read before the path is replaced below, so one visitor serves for both
        // choices without standing in line.
        counters.insert(v->entryPath);
        v->currentMove = PathNamed("After Entry Level 1");
        v->OnReachEnd();
        enclosures.insert(v->currentAnimal);
        ASSERT_NE(v->currentMove.Get(), nullptr) << c.what;
    }
    EXPECT_EQ(counters, c.counters) << c.what;
    EXPECT_EQ(enclosures, c.enclosures) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Saves, VisitorChoiceTest,
    ::testing::Values(ChoiceCase{"empty store", 0, 1, {0}, {0}},
                      ChoiceCase{"two extra counters, three islands", 2, 3, {0, 1, 2}, {0, 1, 2}},
                      ChoiceCase{"damaged: 7 extra counters, 20 islands",
                                 7,
                                 20,
                                 {0, 1, 2},
                                 {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
                      ChoiceCase{"damaged: negative values", -3, -1, {0}, {0}}),
    [](const ::testing::TestParamInfo<ChoiceCase>& paramInfo) {
        // Test names may not contain a minus sign, so the offsets lift the lowest values, -3 and
        // -1, to 0: the last case becomes "counters0islands0" and the empty store
        // "counters3islands2".
        return "counters" + std::to_string(paramInfo.param.extraCounters + 3) + "islands" +
               std::to_string(paramInfo.param.unlocked + 1);
    });

TEST_F(VisitorTest, ATapHurriesAVisitorOnceUntilTheEndOfItsPath) {
    CharacterMovementHandler* v = VisitorAtEndOf("Entry");
    auto* tap = v->GetObject()->GetComponent<OnClickCharacter>();
    tap->OnPointerDown();
    tap->OnPointerDown();
    // The normal speed is 5, so one tap gives 5 * 4 = 20; a second tap that counted would give 80.
    EXPECT_FLOAT_EQ(v->sM->speed, 20.0f) << "four times, not sixteen";
    v->OnReachEnd();
    // Reaching the end of the path undoes the speed and the flag together.
    EXPECT_FLOAT_EQ(v->sM->speed, 5.0f);
    EXPECT_FALSE(tap->isSpeedy);
}

} // namespace
} // namespace parkhaven
