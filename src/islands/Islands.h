// The park's islands: how many there are and are open, showing the open ones with the office's
// offer of the next at its price, buying it, and the ticket office's variants.
#pragma once

#include "economy/Wallet.h"
#include "engine/scene/Ref.h"
#include "islands/IslandsFields.h"
#include "park/ParkTable.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {
class Button;
class KeyValueStore;
class Object;
} // namespace engine

namespace parkhaven {

class Islands {
public:
    Islands(IslandsFields& fields, const ParkTable& park, Wallet& wallet, engine::KeyValueStore& store);

    // How many islands the park has and the scene's lists can show.
    std::int32_t IslandCount() const;
    // How many are open: the profile's `_LevelUnlock` within 1..IslandCount(), whatever a damaged
    // save says (a value outside is said once as a warning); 0 when the scene has none.
    std::int32_t OpenIslands() const;
    // The price of the next island, repaired by the table when the save holds none it asks.
    std::string NextAreaPrice();

    // Shows the open islands and the office's offer of the next. After a purchase, `flyTo` is
    // told where the camera is to fly: the newest island's enclosure (nullptr when it has none).
    void Show(const std::function<void(engine::Object* target)>& flyTo);
    // The next island's price when one is left and the balance covers it; empty (said in the
    // log) otherwise.
    std::string PriceToBuy();
    // The purchase at `price` (from PriceToBuy): the next island opens, the camera is to fly
    // there, the coins are taken. Then SetNextPrice once the display has followed.
    void Open(const std::string& price);
    // Saves the price asked after `paid` (Prices::IslandPriceAfter).
    void SetNextPrice(const std::string& paid);
    // Shows the ticket office's variant `no` (its extra counters) and its entrance, hiding the others.
    void ShowTicketOffice(std::int32_t no);

private:
    IslandsFields* fields;
    const ParkTable* park;
    Wallet* wallet;
    engine::KeyValueStore* store;
};

} // namespace parkhaven
