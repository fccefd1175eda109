// Ten hours of game time of the full park (all twelve islands, three counters, the largest lot):
// objects, timers, tweens, sequences and memory stay flat. Skipped under the sanitizers, which
// make it take far too long; the release build runs it in well under two minutes.
#include "engine/Engine.h"
#include "engine/time/Timers.h"
#include "engine/tween/Tweens.h"
#include "support/TrafficFixture.h"

#include "park/ParkTable.h"
#include "profile/Preferences.h"
#include "profile/SavedKeys.h"
#include "simulation/TrafficCensus.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define PARKHAVEN_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PARKHAVEN_SANITIZED 1
#endif
#endif

namespace parkhaven {
namespace {

std::size_t ResidentKilobytes() {
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0;
    std::size_t resident = 0;
    statm >> pages >> resident;
    return resident * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE)) / 1024;
}

TEST(TrafficSoakTest, TenHoursOfTheFullParkKeepObjectsTimersTweensAndMemoryFlat) {
#ifdef PARKHAVEN_SANITIZED
    GTEST_SKIP() << "ten hours of game time are for the release build";
#endif
    testing::TrafficFixture park;
    SavedProgress progress(park.own);
    progress.MarkTutorialSeen(TutorialFlag::Opening);
    progress.SetExtraCounters(2);
    progress.SetItemLevel(items::parkingLot, 200);
    const std::int32_t islands = StandardPark().IslandCount();
    for (int n = 1; n <= islands; ++n) {
        progress.SetQueueSize(n, 10);
    }
    Preferences(park.own).SetUnlockLevel(islands);
    park.Start();

    struct Sample {
        std::size_t objects, timers, tweens, sequences, walkers, kilobytes;
    };
    auto sample = [&] {
        engine::Scene& scene = park.Scene();
        const TrafficCensus census = TrafficCensus::Of(scene);
        return Sample{scene.ObjectCount(),
                      park.engine->GetTimers().Count(),
                      park.engine->GetTweens().Count(),
                      scene.SequenceCount(),
                      census.visitors.size() + census.cars.size(),
                      ResidentKilobytes()};
    };
    park.Run(3600.0); // the first hour fills the park
    const Sample first = sample();
    EXPECT_GT(first.walkers, 50u);
    Sample most = first;
    for (int hour = 2; hour <= 10; ++hour) {
        park.Run(3600.0);
        const Sample s = sample();
        most = {std::max(most.objects, s.objects), std::max(most.timers, s.timers),
                std::max(most.tweens, s.tweens),   std::max(most.sequences, s.sequences),
                std::max(most.walkers, s.walkers), std::max(most.kilobytes, s.kilobytes)};
    }
    // The park breathes with its traffic, but grows with nothing else.
    const auto bound = [](std::size_t v) { return v + v / 4 + 20; };
    EXPECT_LE(most.walkers, bound(first.walkers));
    EXPECT_LE(most.objects, bound(first.objects));
    EXPECT_LE(most.timers, bound(first.timers));
    EXPECT_LE(most.tweens, bound(first.tweens));
    EXPECT_LE(most.sequences, bound(first.sequences));
    EXPECT_LE(most.kilobytes, first.kilobytes + first.kilobytes / 10 + 4096) << "resident memory, kB";
    EXPECT_GT(park.gm->tally.Of(CoinSource::Tickets).count, 5000);
}

} // namespace
} // namespace parkhaven
