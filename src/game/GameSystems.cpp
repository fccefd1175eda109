/*
 * Builds the set of systems on the first call to Sys() and hands out the same set afterwards, all
 * of them sharing one wallet and one store.
 */
#include "game/GameSystems.h"

#include "engine/store/KeyValueStore.h"

namespace parkhaven {

// Members are built in the header's order: wallet precedes the systems that take it, and purchases
// precedes campaigns and rewards.
GameManager::Systems::Systems(GameManager& gm)
    : wallet(gm.Store(), gm.tally, gm.statistics,
             [&gm](const std::string& balance) { gm.UpdateCoins(balance); }),
      incomes(gm.park, wallet, gm.statistics, gm.Store()), purchases(gm.park, wallet, gm.Store()),
      islands(gm, gm.park, wallet, gm.Store()), campaigns(gm, gm.park, wallet, purchases, gm.Store()),
      rewards(gm.park, purchases) {
}

Prices GameManager::Pricing() const {
    return Prices(park);
}

GameManager::SystemsHolder::SystemsHolder() = default;
// The copy starts empty, since the source's systems refer to the source manager.
GameManager::SystemsHolder::SystemsHolder(const SystemsHolder&) {
}
GameManager::SystemsHolder& GameManager::SystemsHolder::operator=(const SystemsHolder&) {
    // The target keeps its own systems, already bound to it.
    return *this;
}
GameManager::SystemsHolder::~SystemsHolder() = default;

GameManager::Systems& GameManager::Sys() const {
    auto& self = const_cast<GameManager&>(*this);
    if (!self.systems.made) {
        self.systems.made = std::make_unique<Systems>(self);
    }
    return *self.systems.made;
}

} // namespace parkhaven
