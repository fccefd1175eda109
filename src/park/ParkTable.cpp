// The standard park's table: the twelve islands, area 0 first, and the entrance's items.
#include "park/ParkTable.h"

namespace parkhaven {

// Row 2 counts up from 5 queue places, one more each 200 levels: 6 at level 200 and 10 at level
// 1000. Row 3 counts from no extra animal: one at level 500, two at level 1000.
StageKind TenStages() {
    return {10, {"750", 200, 200, 5, 200}, {"1000", 500, 500, 0, 500}};
}

// The steps are a fifth as long, so 10 queue places and two extra animals are reached at level
// 200. priceStep stays at 200 and 500, so the panel's formula gives level 40 the figure that ten
// stages show at level 200: 750 x 200 x 30 = 4500000.
StageKind FiveStages() {
    return {5, {"750", 40, 40, 5, 200}, {"1000", 100, 100, 0, 500}};
}

// Keeps the places of the last entry whose level is reached, so lotSizes must stay sorted by
// rising level. Level 60 passes 0, 25 and 50 and gives 25 places; a negative level passes none and
// gives 0.
std::int32_t ParkTable::ParkingCapacity(std::int32_t level) {
    std::int32_t places = 0;
    for (const LotSize& size : lotSizes) {
        if (level >= size.level) {
            places = size.places;
        }
    }
    return places;
}

// Numbers count from 1 and the vector from 0, so in the standard park 0 and 13 both give nullptr.
// The pointer goes into `islands` and holds only while that vector is not resized.
const IslandRow* ParkTable::Island(std::int32_t n) const {
    return n >= 1 && n <= IslandCount() ? &islands[static_cast<std::size_t>(n - 1)] : nullptr;
}

namespace {

constexpr glm::vec4 Rgb(float r, float g, float b) {
    return {r, g, b, 1.0f};
}

// The rows follow a pattern: level price 1500 x n, visit amount 12 x n, and from the third row on
// an island price 15 times the one before (750, 11250, 168750). Centres lie 72 apart in x and 62
// in z, with each boardwalk between islands halfway: z 59 lies between 28 and 90. From row 4 on it
// leads to the island three rows back.
ParkTable MakeStandardPark() {
    const StageKind ten = TenStages(), five = FiveStages();
    ParkTable park;
    // animal, description, body, head, size, stage kind, level price, visit amount, island price,
    // centre, grass, boardwalk
    park.islands = {
        {"Rabbit",
         "Soft, quick and always hungry. Every level earns more from each visit.",
         Rgb(0.92f, 0.90f, 0.86f),
         Rgb(0.98f, 0.80f, 0.82f),
         {1.2f, 1.0f, 1.6f},
         ten,
         "1500",
         "12",
         "0",
         {0, 28},
         {60, 44},
         {0, -1, 0}},
        {"Deer",
         "Gentle deer that love a quiet meadow. Upgrade to grow their home.",
         Rgb(0.66f, 0.45f, 0.28f),
         Rgb(0.55f, 0.36f, 0.22f),
         {1.4f, 1.6f, 2.6f},
         ten,
         "3000",
         "24",
         "750",
         {72, 28},
         {60, 44},
         {36, 28, 1}},
        {"Zebra",
         "Stripes for days! Visitors pay more as the enclosure grows.",
         Rgb(0.95f, 0.95f, 0.95f),
         Rgb(0.15f, 0.15f, 0.15f),
         {1.5f, 1.7f, 2.8f},
         ten,
         "4500",
         "36",
         "11250",
         {-72, 28},
         {60, 44},
         {-36, 28, 1}},
        {"Penguin",
         "Waddling stars of the park. Upgrade for a bigger, cooler home.",
         Rgb(0.12f, 0.14f, 0.18f),
         Rgb(0.97f, 0.97f, 0.97f),
         {1.2f, 1.8f, 1.1f},
         ten,
         "6000",
         "48",
         "168750",
         {0, 90},
         {60, 44},
         {0, 59, 0}},
        {"Panda",
         "Bamboo fans with a sleepy smile. Every level means more coins.",
         Rgb(0.96f, 0.96f, 0.94f),
         Rgb(0.14f, 0.14f, 0.14f),
         {2.2f, 2.0f, 2.6f},
         ten,
         "7500",
         "60",
         "2531250",
         {72, 90},
         {60, 44},
         {72, 59, 0}},
        {"Giraffe",
         "Tall, calm and very photogenic. Upgrade to reach new heights.",
         Rgb(0.93f, 0.72f, 0.32f),
         Rgb(0.80f, 0.55f, 0.20f),
         {1.6f, 3.6f, 2.6f},
         ten,
         "9000",
         "72",
         "37968750",
         {-72, 90},
         {60, 44},
         {-72, 59, 0}},
        {"Lion",
         "The king of the park. Crowds love a grand enclosure.",
         Rgb(0.86f, 0.64f, 0.30f),
         Rgb(0.62f, 0.38f, 0.16f),
         {1.8f, 1.8f, 3.0f},
         five,
         "10500",
         "84",
         "569531250",
         {0, 152},
         {60, 44},
         {0, 121, 0}},
        {"Elephant",
         "Big ears, bigger hearts. Upgrade for more room to roam.",
         Rgb(0.60f, 0.62f, 0.66f),
         Rgb(0.52f, 0.54f, 0.58f),
         {3.2f, 3.0f, 4.2f},
         five,
         "12000",
         "96",
         "8542968750",
         {72, 152},
         {60, 44},
         {72, 121, 0}},
        {"Hippo",
         "Happiest in the water. A bigger pool brings bigger crowds.",
         Rgb(0.62f, 0.52f, 0.60f),
         Rgb(0.72f, 0.58f, 0.66f),
         {2.8f, 2.0f, 3.8f},
         five,
         "13500",
         "108",
         "128144531250",
         {-72, 152},
         {60, 44},
         {-72, 121, 0}},
        {"Tiger",
         "Bold stripes and a mighty roar. Upgrade to thrill your visitors.",
         Rgb(0.95f, 0.55f, 0.15f),
         Rgb(0.20f, 0.15f, 0.10f),
         {1.8f, 1.7f, 3.0f},
         five,
         "15000",
         "120",
         "1922167968750",
         {0, 214},
         {60, 44},
         {0, 183, 0}},
        {"Polar Bear",
         "Snow-white and fond of a swim. Keep the ice growing!",
         Rgb(0.97f, 0.97f, 1.00f),
         Rgb(0.90f, 0.92f, 0.96f),
         {2.4f, 2.2f, 3.4f},
         five,
         "16500",
         "132",
         "28832519531250",
         {72, 214},
         {60, 44},
         {72, 183, 0}},
        {"Rhino",
         "Strong, steady and rare. The finest island of your park.",
         Rgb(0.55f, 0.55f, 0.52f),
         Rgb(0.48f, 0.48f, 0.45f),
         {2.6f, 2.2f, 3.8f},
         five,
         "18000",
         "144",
         "432487792968750",
         {-72, 214},
         {60, 44},
         {-72, 183, 0}},
    };
    // 432487792968750 x 15: the same factor as between the rows.
    park.priceAfterLastIsland = "6487316894531250";
    park.parking = {"10000", "10", {"25000000", 100}, {"500000000", 200}};
    // The time rule counts from 5, the value SavedProgress::IssueTime reads when nothing is
    // bought. Its steps at levels 300, 600 and 900 lead to 8, the highest value accepted there.
    park.ticket = {"7000", "20", {"750", 300, 300, 5, 300}, {"1000", 500, 500, 0, 500}};
    park.shopsOpenAt = {0, 0, 9};
    // Matches the 5 starting queue places plus five purchases of row 2.
    park.viewingPlaces = 10;
    park.ticketPlaces = 12;
    return park;
}

} // namespace

const ParkTable& StandardPark() {
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    static const ParkTable park = MakeStandardPark();
    return park;
}

} // namespace parkhaven
