// The game screen's start-up, coin display and level tick, on the real "GamePlay" scene.
#include "camera/LookAtObjects.h"
#include "content/Builder.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/CameraMath.h"
#include "engine/render/Shape.h"
#include "engine/tween/TweenAnimation.h"
#include "profile/Preferences.h"
#include "profile/SavedKeys.h"
#include "simulation/CarSpawner.h"
#include "simulation/CharacterSpawner.h"
#include "support/PanelFixture.h"
#include "support/PlayFixture.h"
#include "support/ThirteenIslands.h"
#include "ui/Tutorials.h"

#include <gtest/gtest.h>

namespace parkhaven {
namespace {

using testing::PlayFixture;

constexpr const char* coinsPath = "Canvas/CoinsPanel/Coins";
constexpr const char* unitPath = "Canvas/CoinsPanel/CoinsUnit";
constexpr const char* levelPath = "Canvas/LevelPanel/LevelText";
constexpr const char* percentPath = "Canvas/LevelPanel/LevelBar/LevelPercent";
constexpr const char* barPath = "Canvas/LevelPanel/LevelBar";
constexpr const char* levelUpPath = "Canvas/LevelPanel/LevelUpButton";

// True only while both spawners, the cars' and the visitors', are enabled; they are components of
// the controller's own object.
bool TrafficOn(const GameManager& gm) {
    return gm.GetObject()->GetComponent<CarSpawner>()->Enabled() &&
           gm.GetObject()->GetComponent<CharacterSpawner>()->Enabled();
}

// The visitors keep places in the controller's slot lists from the scene's building on: the park
// they are made from is given once, when the controller is made, and cannot be set again.
template <typename Controller>
concept ParkSetLater = requires(Controller& gm, const ParkTable& table) {
    // The expression is only checked for whether it compiles, and nothing is called. Because the
    // type is a template parameter, a missing SetPark makes the concept false instead of stopping
    // the build.
    gm.SetPark(table);
};

// A counterexample for the concept: without a type that satisfies it, a mistake in the concept
// could make the negative check on GameManager pass for the wrong reason.
struct ParkSetter {
    void SetPark(const ParkTable&) {}
};
static_assert(ParkSetLater<ParkSetter>, "the check sees a setter");

TEST(GameStartTest, TheControllersParkIsGivenWhenItIsMadeAndNeverAgain) {
    static_assert(!ParkSetLater<GameManager>, "a new park would make the slot lists anew under the visitors");
    const ParkTable table = testing::ThirteenIslands();
    const GameManager gm(table);
    EXPECT_EQ(gm.Park().IslandCount(), 13);
    // The slot lists already have their size after construction, one per island of the given
    // table, before a scene is started.
    EXPECT_EQ(gm.enclosureQueues.size(), 13u);
    EXPECT_EQ(GameManager().Park().IslandCount(), 12) << "the standard park";
}

TEST(GameStartTest, FirstStartShowsTheOpeningAndKeepsTheTrafficOff) {
    PlayFixture play;
    play.Start();
    EXPECT_EQ(play.Label(levelPath), "0");
    EXPECT_EQ(play.Label(percentPath), "0 %");
    EXPECT_EQ(play.Label(coinsPath), "5000");
    EXPECT_EQ(play.Label(unitPath), "");
    EXPECT_TRUE(play.gm->tutorials->IsShowing());
    EXPECT_EQ(play.gm->tutorials->Index, 0);
    // The opening is marked as shown while it is still on screen. The second start below reads the
    // same saved data and therefore skips it.
    EXPECT_EQ(play.store->GetInt("t0"), 1);
    EXPECT_FALSE(TrafficOn(*play.gm));
    EXPECT_EQ(GameManager::_instance, play.gm);
    EXPECT_EQ(GameManager::t1, 11);
    EXPECT_EQ(GameManager::t3, 11);
    EXPECT_FALSE(play.gm->heliBtn->ActiveSelf()) << "no offer at start";
    EXPECT_FALSE(play.gm->shipBtn->ActiveSelf());

    // The second start of the game screen skips the opening and starts the traffic at once.
    play.Start();
    EXPECT_FALSE(play.gm->tutorials->IsShowing());
    EXPECT_TRUE(TrafficOn(*play.gm));
}

TEST(GameStartTest, StaticsAreResetOnEveryStart) {
    // A static keeps its value between controllers, so a leftover from an earlier game is set here
    // before the start that must clear it.
    GameManager::rewardedVideoID = 3;
    PlayFixture play;
    play.Start();
    EXPECT_EQ(GameManager::rewardedVideoID, 0);
    EXPECT_EQ(play.gm->currentItemSelected, 0);
    play.Stop();
    EXPECT_EQ(GameManager::_instance, nullptr) << "no controller outlives its scene";
}

TEST(GameStartTest, SavedProgressDecidesWhatTheParkShows) {
    struct Case {
        const char* name;
        // For cctv and security, -1 means that the key is not written at all, which is different
        // from a stored 0.
        int unlocked, cctv, security;
        bool thirdShop, cameras, guards;
    };
    // The values sit at the edges: a stored 0 for the cameras counts as not bought, a security
    // value of 2 shows the guards just as 1 does, and the third shop is still hidden at unlock
    // level 8 but open at 9.
    const Case cases[] = {
        {"new park", 1, -1, -1, false, false, false},
        {"guards only", 1, 0, 2, false, false, true},
        {"cameras only", 8, 1, -1, false, true, false},
        {"nine islands", 9, 1, 1, true, true, true},
    };
    for (const Case& c : cases) {
        PlayFixture play;
        // Progress is written before Start, so that the scene comes up with it as it would from a
        // save.
        Preferences(play.own).SetUnlockLevel(c.unlocked);
        if (c.cctv >= 0) {
            play.own.SetInt("101cctv", c.cctv);
        }
        if (c.security >= 0) {
            play.own.SetInt("101security", c.security);
        }
        play.Start();
        EXPECT_TRUE(play.gm->shops[0]->ActiveSelf()) << c.name;
        EXPECT_TRUE(play.gm->shops[1]->ActiveSelf()) << c.name;
        EXPECT_EQ(play.gm->shops[2]->ActiveSelf(), c.thirdShop) << c.name;
        EXPECT_EQ(play.gm->CCTVs->ActiveSelf(), c.cameras) << c.name;
        EXPECT_EQ(play.gm->security->ActiveSelf(), c.guards) << c.name;
    }
}

TEST(GameStartTest, VolumesComeFromTheProfile) {
    PlayFixture play;
    Preferences profile(play.own);
    // The two volumes differ, so swapping them would be noticed, and both are exact in binary,
    // which allows the plain comparisons below.
    profile.SetMusic(0.25f);
    profile.SetSound(0.5f);
    play.Start();
    EXPECT_EQ(play.gm->musicSource->volume, 0.25f);
    EXPECT_EQ(play.gm->animals[0]->GetComponent<engine::AudioSource>()->volume, 0.5f);
}

TEST(CoinDisplayTest, BalanceIsShownInShortNotationWithFullNames) {
    // Up to four digits the balance is shown in full. 12345 becomes 12.34 thousand, with the last
    // digit dropped, and six digits already count in the next unit, so 123456 reads 0.12 million.
    const std::pair<const char*, std::pair<const char*, const char*>> cases[] = {
        {"999", {"999", ""}},
        {"5000", {"5000", ""}},
        {"12345", {"12.34", "Thousand(s)"}},
        {"123456", {"0.12", "Million(s)"}},
        {"1000000000", {"1.00", "Billion(s)"}},
    };
    for (const auto& [balance, shown] : cases) {
        PlayFixture play;
        Preferences(play.own).SetScore(balance);
        play.Start();
        EXPECT_EQ(play.Label(coinsPath), shown.first) << balance;
        EXPECT_EQ(play.Label(unitPath), shown.second) << balance;
    }
}

TEST(CoinDisplayTest, EveryRefreshRestartsTheLabelsAnimation) {
    PlayFixture play;
    play.Start();
    auto* punch = play.Path(coinsPath)->GetComponent<engine::TweenAnimation>();
    // Start may have played the animation already, so restarts are counted from here.
    const int before = punch->RestartCount();
    play.gm->UpdateCoins();
    play.gm->UpdateCoins();
    EXPECT_EQ(punch->RestartCount(), before + 2);
}

// Each test gets a freshly started scene. RunToTick works from the scene's clock, so calls can
// follow each other: from 15.01 s, tick 2 needs 30 - 15.01 + 0.01 = 15 s more. The extra hundredth
// puts the clock just past the tick.
class LevelTickTest : public ::testing::Test {
protected:
    void SetUp() override { play.Start(); }
    // Runs up to just after tick `n` of the level timer (which started with the first frame).
    void RunToTick(int n) { play.Run(15.0 * n - play.Time().Time() + 0.01); }

    PlayFixture play;
};

TEST_F(LevelTickTest, NineTicksFillTheBarToNinetyPercent) {
    const char* expected[] = {"10 %", "20 %", "30 %", "40 %", "50 %", "60 %", "70 %", "80 %", "90 %"};
    for (int tick = 1; tick <= 9; ++tick) {
        RunToTick(tick);
        EXPECT_EQ(play.Label(percentPath), expected[tick - 1]) << "tick " << tick;
    }
    // The label shows whole percents, while the fill is a float and is compared with a small
    // tolerance.
    EXPECT_NEAR(play.gm->levelFillImage->fillAmount, 0.9f, 1e-5f);
    EXPECT_EQ(play.Label(levelPath), "0");
    // The bar and the level-up button take turns in the panel, and the button stays hidden until
    // the level rises.
    EXPECT_TRUE(play.Path(barPath)->ActiveSelf());
    EXPECT_FALSE(play.Path(levelUpPath)->ActiveSelf());
}

TEST_F(LevelTickTest, TheTenthTickRaisesTheLevelAndStopsTheTimer) {
    RunToTick(9);
    // Tick 9 left the clock at 135.01 s, so this stops at 149.91 s, just short of the tenth tick
    // at 150 s.
    play.Run(14.9);
    EXPECT_EQ(Preferences(play.own).Level(), 0) << "not before the tenth tick";
    RunToTick(10);
    EXPECT_EQ(Preferences(play.own).Level(), 1);
    EXPECT_EQ(play.Label(levelPath), "1");
    // The tenth tick does not show 100 %: progress goes back to zero in the same step that raises
    // the level.
    EXPECT_EQ(play.Label(percentPath), "0 %");
    EXPECT_EQ(play.gm->levelFillImage->fillAmount, 0.0f);
    EXPECT_FALSE(play.Path(barPath)->ActiveSelf());
    EXPECT_TRUE(play.Path(levelUpPath)->ActiveSelf());
    EXPECT_FALSE(play.gm->IsInvoking(GameManager::levelTimer));

    // 300 seconds would hold 20 more ticks, enough for two further levels if the timer were still
    // running.
    play.Run(300);
    EXPECT_EQ(Preferences(play.own).Level(), 1) << "no ticks until the reward is taken";
    EXPECT_EQ(play.Label(percentPath), "0 %");
}

TEST_F(LevelTickTest, ALevelRaisedBeforeIsKeptAndProgressStartsAtZero) {
    RunToTick(10);
    // A new scene on the same saved data: the level comes back from the save.
    play.Start();
    EXPECT_EQ(play.Label(levelPath), "1");
    EXPECT_EQ(play.Label(percentPath), "0 %");
    // Its reward was not taken: it is offered again, and the tick waits for it.
    EXPECT_FALSE(play.Path(barPath)->ActiveSelf());
    EXPECT_TRUE(play.Path(levelUpPath)->ActiveSelf());
    EXPECT_FALSE(play.gm->IsInvoking(GameManager::levelTimer));
}

TEST(GameHandlersTest, SmallHandlers) {
    PlayFixture play;
    play.Start();
    GameManager& gm = *play.gm;

    gm.OnChangeParkingNumber(1);
    gm.OnChangeParkingNumber(1);
    gm.OnChangeParkingNumber(-1);
    // Two steps up and one down leave 1, in the field and in its label alike.
    EXPECT_EQ(gm.parkingCount, 1);
    EXPECT_EQ(gm.parkingCounter->text, "1");

    gm.FadeEffect();
    EXPECT_TRUE(gm.FadeEffectPanel->ActiveSelf());
    EXPECT_EQ(gm.FadeEffectPanel->GetComponent<engine::TweenAnimation>()->RestartCount(), 1);

    gm.OnButtonClickSound();
    auto* source = gm.GetObject()->GetComponent<engine::AudioSource>();
    EXPECT_EQ(source->OneShotCount(), 1);
    EXPECT_EQ(source->LastOneShot(), gm.buttonClick);

    // Home flies the main camera to the second-to-last area.
    ASSERT_TRUE(play.Path("Canvas/HomeButton")->GetComponent<engine::Button>()->Click());
    auto* focus = play.Scene().Find("Main Camera")->GetComponent<LookAtObjects>();
    EXPECT_TRUE(focus->Enabled());
    EXPECT_EQ(focus->obj.GetObject(), gm.areas[gm.areas.size() - 2].GetObject());
    // The Home button plays the click sound as well, which makes this the second one-shot after
    // the direct call above.
    EXPECT_EQ(source->OneShotCount(), 2);
}

TEST(GameHandlersTest, TheBackKeyClosesTheTopmostOpenPanel) {
    PlayFixture play;
    play.Start();
    content::Builder b(play.Scene());
    engine::Object* canvas = play.Path("Canvas");
    engine::Object* lower = b.Widget("Lower", canvas, content::Layout::Fill());
    // Added to the canvas after the other one, so it is drawn over it and has to close first.
    engine::Object* upper = b.Widget("Upper", canvas, content::Layout::Fill());
    // The tag is what makes these plain widgets count as panels for the back key.
    lower->SetTag(GameManager::panelTag);
    upper->SetTag(GameManager::panelTag);
    // Set by hand, since no opening handler ran for these two widgets.
    GameManager::isPanelOpen = true;

    // The result tells whether the key found something to close, so the third press below returns
    // false.
    EXPECT_TRUE(play.gm->OnBackKey());
    EXPECT_FALSE(upper->ActiveSelf());
    EXPECT_TRUE(lower->ActiveSelf());
    EXPECT_TRUE(GameManager::isPanelOpen) << "the panel below still blocks taps";
    EXPECT_TRUE(play.gm->OnBackKey());
    EXPECT_FALSE(lower->ActiveSelf());
    EXPECT_FALSE(GameManager::isPanelOpen);
    EXPECT_FALSE(play.gm->OnBackKey()) << "nothing open: nothing to close";
}

TEST(GameHandlersTest, TheBackKeyClosesPanelsThroughTheirOwnCloseHandlers) {
    testing::PanelFixture park;
    park.Start();
    GameManager& gm = *park.gm;
    // Opening the office does not close the parking lot's panel, so both flags are set and two
    // presses are needed.
    gm.OnClickitem(101);
    gm.OnClickitem(103); // the office panel is drawn over the upgrade panel
    ASSERT_TRUE(gm.isOfficePanelOpen && gm.isParkingPanelOpen);

    EXPECT_TRUE(gm.OnBackKey());
    EXPECT_FALSE(gm.officePanel->ActiveSelf());
    EXPECT_FALSE(gm.isOfficePanelOpen) << "closed as its close button would";
    EXPECT_TRUE(gm.upgradePanel->ActiveSelf());
    EXPECT_TRUE(gm.isParkingPanelOpen);
    EXPECT_TRUE(GameManager::isPanelOpen);

    EXPECT_TRUE(gm.OnBackKey());
    EXPECT_FALSE(gm.upgradePanel->ActiveSelf());
    EXPECT_FALSE(gm.isParkingPanelOpen);
    // Hiding the panel object alone would leave this information block active; that it is off
    // shows that the panel's close handler ran.
    EXPECT_FALSE(gm.Elements[1]->ActiveSelf());
    EXPECT_FALSE(GameManager::isPanelOpen);
}

// The close-up camera lies under every panel: the back key closes a panel opened over it first,
// then leaves the close-up as "Back to the park" does, and then finds nothing more.
TEST(GameHandlersTest, TheBackKeyLeavesTheCloseUpCameraAfterThePanelsOverIt) {
    PlayFixture play;
    play.Start();
    GameManager& gm = *play.gm;
    engine::Scene& scene = play.Scene();
    // The park's camera is remembered before the close-up takes over, to prove at the end that the
    // very same one is main again.
    engine::Camera* park = engine::CameraMath::Main(scene);
    gm.OnClickitem(1);
    gm.OnClickRotatingCamera();
    // The scene runs for a moment before the main camera is read, here and after the close-up is
    // left.
    play.Run(0.1);
    ASSERT_EQ(engine::CameraMath::Main(scene)->GetObject(), gm.RCam.Get());
    gm.OnClickSettings();

    EXPECT_TRUE(gm.OnBackKey());
    EXPECT_FALSE(gm.settingsPanel->ActiveSelf());
    EXPECT_TRUE(gm.RCam->ActiveSelf()) << "the settings were on top";
    EXPECT_TRUE(gm.OnBackKey());
    EXPECT_FALSE(gm.RCam->ActiveSelf());
    EXPECT_FALSE(gm.closeCam->ActiveSelf()) << "its button goes with it";
    play.Run(0.1);
    EXPECT_EQ(engine::CameraMath::Main(scene), park) << "the park's camera again";
    // The enclosure's panel, opened before the close-up, does not come back, so there is nothing
    // left to close.
    EXPECT_FALSE(gm.OnBackKey());
}

TEST(GameHandlersTest, TheTutorialVisitorWaitsForTheFade) {
    PlayFixture play;
    play.Start();
    engine::Scene& scene = play.Scene();
    // Other sequences may already be running after the start, so the test counts against this
    // number and not against zero.
    const std::size_t before = scene.SequenceCount();
    play.gm->TutorialChar();
    EXPECT_TRUE(play.gm->FadeEffectPanel->ActiveSelf()) << "the fade starts at once";
    EXPECT_EQ(scene.SequenceCount(), before + 1);
    // The two runs enclose the end of the wait: at 1.7 s the sequence must still be there, and at
    // 1.8 s it must be gone.
    play.Run(1.7);
    EXPECT_EQ(scene.SequenceCount(), before + 1) << "still waiting at 1.7 s";
    play.Run(0.1);
    EXPECT_EQ(scene.SequenceCount(), before) << "done after 1.75 s";
}

} // namespace
} // namespace parkhaven
