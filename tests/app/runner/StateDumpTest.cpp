// The state dump's controller section and stage sets, and how a state file is put in place.
#include "app/runner/StateDump.h"
#include "app/runner/StopSignal.h"
#include "engine/Engine.h"
#include "engine/animation/Animator.h"
#include "engine/scene/Scene.h"
#include "engine/services/Analytics.h"
#include "engine/store/MemoryStore.h"
#include "engine/store/StoreTestSupport.h"
#include "support/PanelFixture.h"
#include "support/PlayFixture.h"
#include "ui/Tutorials.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <sstream>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace parkhaven {
namespace {

// Each test puts saved values into a fixture's store, starts the park, acts through the game
// manager and reads the result back by parsing the text of StateJson. The parsed JSON is a
// snapshot, so a test that acts again must dump again before it checks. Lookups go through at(),
// which throws on a missing key, so a renamed or dropped field fails the test instead of reading
// as null.
TEST(StateDumpTest, ShowsTheControllerAndEveryStageSet) {
    testing::PanelFixture park;
    park.store.SetInt("1", 60);
    park.store.SetInt("101", 30);
    park.Start();
    park.gm->OnClickitem(1);
    const nlohmann::json state = nlohmann::json::parse(app::StateJson(*park.engine));

    const nlohmann::json& c = state.at("controller");
    EXPECT_EQ(c.at("isPanelOpen"), true);
    EXPECT_EQ(c.at("currentItemSelected"), 1);
    EXPECT_EQ(c.at("isAnimalsPanelOpen"), true);
    EXPECT_EQ(c.at("isParkingPanelOpen"), false);
    EXPECT_EQ(c.at("isMarketingActive"), false);
    EXPECT_EQ(c.at("rewardedVideoID"), 0);
    EXPECT_EQ(c.at("t1"), 11);

    const nlohmann::json& stages = state.at("stages");
    // The two sets fill differently: Area 1 has stages 0, 1 and 2 on together, Stages 101 just the
    // one at index 1.
    EXPECT_EQ(stages.at("Area 1").at("active"), nlohmann::json::array({0, 1, 2}));
    EXPECT_EQ(stages.at("Area 1").at("no"), 1);
    EXPECT_EQ(stages.at("Stages 101").at("active"), nlohmann::json::array({1}));
    EXPECT_EQ(stages.at("Stages 101").at("key"), "101");
    EXPECT_TRUE(stages.contains("Area 12")) << "closed islands are listed too";
}

TEST(StateDumpTest, ShowsTheTutorialOnScreenWithItsLineTheOnesWaitingAndTheArrow) {
    testing::PlayFixture play;
    play.Start(); // a fresh save: the opening tutorial
    play.gm->OnClickCloseTutorials();
    play.gm->OnClickitem(103); // the office's tutorial waits for the opening's
    nlohmann::json state = nlohmann::json::parse(app::StateJson(*play.engine));
    const Tutorials& t = *play.gm->tutorials;
    EXPECT_EQ(state.at("tutorial"), nlohmann::json({{"index", 0},
                                                    {"line", 1},
                                                    {"text", t.texts[0].dialog[1]},
                                                    {"waiting", nlohmann::json::array({6})}}));
    EXPECT_TRUE(state.at("tutorialArrow").is_null());

    play.gm->OnClickCloseTutorials();
    state = nlohmann::json::parse(app::StateJson(*play.engine));
    EXPECT_EQ(state.at("tutorial").at("index"), 6);
    EXPECT_EQ(state.at("tutorial").at("waiting"), nlohmann::json::array());
    EXPECT_EQ(state.at("tutorialArrow"), 1) << "the office's arrow comes with its tutorial";

    play.gm->OnClickCloseTutorials();
    state = nlohmann::json::parse(app::StateJson(*play.engine));
    EXPECT_TRUE(state.at("tutorial").is_null()) << "none on screen";
}

TEST(StateDumpTest, ShowsTheWalkableMeshWithItsTilesAndTheirRebuilds) {
    testing::PlayFixture play;
    play.own.SetInt("t0", 1);
    play.own.SetInt("_LevelUnlock", 1);
    // The balance is saved as text; this one is too large for a 32-bit int.
    play.own.SetString("_score", "999999999999");
    play.Start();
    nlohmann::json mesh =
        nlohmann::json::parse(app::StateJson(*play.engine)).at("walkers").at("walkableMesh");
    EXPECT_EQ(mesh.at("built"), true);
    EXPECT_GT(mesh.at("tiles").get<int>(), 40) << "the whole park";
    EXPECT_GT(mesh.at("polygons").get<int>(), 300);
    // One rebuild in the first frame, for all that the start showed (the first two shops).
    EXPECT_EQ(mesh.at("tileRebuilds"), 1);

    play.gm->OnClickBuyIsland();
    // The purchase reaches the mesh only once frames run. The count is a running total, so 1 from
    // the start becomes 2.
    play.Run(0.02);
    mesh = nlohmann::json::parse(app::StateJson(*play.engine)).at("walkers").at("walkableMesh");
    EXPECT_EQ(mesh.at("tileRebuilds"), 2) << "the new island's tiles";
}

// And the animators' pass counts the controllers it swings: every enabled one on an active object
// (a visitor's second figure waits hidden until its counter).
TEST(StateDumpTest, ShowsEachEnclosuresAnimalsByStateAndTheCountAllowed) {
    testing::PlayFixture play;
    play.own.SetInt("t0", 1);
    play.own.SetInt("_LevelUnlock", 2);
    play.own.SetInt("2count", 2);
    play.Start();
    play.Run(1.0);
    const nlohmann::json state = nlohmann::json::parse(app::StateJson(*play.engine));
    const nlohmann::json& animals = state.at("animals");
    ASSERT_EQ(animals.size(), 12u);
    const struct {
        int enclosure, allowed, shown;
    } cases[] = {{1, 1, 1}, {2, 3, 3}, {3, 1, 0}}; // enclosure 3's island is not open
    for (const auto& c : cases) {
        const nlohmann::json& a = animals.at(c.enclosure - 1);
        EXPECT_EQ(a.at("enclosure"), c.enclosure);
        EXPECT_EQ(a.at("allowed"), c.allowed) << c.enclosure;
        EXPECT_EQ(a.at("shown"), c.shown) << c.enclosure;
        int byState = 0;
        for (const auto& [name, n] : a.at("byState").items()) {
            byState += n.get<int>();
        }
        EXPECT_EQ(byState, c.shown) << "every shown animal has a state, " << c.enclosure;
        EXPECT_LE(a.at("walking").get<int>(), c.shown);
    }
    std::size_t swinging = 0;
    for (const engine::Animator* a : play.Scene().FindObjectsOfType<engine::Animator>()) {
        swinging += a->IsActiveAndEnabled() ? 1 : 0;
    }
    EXPECT_GE(swinging, 4u) << "the shown animals";
    EXPECT_EQ(state.at("walkers").at("animators").get<std::size_t>(), swinging);
}

// A dump shows the same saved keys whenever the store last committed: a headless run's commits
// are paced by the wall clock, which a busy machine slows, and the statistics go into the store
// only as it commits.
TEST(StateDumpTest, TheKeysAreTheSameWhetherTheStoreCommittedEveryFrameOrNotSinceTheStart) {
    std::string dumps[2];
    for (int i = 0; i < 2; ++i) {
        engine::MemoryStore store;
        store.SetInt("t0", 1);
        store.SetInt("101", 30);
        engine::EngineOptions options;
        options.seed = 5;
        options.offline = true;
        options.wallClock = [] { return std::int64_t{1767225600}; }; // a repeatable run's own
        options.commitInterval = 1.0;
        std::int64_t wall = 0;
        // Two seconds a frame: every frame commits; or a clock that stands still: none does.
        options.commitClock = [&wall, i] { return wall += i == 0 ? 2'000'000 : 0; };
        engine::Engine engine(store, options);
        engine.LoadScene(content::BuildGamePlay(engine));
        for (int frame = 0; frame < 50 * 41 + 7; ++frame) {
            engine.Step(testing::PlayFixture::frame);
        }
        dumps[i] = app::StateJson(engine);
        const nlohmann::json keys = nlohmann::json::parse(dumps[i]).at("keys");
        ASSERT_TRUE(keys.contains("_statsTotals")) << i;
    }
    EXPECT_EQ(dumps[0], dumps[1]);
}

// The analytics file as a tester checks it: where it is, what it holds against its limit, the fresh
// files started and the events that could not go to it.
TEST(StateDumpTest, ShowsTheAnalyticsFileAndTheEventsItCouldNotTake) {
    namespace fs = std::filesystem;
    const fs::path folder =
        fs::temp_directory_path() / ("parkhaven-dump-analytics-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    engine::MemoryStore store;
    engine::EngineOptions options;
    options.dataFolder = folder;
    engine::Engine engine(store, options);
    engine.GetAnalytics().LogEvent("level_achieved", {{"fb_description", "2"}});
    engine.GetAnalytics().LogEvent("level_achieved", {{"fb_description", "3"}});
    nlohmann::json analytics = nlohmann::json::parse(app::StateJson(engine)).at("analytics");
    EXPECT_EQ(analytics.at("file"), (folder / "analytics.jsonl").string());
    EXPECT_EQ(analytics.at("fileBytes"), fs::file_size(folder / "analytics.jsonl"));
    EXPECT_EQ(analytics.at("fileLimit"), engine::Analytics::defaultFileLimit);
    EXPECT_EQ(analytics.at("rotations"), 0);
    EXPECT_EQ(analytics.at("dropped"), 0);

    // A folder where the file was: the event is counted, not written.
    fs::remove(folder / "analytics.jsonl");
    fs::create_directories(folder / "analytics.jsonl");
    engine.GetAnalytics().LogEvent("level_achieved", {{"fb_description", "4"}});
    analytics = nlohmann::json::parse(app::StateJson(engine)).at("analytics");
    EXPECT_EQ(analytics.at("count"), 3);
    EXPECT_EQ(analytics.at("dropped"), 1);
    fs::remove_all(folder);
}

namespace fs = std::filesystem;

std::string Contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::size_t FilesIn(const fs::path& folder) {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

// The file a state replaces keeps who may read it (and, when it is another user's, its owner); a
// link to a file not made yet stays a link; a named pipe that no program reads is refused at once
// rather than waited on.
TEST(StateDumpTest, AStateFileKeepsItsModeLinkAndOwnerAndAPipeNoOneReadsIsRefused) {
    const engine::test::TempFolder folder;
    engine::MemoryStore store;
    engine::Engine engine(store);
    std::string error;

    const fs::path own = folder / "own.json";
    std::ofstream(own) << "{}";
    fs::permissions(own, fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_TRUE(app::WriteState(engine, own, error)) << error;
    EXPECT_EQ(fs::status(own).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(Contents(own), app::StateJson(engine));

    const fs::path link = folder / "link.json";
    fs::create_symlink("made.json", link);
    ASSERT_TRUE(app::WriteState(engine, link, error)) << error;
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(Contents(folder / "made.json"), app::StateJson(engine));

    // In a child of its own with an alarm set: a write that waited on the pipe would never end.
    const fs::path pipe = folder / "pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::alarm(10);
        engine::MemoryStore empty;
        engine::Engine alone(empty);
        std::string why;
        const bool refused =
            !app::WriteState(alone, pipe, why) && why == "cannot write the state to " + pipe.string() +
                                                             ": it is a named pipe that no program reads";
        ::_exit(refused ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;

    const fs::path others = folder / "others.json";
    std::ofstream(others) << "{}";
    if (::chown(others.c_str(), 65534, 65534) != 0) {
        GTEST_SKIP() << "only a run as root can give a file to another user";
    }
    ASSERT_TRUE(app::WriteState(engine, others, error)) << error;
    struct stat st {};
    ASSERT_EQ(::stat(others.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 65534u);
    EXPECT_EQ(Contents(others), app::StateJson(engine));
    EXPECT_EQ(FilesIn(folder.Path()), 5u);
}

// A second stop signal that comes while the state is written (the first asked the run to stop)
// ends the game once the new state is in place: nothing is left beside it. The state is made large
// (30 MB) so that its writing can be caught: the writer is stopped as its file appears, and the
// signal sent then.
TEST(StateDumpTest, ASecondStopSignalWhileTheStateIsWrittenEndsTheGameOnceItIsInPlace) {
    const engine::test::TempFolder folder;
    const fs::path out = folder / "state.json";
    for (int attempt = 0; attempt < 5; ++attempt) {
        std::ofstream(out) << "{\"the last run\": true}";
        const int watch = ::inotify_init1(IN_CLOEXEC);
        ASSERT_GE(watch, 0);
        ASSERT_GE(::inotify_add_watch(watch, folder.Path().c_str(), IN_CREATE), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            engine::MemoryStore store;
            for (int i = 0; i < 300; ++i) {
                store.SetString("note" + std::to_string(i), std::string(100000, 'a'));
            }
            engine::Engine engine(store);
            app::StopSignal::Install();
            std::raise(SIGTERM); // the first: the run winds down
            std::string error;
            ::_exit(app::WriteState(engine, out, error) ? 0 : 1);
        }
        std::string partial; // the name the state is written under, once it is there
        alignas(inotify_event) char events[4096];
        while (partial.empty()) {
            pollfd p{watch, POLLIN, 0};
            ASSERT_EQ(::poll(&p, 1, 60000), 1) << "no file was made";
            const ssize_t n = ::read(watch, events, sizeof events);
            for (ssize_t at = 0; at < n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(events + at);
                if (e->len > 0 && std::string(e->name).starts_with("state.json.tmp-")) {
                    partial = e->name;
                }
                at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
            }
        }
        ::kill(child, SIGSTOP);
        int status = 0;
        ::waitpid(child, &status, WUNTRACED);
        const bool caughtWriting = fs::exists(folder / partial);
        if (caughtWriting) {
            ::kill(child, SIGTERM);
        }
        ::kill(child, SIGCONT);
        ::waitpid(child, &status, 0);
        ::close(watch);
        if (!caughtWriting) {
            continue; // it was done before it could be stopped: again
        }
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << "status " << status;
        EXPECT_FALSE(fs::exists(folder / partial));
        EXPECT_EQ(FilesIn(folder.Path()), 1u);
        const nlohmann::json state = nlohmann::json::parse(Contents(out));
        EXPECT_EQ(state.at("keys").size(), 300u) << "the new state, whole";
        return;
    }
    FAIL() << "the state was never caught while it was written";
}

} // namespace
} // namespace parkhaven
