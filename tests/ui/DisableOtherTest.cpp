// A model that replaces another: showing it hides the other, each time.
#include "ui/DisableOther.h"

#include "content/Builder.h"
#include "engine/Engine.h"
#include "engine/store/MemoryStore.h"

#include <gtest/gtest.h>

namespace parkhaven {
namespace {

TEST(DisableOtherTest, ShowingItsObjectHidesTheOtherEveryTime) {
    engine::MemoryStore store;
    engine::Engine engine(store);
    auto scene = std::make_unique<engine::Scene>("Fixture");
    content::Builder b(*scene);
    engine::Object* oldModel = b.Node("Old");
    engine::Object* newModel = b.Node("New");
    newModel->SetActive(false);
    newModel->AddComponent<DisableOther>()->Object = oldModel;
    engine.LoadScene(std::move(scene));
    engine.Step(0.02);
    EXPECT_TRUE(oldModel->ActiveSelf()) << "the new model is hidden: nothing replaced yet";

    newModel->SetActive(true);
    EXPECT_FALSE(oldModel->ActiveSelf());
    oldModel->SetActive(true);
    newModel->GetComponent<DisableOther>()->HideObject(); // a stage set showing the shown model again
    EXPECT_FALSE(oldModel->ActiveSelf());
    newModel->SetActive(false);
    oldModel->SetActive(true);
    newModel->SetActive(true);
    EXPECT_FALSE(oldModel->ActiveSelf());
}

} // namespace
} // namespace parkhaven
