// A game system tested with no controller: a scene of its own to build its widgets in (a canvas
// and a box layout for them), a save in memory, and the wallet over it with its tally and
// statistics, the balances it showed kept.
#pragma once

#include "content/Builder.h"
#include "economy/CoinTally.h"
#include "economy/Wallet.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/store/MemoryStore.h"
#include "profile/Preferences.h"
#include "stats/ParkStatistics.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace parkhaven::testing {

class SystemFixture : public ::testing::Test {
protected:
    explicit SystemFixture(const char* sceneName) : scene{sceneName} { engine::Log::Instance().Clear(); }

    std::string Balance() { return Preferences(store).Score(); }

    engine::Scene scene;
    content::Builder b{scene};
    engine::Object* canvas = b.Canvas();
    const content::Layout box = content::Layout::At({0.5f, 0.5f}, {0.0f, 0.0f}, {100.0f, 50.0f});
    engine::MemoryStore store;
    CoinTally tally;
    ParkStatistics statistics;
    std::vector<std::string> balancesShown; // the balances the display was told
    Wallet wallet{store, tally, statistics,
                  [this](const std::string& balance) { balancesShown.push_back(balance); }};
};

} // namespace parkhaven::testing
