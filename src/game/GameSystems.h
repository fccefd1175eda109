// The systems the controller's handlers delegate to, made for one controller on its first use of
// them and bound to that controller's fields (a copy of the controller makes its own).
#pragma once

#include "economy/Incomes.h"
#include "economy/Purchases.h"
#include "economy/Wallet.h"
#include "game/GameManager.h"
#include "islands/Islands.h"
#include "office/Campaigns.h"
#include "rewards/Rewards.h"

namespace parkhaven {

struct GameManager::Systems {
    explicit Systems(GameManager& gm);

    Wallet wallet;
    Incomes incomes;
    Purchases purchases;
    Islands islands;
    Campaigns campaigns;
    Rewards rewards;
};

} // namespace parkhaven
