/*
 * Pins down which engine a behaviour gets its services from: the one that loaded its scene or, for
 * a scene that was never loaded, the one alive at the moment.
 */
#include "engine/scene/Behaviour.h"

#include "engine/Engine.h"
#include "engine/scene/SceneTestSupport.h"
#include "engine/store/MemoryStore.h"

#include <gtest/gtest.h>
#include <memory>

namespace engine::test {
namespace {

TEST(BehaviourServicesTest, AreThoseOfTheEngineRunningItsSceneNotOfTheLastOneMade) {
    MemoryStore firstStore, secondStore;
    Engine first(firstStore);
    auto owned = std::make_unique<Scene>("First");
    Recorder* r = owned->Create("Recorder")->AddComponent<Recorder>();
    first.LoadScene(std::move(owned));
    // Made after the scene was loaded, so a look-up that took the newest engine would return this
    // one and its store.
    Engine second(secondStore); // the one that runs now

    EXPECT_TRUE(r->HasEngine());
    EXPECT_EQ(&r->GetEngine(), &first);
    EXPECT_EQ(&r->Store(), &firstStore);
    EXPECT_EQ(&r->Time(), &first.Time());
    EXPECT_EQ(&r->GetRandom(), &first.GetRandom());
    EXPECT_EQ(&r->GetInput(), &first.GetInput());
    EXPECT_EQ(&r->GetTweens(), &first.GetTweens());
    EXPECT_EQ(&r->GetNavigation(), &first.GetNavigation());
    EXPECT_EQ(&r->GetAnalytics(), &first.GetAnalytics());
}

TEST(BehaviourServicesTest, AScenesBehaviourHasAnEngineOnlyWhileOneRuns) {
    Scene scene("Unloaded");
    Recorder* r = scene.Create("Recorder")->AddComponent<Recorder>();
    EXPECT_FALSE(r->HasEngine());
    {
        // The block ends the engine while the recorder lives on. The store is declared first, so
        // it outlives the engine that uses it.
        MemoryStore store;
        Engine engine(store);
        EXPECT_TRUE(r->HasEngine()) << "the engine that runs now stands in";
        EXPECT_EQ(&r->Store(), &store);
    }
    EXPECT_FALSE(r->HasEngine()) << "an engine that has gone is not reached";
}

} // namespace
} // namespace engine::test
