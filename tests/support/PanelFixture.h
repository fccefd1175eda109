// A small park for the panel tests: a controller with the upgrade panel, the office panel and
// the lists laid out as the standard park has them (N islands: N + 3 panel entries, the parking
// lot panel item N + 1 and the ticket office N + 2; N + 3 areas: the islands with their stage
// sets, the parking lot's, the ticket office's, one more; N enclosure groups and island
// buttons), and nothing else.
#pragma once

#include "camera/LookAtObjects.h"
#include "content/Builder.h"
#include "engine/EngineOptions.h"
#include "engine/core/Log.h"
#include "engine/store/MemoryStore.h"
#include "game/GameManager.h"
#include "park/ParkTable.h"
#include "profile/Preferences.h"
#include "ui/ProgressBar.h"
#include "ui/Tutorials.h"
#include "upgrades/EliteUpdateSystem.h"
#include "upgrades/UpgradeSystem.h"

#include <memory>
#include <string>

namespace engine {
class Engine;
}

namespace parkhaven::testing {

// A test may fill the store and options first, then calls Start, acts through `gm` or the buttons,
// and reads the outcome with the small queries below. Those queries need the park, so they are
// valid only after Start.
class PanelFixture {
public:
    static inline const int islands = StandardPark().IslandCount();
    // Item numbers count from 1 but the lists from 0, so item n is at index n - 1. With 7 islands
    // the parking lot would be item 8, at itemNames[7] and areas[7].
    static inline const int parkingItem = islands + 1, ticketItem = islands + 2;

    PanelFixture();
    // Defined in the .cpp file, where Engine is a complete type; the unique_ptr cannot delete it
    // from here.
    ~PanelFixture();

    // Goes straight to the store through a passing Preferences object, so it works before Start as
    // well.
    void SetBalance(const std::string& balance) { Preferences(store).SetScore(balance); }
    std::string Balance() { return Preferences(store).Score(); }

    // Builds the park and runs its first frame (the fixture's engine code is in PanelFixture.cpp:
    // a test that reaches into the engine itself includes engine/Engine.h).
    void Start();
    void Step();

    // Rows count from 1 to 3.
    engine::Button* RowButton(int row) const { return RowRef(row).upgrade.Get(); }
    std::string RowPrice(int row) const { return Label(RowButton(row)->GetObject()->Child(1)); }
    bool RowClickable(int row) const { return RowButton(row)->interactable; }
    // Both halves must hold: the done object switched on and the buy button switched off.
    // ActiveSelf looks at each object's own flag, so the answer does not depend on the panel being
    // open.
    bool RowDone(int row) const {
        return RowRef(row).done->GetObject()->ActiveSelf() && !RowButton(row)->GetObject()->ActiveSelf();
    }
    std::string RowTitle(int row) const { return RowRef(row).title->text; }
    // The text of information group `group`, child `child`.
    std::string Info(int group, int child) const {
        // The text is two levels below the group, since each item is a widget that holds its
        // label. Both numbers count from 0.
        return Label(gm->Elements[group]->Child(child)->Child(0));
    }
    // Reads the flag of the fill's parent; hiding the fill alone would not change the answer.
    bool LevelBarShown() const { return gm->UpgradeLevelFillImage->GetObject()->Parent()->ActiveSelf(); }
    LookAtObjects* Focus() const { return camera->GetComponent<LookAtObjects>(); }
    // One flag per stage object of island `n`, counted from 1. Only the islands' areas carry an
    // UpgradeSystem, so the parking lot and the ticket office cannot be asked for here.
    std::vector<bool> Stages(int n) const {
        std::vector<bool> shown;
        for (const auto& o : gm->areas[n - 1]->GetComponent<UpgradeSystem>()->objects) {
            shown.push_back(o->ActiveSelf());
        }
        return shown;
    }

    // The tutorial on screen, -1 when none.
    int TutorialShown() const { return gm->tutorials->IsShowing() ? gm->tutorials->Index : -1; }
    void HideTutorial() const { gm->tutorials->GetObject()->SetActive(false); }

    static std::string Label(const engine::Object* o) { return o->GetComponent<engine::Text>()->text; }

    // The engine is built over this store, so the store is declared before it and destroyed after
    // it.
    engine::MemoryStore store;
    engine::EngineOptions options; // set before Start
    std::unique_ptr<engine::Engine> engine;
    // Not owned: `gm` and `camera` point into the scene handed to the engine, and each Start sets
    // them anew.
    GameManager* gm = nullptr;
    engine::Object* camera = nullptr;

private:
    // Gathers the separately named fields of one row so that the queries can take a row number. It
    // holds references to the manager's own fields, so it must not be kept beyond the manager's
    // life.
    struct RowRefs {
        const engine::Ref<engine::Text>& title;
        const engine::Ref<engine::Button>& upgrade;
        const engine::Ref<engine::Button>& done;
    };
    RowRefs RowRef(int row) const {
        if (row == 1) {
            return {gm->UEB1title, gm->UEB1upgrade, gm->UEB1upgradeDone};
        }
        if (row == 2) {
            return {gm->UEB2title, gm->UEB2upgrade, gm->UEB2upgradeDone};
        }
        // Any number other than 1 or 2 ends up here, as row 3.
        return {gm->UEB3title, gm->UEB3upgrade, gm->UEB3upgradeDone};
    }

    // Start calls this before the scene is loaded, so the manager's fields are filled by the first
    // frame. The order of the push_back calls matters throughout, because entries are found by
    // their index.
    void Build(engine::Scene& scene) {
        using content::Layout;
        content::Builder b(scene);
        const Layout box = Layout::At({0.5f, 0.5f}, {0.0f, 0.0f}, {100.0f, 50.0f});
        gm = b.Node("GameManager")->AddComponent<GameManager>();
        camera = b.Node("Main Camera");
        camera->AddComponent<engine::Camera>();
        // Disabled at first, so a test can tell when the game turns it on; Focus returns it either
        // way.
        camera->AddComponent<LookAtObjects>()->SetEnabled(false);

        engine::Object* canvas = b.Canvas();
        gm->coins = b.Label("Coins", canvas, box, "");
        gm->coinsUnit = b.Label("CoinsUnit", canvas, box, "");
        engine::Object* tutorialPanel = b.Widget("Tutorials", canvas, box);
        auto* tutorials = tutorialPanel->AddComponent<Tutorials>();
        tutorials->text = b.Label("Line", tutorialPanel, box, "");
        // Seven tutorials, numbered 0 to 6, each with a text that names its number.
        for (int i = 0; i < 7; ++i) {
            tutorials->texts.push_back({{"Tutorial " + std::to_string(i)}});
        }
        tutorialPanel->SetActive(false);
        gm->tutorials = tutorials;

        // The upgrade panel.
        engine::Object* up = b.Widget("UpgradePanel", canvas, Layout::Fill());
        up->SetTag(GameManager::panelTag);
        up->SetActive(false);
        gm->upgradePanel = up;
        gm->camBtn = b.Button("CamButton", up, box, "Cam")->GetObject();
        gm->itemName = b.Label("Name", up, box, "");
        gm->itemImage = b.Picture("Picture", up, box, "");
        gm->itemDetail = b.Label("Detail", up, box, "");
        gm->UpgradeLevelFillImage = b.Bar("LevelBar", up, box, 0.0f);
        gm->lastLevelText = b.Label("Last", up, box, "");
        gm->NextLevelText = b.Label("Next", up, box, "");
        // The groups hold 3, 2 and 4 items, so Info(2, 3) is the last valid pair. That makes nine
        // items, as many as the icons listed below.
        const int infoChildren[3] = {3, 2, 4};
        for (int g = 0; g < 3; ++g) {
            engine::Object* group = b.Widget("Info" + std::to_string(g), up, box);
            group->SetActive(false);
            for (int c = 0; c < infoChildren[g]; ++c) {
                // The widget around each label is the extra level that Info steps through.
                b.Label("Text", b.Widget("Item" + std::to_string(c), group, box), box, "");
            }
            gm->Elements.push_back(group);
        }
        for (int r = 1; r <= 3; ++r) {
            MakeRow(b, up, r);
        }
        // The rows must be made first, since MakeRow sets these buttons. The listeners capture the
        // fixture and look up `gm` at the click.
        gm->UEB1upgrade->AddListener([this] { gm->OnClickUpdateItemLevel(); });
        gm->UEB2upgrade->AddListener([this] { gm->OnClickUpdateCount(); });
        gm->UEB3upgrade->AddListener([this] { gm->OnClickUpdateQueue(); });
        for (int i = 0; i < 9; ++i) {
            gm->ElementIcons.push_back("icon" + std::to_string(i));
        }
        // One entry per item, plus a last one without a name. Pictures count from 0 and details
        // from 1: the first entry is "Animal1" with "picture0" and "About item 1".
        for (int i = 0; i < islands + 3; ++i) {
            gm->itemNames.push_back(i < islands            ? "Animal" + std::to_string(i + 1)
                                    : i == parkingItem - 1 ? "Parking Lot"
                                    : i == ticketItem - 1  ? "Ticket Office"
                                                           : "");
            gm->itemImages.push_back("picture" + std::to_string(i));
            gm->itemDetails.push_back("About item " + std::to_string(i + 1));
        }

        // Islands with their stage sets and enclosure groups.
        for (int k = 0; k < islands; ++k) {
            engine::Object* area = b.Node("Area " + std::to_string(k + 1));
            auto* stages = area->AddComponent<UpgradeSystem>();
            // The island's number counts from 1, though its place in `areas` is k.
            stages->no = k + 1;
            for (int s = 0; s < StandardPark().islands[static_cast<std::size_t>(k)].stageKind.stages; ++s) {
                engine::Object* stage = b.Node("Stage " + std::to_string(s), area);
                // Every stage starts hidden, so whatever Stages reports as shown was switched on
                // by the game.
                stage->SetActive(false);
                stages->objects.push_back(stage);
            }
            area->SetActive(false);
            gm->areas.push_back(area);
            engine::Object* group = b.Node("Animals " + std::to_string(k + 1));
            b.Node("View", group);
            group->SetActive(false);
            gm->animals.push_back(group);
        }
        // These must follow the islands directly: "101" lands at index parkingItem - 1 with five
        // models, "102" at ticketItem - 1 with three.
        const std::pair<const char*, int> elite[2] = {{"101", 5}, {"102", 3}};
        for (const auto& [id, children] : elite) {
            engine::Object* area = b.Node(std::string("Stages ") + id);
            area->AddComponent<EliteUpdateSystem>()->id = id;
            for (int c = 0; c < children; ++c) {
                b.Node("Model " + std::to_string(c), area);
            }
            gm->areas.push_back(area);
        }
        // Brings the areas to islands + 3, level with the item names.
        gm->areas.push_back(b.Node("Spare Area"));

        // The office panel: the build list and three campaigns.
        engine::Object* office = b.Widget("OfficePanel", canvas, Layout::Fill());
        office->SetTag(GameManager::panelTag);
        office->SetActive(false);
        gm->officePanel = office;
        gm->buildBtn = b.Picture("BuildTab", office, box, "");
        gm->marketingBtn = b.Picture("MarketingTab", office, box, "");
        gm->buildBtnClickedSprite = "build-on";
        gm->buildBtnUnclickedSprite = "build-off";
        gm->marketingBtnClickedSprite = "marketing-on";
        gm->marketingBtnUnclickedSprite = "marketing-off";
        engine::Object* build = b.Widget("Build", office, box);
        gm->buildPanel = build;
        for (int k = 0; k < islands; ++k) {
            engine::Object* slot = b.Widget("Island " + std::to_string(k + 1), build, box);
            b.Panel("Back", slot, box, {0.5f, 0.5f, 0.5f, 0.5f});
            engine::Button* buy = b.Button("Buy", slot, box, "");
            b.Label("Price", buy->GetObject(), box, "")->GetObject()->SetActive(false);
            // All the islands' buttons share this call, which carries no island number; the
            // campaign buttons below do pass theirs.
            buy->AddListener([this] { gm->OnClickBuyIsland(); });
            gm->buyIsland.push_back(buy);
        }
        gm->done = "done";
        engine::Object* marketing = b.Widget("Marketing", office, box);
        marketing->SetActive(false);
        gm->marketingPanel = marketing;
        // One entry per campaign, in the order of the buttons made below.
        gm->timeofBar = {60, 120, 300};
        for (int i = 0; i < 3; ++i) {
            engine::Button* buy = b.Button("Campaign " + std::to_string(i), marketing, box, "");
            b.Label("Price", buy->GetObject(), box, "");
            // `i` is captured by value, because the loop variable is gone by the time of a click.
            buy->AddListener([this, i] { gm->OnClickActivateMarketing(i); });
            gm->marketingActiveBtns.push_back(buy->GetObject());
            // The bar hangs on the canvas and not on the office panel, so closing the panel does
            // not hide it.
            engine::Object* bar = b.Widget("Bar " + std::to_string(i), canvas, box);
            engine::Image* fill = b.Bar("Fill", bar, box, 0.0f);
            // Bar has just added this child, so the lookup must come after that call.
            engine::Object* runner = bar->Child(0); // carries the campaign's progress
            runner->SetTag(ProgressBar::mediaTag);
            auto* progress = runner->AddComponent<ProgressBar>();
            progress->fillBar = fill;
            // Component and bar both start off, as no campaign is running yet.
            progress->SetEnabled(false);
            bar->SetActive(false);
            gm->marketingbars.push_back(bar);
        }

        for (int i = 0; i < 3; ++i) {
            gm->offices.push_back(b.Node("Office " + std::to_string(i)));
            gm->entrances.push_back(b.Node("Entrance " + std::to_string(i)));
            gm->shops.push_back(b.Node("Shop " + std::to_string(i)));
            // Only the shops start hidden; the offices and entrances stay as created.
            gm->shops.back()->SetActive(false);
        }
        gm->CCTVs = b.Node("CCTVs");
        gm->CCTVs->SetActive(false);
        gm->security = b.Node("Security");
        gm->security->SetActive(false);
        gm->notEnoughCoins = b.Node("Not Enough Coins");
        gm->notEnoughCoins->SetActive(false);
    }

    // Row `r`: icon, title, details, a buy button with its price label on child 1, a done object.
    void MakeRow(content::Builder& b, engine::Object* parent, int r) {
        const content::Layout box = content::Layout::At({0.5f, 0.5f}, {0.0f, 0.0f}, {100.0f, 50.0f});
        engine::Object* row = b.Widget("Row" + std::to_string(r), parent, box);
        // Takes the manager's fields by reference and sets them, so one body serves three sets of
        // differently named fields.
        auto assign = [&](auto& icon, auto& title, auto& details, auto& up, auto& done) {
            icon = b.Picture("Icon", row, box, "");
            title = b.Label("Title", row, box, "");
            details = b.Label("Details", row, box, "");
            engine::Button* buy = b.Button("Buy", row, box, "Buy");
            // Added after the button is made with its own caption, and read back as child 1 by
            // RowPrice.
            b.Label("Price", buy->GetObject(), box, "");
            up = buy;
            engine::Button* finished = b.Button("Done", row, box, "Done");
            // With this hidden and the buy button shown, RowDone starts out false.
            finished->GetObject()->SetActive(false);
            done = finished;
        };
        if (r == 1) {
            assign(gm->UEB1icon, gm->UEB1title, gm->UEB1details, gm->UEB1upgrade, gm->UEB1upgradeDone);
        } else if (r == 2) {
            assign(gm->UEB2icon, gm->UEB2title, gm->UEB2details, gm->UEB2upgrade, gm->UEB2upgradeDone);
        } else {
            assign(gm->UEB3icon, gm->UEB3title, gm->UEB3details, gm->UEB3upgrade, gm->UEB3upgradeDone);
        }
    }
};

} // namespace parkhaven::testing
