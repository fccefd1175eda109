// The panels of the game screen: the item upgrade panel with its three rows, the office panel
// with its build and marketing tabs, the small offer, reward and settings panels, and the
// tutorial panel with its pointing hands. All texts a player reads come from ParkData.h.
#include "content/GamePlayParts.h"
#include "content/ParkData.h"
#include "engine/ui/BarChart.h"
#include "engine/ui/LineChart.h"
#include "game/GameManager.h"
#include "ui/AutoDisable.h"
#include "ui/PanelDim.h"
#include "ui/ProgressBar.h"
#include "ui/Tutorials.h"
#include "ui/TypingHandler.h"

namespace parkhaven::content {

namespace {

constexpr glm::vec4 rowColour{0.17f, 0.27f, 0.42f, 0.96f};
constexpr glm::vec4 chipColour{0.07f, 0.12f, 0.21f, 0.9f};
constexpr glm::vec4 soft{0.82f, 0.88f, 0.97f, 1.0f};
constexpr glm::vec4 closeRed{0.88f, 0.30f, 0.28f, 1.0f};
constexpr glm::vec4 doneGreen{0.30f, 0.72f, 0.40f, 1.0f};
constexpr glm::vec4 cardGrey{0.62f, 0.65f, 0.70f, 0.55f};
constexpr glm::vec4 cream{1.0f, 0.98f, 0.93f, 0.97f};
constexpr glm::vec4 dimColour{0.0f, 0.0f, 0.0f, 0.55f}; // the screen behind a small panel
constexpr glm::vec4 frameColour{0.10f, 0.18f, 0.30f,
                                1.0f}; // the park and the buttons below do not show through

// A layout pinned at an anchor with its own pivot.
Layout Pinned(glm::vec2 anchor, glm::vec2 pivot, glm::vec2 position, glm::vec2 size) {
    return {anchor, anchor, pivot, position, size};
}

// The big frame every modal panel shares: bottom centre, tagged so that the back key closes it.
engine::Object* Frame(Builder& b, engine::Object* canvas, const std::string& name) {
    engine::Object* frame =
        b.Panel(name, canvas, Layout::At({0.5f, 0.0f}, {0.0f, ui::panelBottom}, ui::panelSize), frameColour,
                40.0f)
            ->GetObject();
    frame->SetTag(GameManager::panelTag);
    frame->SetActive(false);
    return frame;
}

engine::Button* CloseButton(Builder& b, engine::Object* parent) {
    engine::Button* close = b.Button(
        "CloseButton", parent, Layout::At({1.0f, 1.0f}, {-25.0f, -25.0f}, {120.0f, 120.0f}), "", closeRed);
    b.Picture("Icon", close->GetObject(), Layout::Fill(24.0f), "close");
    return close;
}

// A small chip of an information group: child 0 the value, then its icon and caption.
void InfoChip(Builder& b, engine::Object* group, const char* name, const char* icon, const char* caption,
              float x, float width) {
    engine::Object* chip =
        b.Panel(name, group, Pinned({0.0f, 0.5f}, {0.0f, 0.5f}, {x, 0.0f}, {width, 110.0f}), chipColour,
                22.0f)
            ->GetObject();
    engine::Text* value =
        b.Label("Value", chip, Pinned({0.0f, 1.0f}, {0.0f, 1.0f}, {80.0f, -8.0f}, {width - 90.0f, 56.0f}), "",
                42.0f, colors::white, engine::TextAlign::Left);
    value->bold = true;
    b.Picture("Icon", chip, Pinned({0.0f, 0.5f}, {0.0f, 0.5f}, {14.0f, 0.0f}, {56.0f, 56.0f}), icon,
              icon == std::string("coin") ? colors::gold : colors::white);
    b.Label("Caption", chip, Pinned({0.0f, 0.0f}, {0.0f, 0.0f}, {80.0f, 8.0f}, {width - 90.0f, 38.0f}),
            caption, 28.0f, soft, engine::TextAlign::Left);
}

struct Chip {
    const char* name;
    const char* icon;
    const char* caption;
    float weight = 1.0f; // its share of the group's width: amounts get more room than counts
};

// An information group of the upgrade panel: its chips side by side; `spare` leaves child 0 empty.
engine::Object* InfoGroup(Builder& b, engine::Object* panel, const char* name,
                          std::initializer_list<Chip> chips, bool spare) {
    engine::Object* group =
        b.Widget(name, panel, Layout::At({0.5f, 1.0f}, {0.0f, -330.0f}, {960.0f, 110.0f}));
    if (spare) {
        b.Widget("Spare", group, Layout::At({0.0f, 0.5f}, {0.0f, 0.0f}, {0.0f, 0.0f}));
    }
    const float gap = 20.0f;
    float weights = 0.0f;
    for (const Chip& c : chips) {
        weights += c.weight;
    }
    const float room = 960.0f - gap * static_cast<float>(chips.size() - 1);
    float x = 0.0f;
    for (const Chip& c : chips) {
        const float width = room * c.weight / weights;
        InfoChip(b, group, c.name, c.icon, c.caption, x, width);
        x += width + gap;
    }
    group->SetActive(false);
    return group;
}

// Row 1's bulk switch, x1 / x10 / x100 / Max, along the row's foot; the details line moves up
// under the title to make room. The buy button gets a count label as child 2, over its price.
void BulkBuySwitch(Builder& b, GameManager& gm, engine::Object* row, engine::Text& title,
                   engine::Text& details, engine::Button& buy) {
    // Title and details close up under the row's top, on one line each (the title a little
    // smaller: "Upgrade Polar Bear Cage"); the switch takes the lower half.
    const std::pair<engine::Text*, glm::vec2> lines[] = {{&title, {-12.0f, 58.0f}},
                                                         {&details, {-70.0f, 48.0f}}};
    for (const auto& [text, at] : lines) {
        if (auto* rect = text->GetObject()->GetComponent<engine::RectTransform>()) {
            rect->anchorMin = rect->anchorMax = rect->pivot = {0.0f, 1.0f};
            rect->anchoredPosition = {ui::rowTextX, at.x};
            rect->sizeDelta = {ui::rowTextWidth, at.y};
        }
    }
    title.fontSize = 34.0f;
    // The count on top, the coin and the price (up to two lines) under it, apart at every text size.
    if (auto* coin = buy.GetObject()->Child(0)->GetComponent<engine::RectTransform>()) {
        coin->anchoredPosition.y = -16.0f; // level with the price's middle
    }
    if (auto* price = buy.GetObject()->Child(1)->GetComponent<engine::RectTransform>()) {
        price->anchoredPosition = {68.0f, 6.0f};
        price->sizeDelta = {156.0f, 86.0f};
    }
    b.Label("Count", buy.GetObject(), Pinned({1.0f, 1.0f}, {1.0f, 1.0f}, {-6.0f, -4.0f}, {156.0f, 32.0f}), "",
            26.0f, colors::white, engine::TextAlign::Right);
    const char* captions[] = {"x1", "x10", "x100", "Max"};
    gm.bulkBuyChosenColour = colors::button;
    gm.bulkBuyOtherColour = chipColour;
    for (int i = 0; i < 4; ++i) {
        engine::Button* button =
            b.Button(std::string("Bulk") + captions[i], row,
                     Pinned({0.0f, 0.0f}, {0.0f, 0.0f}, {180.0f + 128.0f * static_cast<float>(i), 8.0f},
                            {118.0f, 110.0f}),
                     captions[i], i == 0 ? colors::button : chipColour, 34.0f);
        Bind(*button, "GameManager.OnSelectBulkBuy", [&gm, i] { gm.OnSelectBulkBuy(i); });
        Bind(*button, "GameManager.OnButtonClickSound", [&gm] { gm.OnButtonClickSound(); });
        gm.bulkBuyButtons.emplace_back(button);
    }
}

void UpgradeRow(Builder& b, GameManager& gm, engine::Object* panel, int row) {
    engine::Object* r =
        b.Panel("Row" + std::to_string(row + 1), panel,
                Layout::At({0.5f, 1.0f}, {0.0f, -ui::rowTop - ui::rowPitch * static_cast<float>(row)},
                           ui::rowSize),
                rowColour, 28.0f)
            ->GetObject();
    engine::Image* icon = b.Picture("Icon", r, Layout::At({0.0f, 0.5f}, {20.0f, 0.0f}, {140.0f, 140.0f}), "");
    // The texts keep left of the buy button: a title of up to two lines, two lines of details
    // and, in rows 2 and 3, the line that says what unlocks the row.
    engine::Text* title =
        b.Label("Title", r, Layout::At({0.0f, 1.0f}, {ui::rowTextX, -8.0f}, {ui::rowTextWidth, 92.0f}), "",
                38.0f, colors::white, engine::TextAlign::Left);
    title->bold = true;
    engine::Text* details =
        b.Label("Details", r, Layout::At({0.0f, 0.0f}, {ui::rowTextX, 62.0f}, {ui::rowTextWidth, 76.0f}), "",
                30.0f, soft, engine::TextAlign::Left);
    const Layout buyAt = Layout::At({1.0f, 0.5f}, {-ui::buyInset, 0.0f}, ui::buySize);
    engine::Button* buy = b.Button("Buy", r, buyAt, "");
    b.Picture("Coin", buy->GetObject(), Layout::At({0.0f, 0.5f}, {14.0f, 0.0f}, {54.0f, 54.0f}), "coin",
              colors::gold);
    b.Label("Price", buy->GetObject(), Pinned({0.0f, 0.0f}, {0.0f, 0.0f}, {68.0f, 8.0f}, {156.0f, 114.0f}),
            "", 36.0f)
        ->bold = true;
    engine::Button* done = b.Button("Done", r, buyAt, "Done", doneGreen, 40.0f);
    // A press on the grey button says why it is grey, for a moment.
    buy->AddRefusedListener([&gm, row] { gm.OnClickLockedRow(row + 1); },
                            "GameManager.OnClickLockedRow(" + std::to_string(row + 1) + ")");
    engine::Text* lock = nullptr;
    if (row > 0) {
        lock = b.Label("Lock", r, Layout::At({0.0f, 0.0f}, {ui::rowTextX, 14.0f}, {ui::rowTextWidth, 44.0f}),
                       "", 30.0f, colors::gold, engine::TextAlign::Left);
        lock->bold = true;
    }
    done->GetObject()->SetActive(false);
    switch (row) {
    case 0:
        gm.UEB1icon = icon, gm.UEB1title = title, gm.UEB1details = details, gm.UEB1upgrade = buy,
        gm.UEB1upgradeDone = done;
        Bind(*buy, "GameManager.OnClickUpdateItemLevel", [&gm] { gm.OnClickUpdateItemLevel(); });
        BulkBuySwitch(b, gm, r, *title, *details, *buy);
        break;
    case 1:
        gm.UEB2icon = icon, gm.UEB2title = title, gm.UEB2details = details, gm.UEB2upgrade = buy,
        gm.UEB2upgradeDone = done, gm.UEB2lock = lock;
        Bind(*buy, "GameManager.OnClickUpdateCount", [&gm] { gm.OnClickUpdateCount(); });
        break;
    default:
        gm.UEB3icon = icon, gm.UEB3title = title, gm.UEB3details = details, gm.UEB3upgrade = buy,
        gm.UEB3upgradeDone = done, gm.UEB3lock = lock;
        Bind(*buy, "GameManager.OnClickUpdateQueue", [&gm] { gm.OnClickUpdateQueue(); });
        break;
    }
    Bind(*buy, "GameManager.OnButtonClickSound", [&gm] { gm.OnButtonClickSound(); });
}

void BuildUpgradePanel(Builder& b, GameManager& gm, engine::Object* canvas) {
    engine::Object* panel = Frame(b, canvas, "UpgradePanel");
    gm.upgradePanel = panel;
    gm.itemImage =
        b.Picture("ItemImage", panel, Layout::At({0.0f, 1.0f}, {30.0f, -30.0f}, {170.0f, 170.0f}), "");
    engine::Text* name =
        b.Label("ItemName", panel, Layout::At({0.0f, 1.0f}, {220.0f, -28.0f}, {600.0f, 80.0f}), "", 54.0f,
                colors::white, engine::TextAlign::Left);
    name->bold = true;
    gm.itemName = name;
    gm.itemDetail =
        b.Label("ItemDetail", panel, Layout::At({0.0f, 1.0f}, {220.0f, -110.0f}, {620.0f, 118.0f}), "", 32.0f,
                soft, engine::TextAlign::Left);
    engine::Button* close = CloseButton(b, panel);
    Bind(*close, "GameManager.OnCloseUpgradePanel", [&gm] { gm.OnCloseUpgradePanel(); });
    Bind(*close, "GameManager.OnButtonClickSound", [&gm] { gm.OnButtonClickSound(); });
    engine::Button* closeUp =
        b.Button("CloseUpButton", panel, Layout::At({1.0f, 1.0f}, {-25.0f, -165.0f}, {120.0f, 110.0f}), "");
    b.Picture("Icon", closeUp->GetObject(), Layout::Fill(18.0f), "video");
    gm.camBtn = closeUp->GetObject();

    // The level bar: its fill's parent is the whole bar, milestones on either side, all of it
    // left of the close-up camera's button; the item's own level over it.
    const Layout barAt = Layout::At({0.5f, 1.0f}, {-60.0f, -250.0f}, {400.0f, 46.0f});
    engine::Image* fill = b.Bar("LevelBar", panel, barAt, 0.0f);
    engine::Object* wholeBar = fill->GetObject()->Parent();
    gm.UpgradeLevelFillImage = fill;
    gm.lastLevelText =
        b.Label("LastLevel", wholeBar, Pinned({0.0f, 0.5f}, {1.0f, 0.5f}, {-14.0f, 0.0f}, {200.0f, 50.0f}),
                "Level 0", 30.0f, colors::white, engine::TextAlign::Right);
    gm.NextLevelText =
        b.Label("NextLevel", wholeBar, Pinned({1.0f, 0.5f}, {0.0f, 0.5f}, {14.0f, 0.0f}, {200.0f, 50.0f}),
                "Level 25", 30.0f, colors::white, engine::TextAlign::Left);
    // Not part of the bar: it stays when a fully grown item's bar goes.
    engine::Text* itemLevel = b.Label("ItemLevel", panel, barAt, "", 30.0f);
    itemLevel->bold = true;
    gm.itemLevelText = itemLevel;

    gm.Elements = {
        InfoGroup(b, panel, "EnclosureInfo",
                  {{"Queue", "person", "Queue"},
                   {"Animals", "heart", "Animals"},
                   {"Visit", "coin", "Per visit", 1.25f}},
                  false),
        InfoGroup(b, panel, "ParkingInfo", {{"Cars", "car", "Cars parked"}, {"Fee", "coin", "Parking fee"}},
                  false),
        InfoGroup(b, panel, "TicketInfo",
                  {{"Counters", "ticket", "Counters"},
                   {"Time", "clock", "Wait time"},
                   {"Price", "coin", "Ticket price", 1.25f}},
                  true),
    };
    for (int row = 0; row < 3; ++row) {
        UpgradeRow(b, gm, panel, row);
    }
    gm.ElementIcons.assign(data::rowIcons.begin(), data::rowIcons.end());
    for (const IslandRow& island : gm.Park().islands) {
        gm.itemNames.emplace_back(island.animal);
        gm.itemDetails.emplace_back(island.description);
        gm.itemImages.emplace_back("heart");
    }
    gm.itemNames.insert(gm.itemNames.end(), {data::parkingName, data::ticketName, ""});
    gm.itemDetails.insert(gm.itemDetails.end(), {data::parkingDetail, data::ticketDetail, ""});
    gm.itemImages.insert(gm.itemImages.end(), {"car", "ticket", ""});
}

// A tab of the office panel: a button with a marker under its caption, the marker's sprite
// showing whether the tab is selected.
engine::Image* OfficeTab(Builder& b, engine::Object* panel, const char* name, const char* caption, float x) {
    engine::Button* tab = b.Button(name, panel, Layout::At({0.5f, 1.0f}, {x, -150.0f}, {300.0f, 110.0f}),
                                   caption, rowColour, 36.0f);
    // The caption keeps right of the marker, also where a larger text size fills its rect.
    if (auto* label = tab->GetObject()->Find("Label")->GetComponent<engine::RectTransform>()) {
        label->anchoredPosition.x += 20.0f;
        label->sizeDelta.x -= 40.0f;
    }
    return b.Picture("Marker", tab->GetObject(), Layout::At({0.0f, 0.5f}, {12.0f, 0.0f}, {36.0f, 36.0f}),
                     "circle", colors::gold);
}

void BuildOfficePanel(Builder& b, GameManager& gm, engine::Object* canvas) {
    engine::Object* panel = Frame(b, canvas, "OfficePanel");
    gm.officePanel = panel;
    b.Label("Title", panel, Layout::At({0.5f, 1.0f}, {0.0f, -35.0f}, {600.0f, 90.0f}), "Office", 60.0f)
        ->bold = true;
    engine::Button* close = CloseButton(b, panel);
    Bind(*close, "GameManager.OnCloseOfficePanel", [&gm] { gm.OnCloseOfficePanel(); });
    Bind(*close, "GameManager.OnButtonClickSound", [&gm] { gm.OnButtonClickSound(); });

    gm.buildBtn = OfficeTab(b, panel, "BuildTab", "Islands", -320.0f);
    gm.marketingBtn = OfficeTab(b, panel, "MarketingTab", "Marketing", 0.0f);
    gm.statsBtn = OfficeTab(b, panel, "StatsTab", "Stats", 320.0f);
    gm.buildBtnClickedSprite = gm.marketingBtnClickedSprite = gm.statsBtnClickedSprite = "star";
    gm.buildBtnUnclickedSprite = gm.marketingBtnUnclickedSprite = gm.statsBtnUnclickedSprite = "circle";
    gm.officeTabChosenColour = colors::button;
    gm.officeTabOtherColour = rowColour;
    engine::Button* buildTab = gm.buildBtn->GetObject()->Parent()->GetComponent<engine::Button>();
    engine::Button* marketingTab = gm.marketingBtn->GetObject()->Parent()->GetComponent<engine::Button>();
    Bind(*buildTab, "GameManager.OnSelectTabFromOfficePanel", [&gm] { gm.OnSelectTabFromOfficePanel(0); });
    Bind(*marketingTab, "GameManager.OnSelectTabFromOfficePanel",
         [&gm] { gm.OnSelectTabFromOfficePanel(1); });
    engine::Button* statsTab = gm.statsBtn->GetObject()->Parent()->GetComponent<engine::Button>();
    Bind(*statsTab, "GameManager.OnSelectTabFromOfficePanel", [&gm] { gm.OnSelectTabFromOfficePanel(2); });

    const Layout tabArea = Layout::At({0.5f, 1.0f}, {0.0f, -290.0f}, {960.0f, 930.0f});

    // The build tab: a card for every island, three to a row.
    engine::Object* build = b.Widget("BuildPanel", panel, tabArea);
    gm.buildPanel = build;
    gm.done = "check";
    const std::vector<IslandRow>& islands = gm.Park().islands;
    for (std::size_t k = 0; k < islands.size(); ++k) {
        const float x = static_cast<float>(k % 3) * 330.0f;
        const float y = -static_cast<float>(k / 3) * 235.0f;
        engine::Object* card = b.Widget("Island" + std::to_string(k + 1), build,
                                        Layout::At({0.0f, 1.0f}, {x, y}, {300.0f, 220.0f}));
        // The first island is open from the start: its card is white from the first.
        b.Panel("Card", card, Layout::Fill(), k == 0 ? colors::white : cardGrey, 26.0f);
        b.Label("Name", card, Layout::At({0.5f, 1.0f}, {0.0f, -16.0f}, {280.0f, 60.0f}), islands[k].animal,
                36.0f, colors::ink)
            ->bold = true;
        engine::Button* buy =
            b.Button("Buy", card, Layout::At({0.5f, 0.0f}, {0.0f, 18.0f}, {260.0f, 110.0f}), "");
        b.Label("Price", buy->GetObject(), Layout::Fill(8.0f), "Locked", 38.0f)->bold = true;
        buy->interactable = false;
        Bind(*buy, "GameManager.OnClickBuyIsland", [&gm] { gm.OnClickBuyIsland(); });
        Bind(*buy, "GameManager.OnButtonClickSound", [&gm] { gm.OnButtonClickSound(); });
        gm.buyIsland.emplace_back(buy);
    }

    // The marketing tab: one row for every campaign, with its bar under the name.
    engine::Object* marketing = b.Widget("MarketingPanel", panel, tabArea);
    marketing->SetActive(false);
    gm.marketingPanel = marketing;
    for (std::size_t i = 0; i < data::campaigns.size(); ++i) {
        const data::Campaign& c = data::campaigns[i];
        engine::Object* row =
            b.Panel("Campaign" + std::to_string(i + 1), marketing,
                    Layout::At({0.5f, 1.0f}, {0.0f, -static_cast<float>(i) * 250.0f}, {960.0f, 230.0f}),
                    rowColour, 28.0f)
                ->GetObject();
        b.Picture("Icon", row, Layout::At({0.0f, 0.5f}, {20.0f, 0.0f}, {130.0f, 130.0f}), "video");
        b.Label("Title", row, Layout::At({0.0f, 1.0f}, {170.0f, -20.0f}, {540.0f, 60.0f}), c.name, 42.0f,
                colors::white, engine::TextAlign::Left)
            ->bold = true;
        b.Label("Details", row, Layout::At({0.0f, 1.0f}, {170.0f, -84.0f}, {540.0f, 50.0f}), c.detail, 30.0f,
                soft, engine::TextAlign::Left);
        engine::Button* buy =
            b.Button("Buy", row, Layout::At({1.0f, 0.5f}, {-20.0f, 0.0f}, {230.0f, 130.0f}), "");
        b.Label("Price", buy->GetObject(),
                Pinned({0.0f, 0.0f}, {0.0f, 0.0f}, {70.0f, 8.0f}, {150.0f, 114.0f}), "", 36.0f)
            ->bold = true;
        b.Picture("Coin", buy->GetObject(), Layout::At({0.0f, 0.5f}, {14.0f, 0.0f}, {54.0f, 54.0f}), "coin",
                  colors::gold);
        const int no = static_cast<int>(i);
        Bind(*buy, "GameManager.OnClickActivateMarketing", [&gm, no] { gm.OnClickActivateMarketing(no); });
        Bind(*buy, "GameManager.OnButtonClickSound", [&gm] { gm.OnButtonClickSound(); });
        gm.marketingActiveBtns.emplace_back(buy->GetObject());

        // The bar: child 0 carries the campaign's progress; its bar and label show while it runs.
        engine::Object* bar =
            b.Widget("CampaignBar", row, Layout::At({0.0f, 0.0f}, {170.0f, 22.0f}, {540.0f, 54.0f}));
        engine::Object* progress = b.Widget("Progress", bar, Layout::Fill());
        progress->SetTag(ProgressBar::mediaTag);
        // The label sits beside the bar, not on it: gold on the row's blue, whatever the fill.
        engine::Object* running = b.Widget("Running", progress, Layout::Fill());
        engine::Image* fill = b.Bar("Bar", running, Layout::At({0.0f, 0.5f}, {0.0f, 0.0f}, {300.0f, 44.0f}),
                                    0.0f, colors::barFill);
        b.Label("Label", running, Layout::At({1.0f, 0.5f}, {0.0f, 0.0f}, {225.0f, 54.0f}), "Running...",
                34.0f, colors::gold, engine::TextAlign::Left)
            ->bold = true;
        running->SetActive(false);
        auto* runner = progress->AddComponent<ProgressBar>();
        runner->EnemyHealth = running;
        runner->fillBar = fill;
        runner->SetEnabled(false);
        bar->SetActive(false);
        gm.marketingbars.emplace_back(bar);
        gm.timeofBar.push_back(c.seconds);
    }

    // The stats tab: the figures as a table across the tab (what, this start, all time: room for
    // the widest short notation in each column), the last hour's income per minute, the visits per
    // open enclosure.
    engine::Object* stats = b.Widget("StatsPanel", panel, tabArea);
    constexpr std::size_t statsRows = 19; // GameManager::StatsRows: earned (9), spent (5), traffic (5)
    constexpr float rowHeight = 29.0f;    // one line of 24
    const struct {
        const char* name;
        float x, width;
        engine::TextAlign align;
    } columns[] = {{"What", 0.0f, 340.0f, engine::TextAlign::Left},
                   {"ThisStart", 340.0f, 300.0f, engine::TextAlign::Right},
                   {"AllTime", 660.0f, 300.0f, engine::TextAlign::Right}};
    for (std::size_t i = 0; i < statsRows; ++i) {
        const bool heading = i == 0 || i == 9 || i == 14;
        engine::Object* line = b.Widget(
            "Line" + std::to_string(i + 1), stats,
            Layout::At({0.0f, 1.0f}, {0.0f, -static_cast<float>(i) * rowHeight}, {960.0f, rowHeight}));
        for (const auto& column : columns) {
            engine::Text* cell = b.Label(
                column.name, line, Layout::At({0.0f, 1.0f}, {column.x, 0.0f}, {column.width, rowHeight}), "",
                24.0f, heading ? colors::gold : soft, column.align);
            cell->bold = heading;
            gm.statsLines.emplace_back(cell);
        }
    }
    // The charts share what is left, their figures a little smaller than the table's.
    const float chartTop = -static_cast<float>(statsRows) * rowHeight - 12.0f;
    const float incomeHeight = 190.0f;
    engine::Object* income =
        b.Panel("IncomeChart", stats, Layout::At({0.5f, 1.0f}, {0.0f, chartTop}, {960.0f, incomeHeight}),
                rowColour, 24.0f)
            ->GetObject();
    b.Label("Title", income, Layout::At({0.5f, 1.0f}, {0.0f, -4.0f}, {900.0f, 34.0f}),
            "Income per minute, the last hour", 26.0f, colors::white)
        ->bold = true;
    engine::Object* lines = b.Widget(
        "Chart", income, Pinned({0.0f, 0.0f}, {0.0f, 0.0f}, {10.0f, 6.0f}, {930.0f, incomeHeight - 44.0f}));
    gm.statsIncomeChart = lines->AddComponent<engine::LineChart>();
    gm.statsIncomeChart->fontSize = 22.0f;
    const float visitsTop = chartTop - incomeHeight - 12.0f;
    const float visitsHeight = 930.0f + visitsTop;
    engine::Object* visits =
        b.Panel("VisitsChart", stats, Layout::At({0.5f, 1.0f}, {0.0f, visitsTop}, {960.0f, visitsHeight}),
                rowColour, 24.0f)
            ->GetObject();
    b.Label("Title", visits, Layout::At({0.5f, 1.0f}, {0.0f, -4.0f}, {900.0f, 34.0f}),
            "Visits per enclosure, all time", 26.0f, colors::white)
        ->bold = true;
    engine::Object* bars = b.Widget(
        "Chart", visits, Pinned({0.0f, 0.0f}, {0.0f, 0.0f}, {10.0f, 6.0f}, {930.0f, visitsHeight - 44.0f}));
    gm.statsVisitsChart = bars->AddComponent<engine::BarChart>();
    gm.statsVisitsChart->fontSize = 22.0f;
    stats->SetActive(false);
    gm.statsPanel = stats;
}

// A small centred panel with a title, a line and a button; returns the panel, the line and the button.
struct Small {
    engine::Object* panel;
    engine::Text* line;
    engine::Button* button;
};
// While it is open, a dim over the whole screen lies just below it and takes the presses there:
// nothing behind (the heads-up display, a tutorial's dialog, the park) can be pressed, and a
// press on the dim does nothing.
Small SmallPanel(Builder& b, engine::Object* canvas, const std::string& name, const char* title,
                 const char* icon, const char* action) {
    engine::Object* dim = b.Panel(name + "Dim", canvas, Layout::Fill(), dimColour, 0.0f)->GetObject();
    dim->SetActive(false);
    engine::Object* panel =
        b.Panel(name, canvas, Layout::At({0.5f, 0.5f}, {0.0f, 0.0f}, {900.0f, 620.0f}), frameColour, 40.0f)
            ->GetObject();
    panel->AddComponent<PanelDim>()->dim = dim;
    panel->SetTag(GameManager::panelTag);
    // Clear of a close button in the corner, at every text size.
    b.Label("Title", panel, Layout::At({0.5f, 1.0f}, {0.0f, -40.0f}, {600.0f, 80.0f}), title, 54.0f)->bold =
        true;
    b.Picture("Icon", panel, Layout::At({0.5f, 1.0f}, {0.0f, -140.0f}, {150.0f, 150.0f}), icon,
              icon == std::string("coin") ? colors::gold : colors::white);
    engine::Text* line = b.Label("Line", panel, Layout::At({0.5f, 0.5f}, {0.0f, -50.0f}, {800.0f, 90.0f}), "",
                                 44.0f, colors::gold);
    line->bold = true;
    engine::Button* button =
        // Wide enough for "Watch and let them in" on one line.
        b.Button("ActionButton", panel, Layout::At({0.5f, 0.0f}, {0.0f, 40.0f}, {600.0f, 120.0f}), action);
    panel->SetActive(false);
    return {panel, line, button};
}

void BuildSmallPanels(Builder& b, GameManager& gm, engine::Object* canvas) {
    const Small reward = SmallPanel(b, canvas, "LevelUpPanel", "Level up!", "star", "Collect");
    gm.LevelUpdatePanel = reward.panel;
    gm.LevelUpdateRewardText = reward.line;
    engine::Button* twice =
        b.Button("DoubleButton", reward.panel, Layout::At({0.5f, 0.0f}, {0.0f, 175.0f}, {600.0f, 110.0f}),
                 "Double it", colors::gold);
    gm.LevelUpdateDouble = twice->GetObject();

    const Small investor =
        SmallPanel(b, canvas, "InvestorPanel", "An investor!", "coin", "Watch and take it");
    gm.rewardedPanel = investor.panel;
    gm.rewardedCoinsText = investor.line;
    const Small ship =
        SmallPanel(b, canvas, "ShipPanel", "A ship of visitors!", "person", "Watch and let them in");
    gm.shipRewardedPanel = ship.panel;
    gm.shipRewardedPeoplesText = ship.line;

    // Welcome back: what the park earned while the player was away. Not a closable panel: the
    // offer is taken with one of its two buttons.
    const Small away = SmallPanel(b, canvas, "WelcomeBackPanel", "Welcome back!", "coin", "Collect");
    away.panel->SetTag("");
    away.panel->GetComponent<engine::RectTransform>()->sizeDelta.y = 760.0f; // room for both buttons
    gm.welcomeBackPanel = away.panel;
    gm.welcomeBackCoinsText = away.line;
    gm.welcomeBackTimeText = b.Label(
        "Away", away.panel, Layout::At({0.5f, 0.5f}, {0.0f, 40.0f}, {800.0f, 50.0f}), "", 34.0f, soft);
    Bind(*away.button, "GameManager.OnClickCollectAwayEarnings", [&gm] { gm.OnClickCollectAwayEarnings(); });
    Bind(*away.button, "GameManager.OnButtonClickSound", [&gm] { gm.OnButtonClickSound(); });
    engine::Button* doubled =
        b.Button("DoubleButton", away.panel, Layout::At({0.5f, 0.0f}, {0.0f, 175.0f}, {600.0f, 110.0f}),
                 "Double it", colors::gold);
    Bind(*doubled, "GameManager.OnClickDoubleAwayEarnings", [&gm] { gm.OnClickDoubleAwayEarnings(); });
    Bind(*doubled, "GameManager.OnButtonClickSound", [&gm] { gm.OnButtonClickSound(); });

    const Small settings = SmallPanel(b, canvas, "SettingsPanel", "Settings", "gear", "Done");
    gm.settingsPanel = settings.panel;
    gm.sound =
        b.Slider("Sound", settings.panel, Layout::At({0.5f, 0.5f}, {60.0f, 10.0f}, {560.0f, 60.0f}), 1.0f);
    gm.music =
        b.Slider("Music", settings.panel, Layout::At({0.5f, 0.5f}, {60.0f, -90.0f}, {560.0f, 60.0f}), 1.0f);
    b.Picture("SoundIcon", settings.panel, Layout::At({0.5f, 0.5f}, {-300.0f, 10.0f}, {70.0f, 70.0f}),
              "sound");
    b.Picture("MusicIcon", settings.panel, Layout::At({0.5f, 0.5f}, {-300.0f, -90.0f}, {70.0f, 70.0f}),
              "music");

    // The close-up camera's way back to the park.
    engine::Button* back =
        b.Button("CloseCamButton", canvas, Layout::At({0.5f, 0.0f}, {0.0f, 90.0f}, {420.0f, 110.0f}),
                 "Back to the park", colors::button, 40.0f);
    back->GetObject()->SetActive(false);
    gm.closeCam = back->GetObject();
}

void BuildTutorials(Builder& b, GameManager& gm, engine::Object* canvas) {
    engine::Object* panel =
        b.Panel("TutorialPanel", canvas, Layout::At({0.5f, 1.0f}, {0.0f, -300.0f}, {1020.0f, 330.0f}), cream,
                36.0f)
            ->GetObject();
    b.Picture("Guide", panel, Layout::At({0.0f, 0.5f}, {20.0f, 10.0f}, {150.0f, 150.0f}), "star",
              colors::gold);
    engine::Text* line = b.Label("Line", panel, Layout::At({0.0f, 1.0f}, {190.0f, -24.0f}, {800.0f, 170.0f}),
                                 "", 40.0f, colors::ink, engine::TextAlign::Left);
    line->GetObject()->AddComponent<TypingHandler>();
    engine::Button* next =
        b.Button("NextButton", panel, Layout::At({1.0f, 0.0f}, {-20.0f, 20.0f}, {230.0f, 100.0f}), "Next");
    Bind(*next, "GameManager.OnClickCloseTutorials", [&gm] { gm.OnClickCloseTutorials(); });
    Bind(*next, "GameManager.OnButtonClickSound", [&gm] { gm.OnButtonClickSound(); });

    // The hands point up at: 0 the balance, 1 the player level, 2 the home button, 3 the upgrade
    // panel's row-1 buy button.
    engine::Object* hands = b.Widget("TutorialHands", canvas, Layout::Fill());
    const float rowOneCentre = ui::panelBottom + ui::panelSize.y - ui::rowTop - ui::rowHeight * 0.5f;
    const float buyCentreX = 540.0f + ui::rowSize.x * 0.5f - ui::buyInset - ui::buySize.x * 0.5f;
    const Layout at[] = {
        Pinned({0.0f, 1.0f}, {0.5f, 1.0f}, {230.0f, -178.0f}, {130.0f, 130.0f}),
        Pinned({1.0f, 1.0f}, {0.5f, 1.0f}, {-300.0f, -178.0f}, {130.0f, 130.0f}),
        Pinned({0.5f, 0.0f}, {0.5f, 0.0f}, {200.0f, 60.0f}, {130.0f, 130.0f}),
        Pinned({0.0f, 0.0f}, {0.5f, 1.0f}, {buyCentreX, rowOneCentre - ui::buySize.y * 0.5f},
               {130.0f, 130.0f}),
    };
    for (int i = 0; i < 4; ++i) {
        b.Picture("Hand" + std::to_string(i), hands, at[i], "hand")->raycastTarget = false;
        hands->Child(static_cast<std::size_t>(i))->SetActive(false);
    }

    auto* tutorials = panel->AddComponent<Tutorials>();
    tutorials->gameManager = &gm;
    tutorials->handsParent = hands;
    tutorials->text = line;
    for (const auto& lines : data::tutorialLines) {
        tutorials->texts.push_back({lines});
    }
    if (engine::Object* arrows = b.scene.FindPath("TutorialArrows")) {
        tutorials->arrowsParent = arrows;
    }
    panel->SetActive(false);
    gm.tutorials = tutorials;
}

} // namespace

void Bind(engine::Button& button, std::string name, std::function<void()> handler) {
    button.AddListener(std::move(handler), std::move(name));
}

void BuildPanels(Builder& b, GameManager& gm, engine::Object* canvas) {
    BuildUpgradePanel(b, gm, canvas);
    BuildOfficePanel(b, gm, canvas);
    // The tutorials explain the upgrade and office panels, so they are drawn over those; the small
    // panels (settings, level up, the offers, welcome back) only open when the player asks or
    // comes back, and are drawn over a tutorial that happens to be showing.
    BuildTutorials(b, gm, canvas);
    BuildSmallPanels(b, gm, canvas);

    // Over every panel: the note of a purchase the balance does not cover, gone after two seconds.
    engine::Image* note = b.Panel("NotEnoughCoins", canvas,
                                  Layout::At({0.5f, 1.0f}, {0.0f, -230.0f}, {720.0f, 110.0f}), cream, 30.0f);
    b.Picture("Coin", note->GetObject(), Layout::At({0.0f, 0.5f}, {30.0f, 0.0f}, {64.0f, 64.0f}), "coin",
              colors::gold);
    b.Label("Line", note->GetObject(), Layout::At({0.5f, 0.5f}, {40.0f, 0.0f}, {600.0f, 90.0f}),
            GameManager::notEnoughCoinsLine, 42.0f, colors::ink)
        ->bold = true;
    note->GetObject()->AddComponent<AutoDisable>()->time = 2.0f;
    note->GetObject()->SetActive(false);
    gm.notEnoughCoins = note->GetObject();
}

void RaiseSmallPanels(GameManager& gm, engine::Object* canvas) {
    // In the order they were built, each just over its own dim.
    const std::vector<engine::Object*> children = canvas->Children();
    for (engine::Object* child : children) {
        if (const auto* dimmed = child->GetComponent<PanelDim>()) {
            if (engine::Object* dim = dimmed->dim.Get()) {
                dim->SetAsLastSibling();
            }
            child->SetAsLastSibling();
        }
    }
    // The notice that no video is there dims the offer panel that asked for one; the note of a
    // purchase the balance does not cover stays over every panel.
    if (engine::Object* noVideo = canvas->Find("NoVideoPanel")) {
        noVideo->SetAsLastSibling();
    }
    if (engine::Object* note = gm.notEnoughCoins.Get()) {
        note->SetAsLastSibling();
    }
}

} // namespace parkhaven::content
