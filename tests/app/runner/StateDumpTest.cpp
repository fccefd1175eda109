// The state dump's controller section and stage sets.
#include "app/runner/StateDump.h"
#include "engine/animation/Animator.h"
#include "engine/scene/Scene.h"
#include "support/PanelFixture.h"
#include "support/PlayFixture.h"
#include "ui/Tutorials.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace parkhaven {
namespace {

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
    for (const engine::Animator* a : play.engine->ActiveScene()->FindObjectsOfType<engine::Animator>()) {
        swinging += a->IsActiveAndEnabled() ? 1 : 0;
    }
    EXPECT_GE(swinging, 4u) << "the shown animals";
    EXPECT_EQ(state.at("walkers").at("animators").get<std::size_t>(), swinging);
}

} // namespace
} // namespace parkhaven
