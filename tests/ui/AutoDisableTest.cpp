// An object that hides itself a while after each showing.
#include "ui/AutoDisable.h"

#include "content/Builder.h"
#include "engine/Engine.h"
#include "engine/store/MemoryStore.h"

#include <gtest/gtest.h>

namespace parkhaven {
namespace {

TEST(AutoDisableTest, HidesItsObjectTwoSecondsAfterEachShowing) {
    engine::MemoryStore store;
    engine::Engine engine(store);
    auto scene = std::make_unique<engine::Scene>("Fixture");
    content::Builder b(*scene);
    engine::Object* note = b.Node("Note");
    note->SetActive(false);
    note->AddComponent<AutoDisable>();
    engine.LoadScene(std::move(scene));
    auto run = [&](double seconds) {
        const engine::Micros end = engine.Time().Now() + engine::ToMicros(seconds);
        while (engine.Time().Now() < end) {
            engine.Step(0.02);
        }
    };
    for (int showing = 0; showing < 2; ++showing) {
        note->SetActive(true);
        run(1.9);
        EXPECT_TRUE(note->ActiveSelf()) << showing;
        run(0.2);
        EXPECT_FALSE(note->ActiveSelf()) << showing;
    }
    // Hidden early and shown again: the full two seconds from the new showing.
    note->SetActive(true);
    run(1.5);
    note->SetActive(false);
    note->SetActive(true);
    run(1.0);
    EXPECT_TRUE(note->ActiveSelf());
    run(1.1);
    EXPECT_FALSE(note->ActiveSelf());
}

} // namespace
} // namespace parkhaven
