// Every panel and the heads-up display as a player sees them on a 540 x 960 screen, at 100 % and
// at 150 % text: no text over another, no text over a button it is not on, no text past its box.
// Worked out from the widgets' rects and the texts' measured extents (the wide side of the
// window's font, at the size the window draws them), not from pixels.
#include "engine/input/Input.h"
#include "engine/ui/CanvasLayout.h"
#include "engine/ui/TextFit.h"
#include "game/GameManager.h"
#include "profile/SavedKeys.h"
#include "support/PlayFixture.h"
#include "ui/AccessibilitySettings.h"
#include "ui/PanelDim.h"
#include "ui/Tutorials.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace parkhaven {
namespace {

bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    constexpr float slack = 0.5f; // pixels of rounding
    return a.x < b.x + b.width - slack && b.x < a.x + a.width - slack && a.y < b.y + b.height - slack &&
           b.y < a.y + a.height - slack;
}

bool Inside(const engine::Rect& inner, const engine::Rect& outer) {
    constexpr float slack = 0.5f;
    return inner.x >= outer.x - slack && inner.y >= outer.y - slack &&
           inner.x + inner.width <= outer.x + outer.width + slack &&
           inner.y + inner.height <= outer.y + outer.height + slack;
}

bool IsUnder(const engine::Object* o, const engine::Object* ancestor) {
    for (; o; o = o->Parent()) {
        if (o == ancestor) {
            return true;
        }
    }
    return false;
}

// What a screen shows: each text with where its lines are drawn, each button, in drawing order;
// what an opaque panel drawn later covers whole is hidden and counts for nothing.
class ScreenLayout {
public:
    ScreenLayout(glm::vec2 size, float scale) : screen(size), textScale(scale) {}

    void Add(const engine::Object& root) {
        if (auto placement = engine::CanvasLayout::Place(root, screen)) {
            Walk(root, *placement);
        }
    }

    // The texts that show (not hidden under a panel drawn over them).
    std::vector<const engine::Object*> Texts() const {
        std::vector<const engine::Object*> shown;
        for (const Drawn& d : drawn) {
            if (!d.button && !Hidden(d)) {
                shown.push_back(d.object);
            }
        }
        return shown;
    }

    // Every fault, one line each.
    std::vector<std::string> Faults() const {
        std::vector<std::string> faults;
        std::vector<const Drawn*> texts, buttons;
        for (const Drawn& d : drawn) {
            if (!Hidden(d)) {
                (d.button ? buttons : texts).push_back(&d);
            }
        }
        for (std::size_t i = 0; i < texts.size(); ++i) {
            const Drawn& t = *texts[i];
            if (!t.fits) {
                faults.push_back(Name(t) + " leaves its box");
            }
            for (std::size_t j = i + 1; j < texts.size(); ++j) {
                if (Overlap(t.rect, texts[j]->rect)) {
                    faults.push_back(Name(t) + " over " + Name(*texts[j]));
                }
            }
            for (const Drawn* button : buttons) {
                if (IsUnder(t.object, button->object)) {
                    if (!Inside(t.rect, button->rect)) {
                        faults.push_back(Name(t) + " runs off its button");
                    }
                } else if (Overlap(t.rect, button->rect)) {
                    faults.push_back(Name(t) + " over the button " + button->object->Path());
                }
            }
        }
        return faults;
    }

private:
    struct Drawn {
        const engine::Object* object;
        std::size_t order; // in drawing order
        bool button;       // else a text
        engine::Rect rect; // on the screen: a button's, or where a text's lines are
        std::string text;
        bool fits = true;
    };
    struct Cover {
        const engine::Object* object;
        std::size_t order;
        engine::Rect rect;
    };
    static std::string Name(const Drawn& d) { return d.object->Path() + " '" + d.text + "'"; }

    bool Hidden(const Drawn& d) const {
        return std::any_of(covers.begin(), covers.end(), [&](const Cover& c) {
            return c.order > d.order && !IsUnder(d.object, c.object) && Inside(d.rect, c.rect);
        });
    }

    void Walk(const engine::Object& o, const engine::WidgetPlacement& placement) {
        if (!o.ActiveSelf()) {
            return;
        }
        const std::size_t order = next++;
        const auto* image = o.GetComponent<engine::Image>();
        // (A fade's cover takes no presses, and shows only while it fades.)
        if (image && image->raycastTarget && image->sprite.empty() && image->color.a > 0.99f) {
            covers.push_back({&o, order, placement.ScreenBounds()});
        }
        if (o.GetComponent<engine::Button>()) {
            drawn.push_back({&o, order, true, placement.ScreenBounds(), {}});
        }
        const auto* text = o.GetComponent<engine::Text>();
        if (text && !text->text.empty() && text->color.a > 0.001f) {
            const engine::Rect& box = placement.rect;
            const float size = engine::TextFit::FontSize(*text, box, textScale);
            const glm::vec2 extent = engine::TextFit::Extent(text->text, size, text->bold, box.width);
            // Lines as the window draws them: aligned across the box, the block centred up it.
            const float x = text->alignment == engine::TextAlign::Left ? box.x
                            : text->alignment == engine::TextAlign::Right
                                ? box.x + box.width - extent.x
                                : box.x + (box.width - extent.x) / 2;
            engine::WidgetPlacement ink = placement;
            ink.rect = {x, box.y + (box.height - extent.y) / 2, extent.x, extent.y};
            drawn.push_back({&o, order, false, ink.ScreenBounds(), text->text,
                             extent.x <= box.width + 0.5f && extent.y <= box.height + 0.5f});
        }
        for (const engine::Object* child : o.Children()) {
            Walk(*child, engine::CanvasLayout::Child(placement, *child));
        }
    }

    glm::vec2 screen;
    float textScale;
    std::size_t next = 0;
    std::vector<Drawn> drawn;
    std::vector<Cover> covers;
};

class PanelsLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A park some hours in: coins in the billions, a few islands open.
        park.own.SetString(keys::profileScore, "123456789012");
        park.own.SetInt(keys::profileLevel, 42);
        park.Start();
        park.GetInput().SetScreenSize(screen);
        park.Run(3.0); // the stand-in banner shows
        gm = park.gm;
    }

    // Everything on the screen now, as the player sees it: what lies over the topmost dim (a
    // small panel's, the no-video notice's, a full-screen ad) hides what lies under it.
    ScreenLayout Seen(float textScale) {
        ScreenLayout layout(screen, textScale);
        std::vector<const engine::Object*> shown;
        for (const char* canvasName : {"Canvas", "AdCanvas"}) {
            const engine::Object* canvas = park.Path(canvasName);
            const engine::Rect room =
                engine::CanvasLayout::Root(*canvas->GetComponent<engine::Canvas>(), screen).ScreenBounds();
            for (const engine::Object* child : canvas->Children()) {
                if (!child->ActiveSelf() || child == gm->notEnoughCoins.Get()) {
                    continue; // the note is a moment's, over whatever is open: looked at alone
                }
                // A dim: (nearly) the whole screen, taking presses; what is under it is dimmed.
                const auto* image = child->GetComponent<engine::Image>();
                const engine::Rect r = engine::CanvasLayout::Place(*child, screen)->ScreenBounds();
                if (image && image->raycastTarget && r.width >= room.width * 0.8f &&
                    r.height >= room.height * 0.8f) {
                    shown.clear();
                }
                shown.push_back(child);
            }
        }
        for (const engine::Object* o : shown) {
            layout.Add(*o);
        }
        return layout;
    }

    void CloseEverything() {
        gm->OnCloseUpgradePanel();
        gm->OnCloseOfficePanel();
        for (GameManager::ObjectRef* small : {&gm->settingsPanel, &gm->LevelUpdatePanel, &gm->rewardedPanel,
                                              &gm->shipRewardedPanel, &gm->welcomeBackPanel}) {
            (*small)->SetActive(false);
        }
        park.Path("Canvas/NoVideoPanel")->SetActive(false);
        gm->notEnoughCoins->SetActive(false);
        gm->OnClickCloseRotatingCamera();
        gm->tutorials->GetObject()->SetActive(false);
        GameManager::isPanelOpen = false;
    }

    // Opens what `open` opens at each text size and lists what is wrong; `noteAlone`: the note of a
    // refused purchase, looked at alone. The first time, what `open` opened must show a text of its
    // own, else the check would look at nothing (the heads-up display's level-up button stays up).
    void Check(const std::string& what, const std::function<void()>& open, bool noteAlone = false) {
        auto* settings = park.Path("Canvas")->GetComponent<AccessibilitySettings>();
        for (const std::int32_t percent : {100, 150}) {
            SCOPED_TRACE(what + " at " + std::to_string(percent) + " %");
            park.own.SetInt(keys::profileTextSize, percent);
            settings->Apply();
            CloseEverything();
            park.Step();
            const float textScale = park.Path("Canvas")->GetComponent<engine::Canvas>()->textScale;
            const std::vector<const engine::Object*> before =
                noteAlone ? std::vector<const engine::Object*>() : Seen(textScale).Texts();
            open();
            park.Step();
            ScreenLayout layout = noteAlone ? ScreenLayout(screen, textScale) : Seen(textScale);
            if (noteAlone) {
                layout.Add(*gm->notEnoughCoins.Get());
            }
            const std::vector<const engine::Object*> now = layout.Texts();
            EXPECT_TRUE(percent != 100 || std::any_of(now.begin(), now.end(),
                                                      [&](const engine::Object* o) {
                                                          return std::find(before.begin(), before.end(), o) ==
                                                                 before.end();
                                                      }))
                << "nothing new shows";
            for (const std::string& fault : layout.Faults()) {
                ADD_FAILURE() << fault;
            }
        }
    }

    const glm::vec2 screen{540.0f, 960.0f};
    testing::PlayFixture park;
    GameManager* gm = nullptr;
};

TEST_F(PanelsLayoutTest, NoTextOverAnotherOrAButtonOrPastItsBox) {
    GameManager& g = *gm;
    const auto set = [&](const std::string& key, std::int32_t value) { park.own.SetInt(key, value); };
    const auto bulk = [&](std::int32_t mode) { set(keys::BulkBuy(), mode); };

    // The heads-up display with the offers' buttons and the level-up button, under each line of
    // every tutorial.
    Check("the heads-up display", [&] {
        g.heliBtn->SetActive(true);
        g.shipBtn->SetActive(true);
        while (!g.UpdateLevelBtn->ActiveSelf()) {
            g.LevelUpdate(); // the level's bar fills up: its button takes the bar's place
        }
    });
    for (std::size_t t = 0; t < g.tutorials->texts.size(); ++t) {
        for (std::size_t line = 0; line < g.tutorials->texts[t].dialog.size(); ++line) {
            Check("tutorial " + std::to_string(t) + " line " + std::to_string(line + 1), [&, t, line] {
                g.tutorials->currentIndex = static_cast<std::int32_t>(line);
                g.tutorials->ShowText(static_cast<std::int32_t>(t));
            });
        }
    }

    // The upgrade panel of each kind, its rows locked, on sale and done, row 1 at each bulk setting.
    for (std::int32_t n = 1; n <= g.Park().IslandCount(); ++n) {
        Check("enclosure " + std::to_string(n), [&, n] { g.OnClickitem(n); });
    }
    for (std::int32_t mode = 0; mode < 4; ++mode) {
        Check("a fresh enclosure, bulk setting " + std::to_string(mode), [&, mode] {
            bulk(mode);
            g.OnClickitem(1);
        });
    }
    Check("a five-stage enclosure at level 40", [&] {
        bulk(1);
        set("7", 40);
        g.OnClickitem(7);
    });
    Check("a ten-stage enclosure at level 600", [&] {
        bulk(2);
        set("2", 600);
        g.OnClickitem(2);
    });
    Check("an enclosure at its last stage", [&] {
        set("3", 1000);
        set("3queue", 10);
        set("3count", 2);
        g.OnClickitem(3);
    });
    Check("the parking lot at level 150", [&] {
        bulk(1);
        set("101", 150);
        g.OnClickitem(items::parkingLot);
    });
    Check("a fresh ticket office", [&] { g.OnClickitem(items::ticketOffice); });
    Check("the ticket office at level 600", [&] {
        bulk(3);
        set("102", 600);
        g.OnClickitem(items::ticketOffice);
    });

    // The office's three tabs, a campaign running on the marketing tab.
    Check("the office's islands", [&] { g.OnClickitem(items::office); });
    Check("the office's marketing", [&] {
        g.OnClickitem(items::office);
        g.OnSelectTabFromOfficePanel(1);
        g.OnClickActivateMarketing(0);
        g.OnClickitem(items::office);
        g.OnSelectTabFromOfficePanel(1);
    });
    Check("the office's stats", [&] {
        g.OnClickitem(items::office);
        g.OnSelectTabFromOfficePanel(2);
    });
    Check("the office's stats with the largest figures", [&] {
        // Coins in the widest short notation ("99.99 Duodec(s)"), this start and all time, and
        // counts at the largest a save holds ("9.22 Quin(s)").
        const std::string saved(41, '5'), earned(41, '4'); // 99999... all time
        const std::string count = std::to_string(std::numeric_limits<std::int64_t>::max());
        const auto list = [](const std::string& figure, int n) {
            std::string s = figure;
            for (int i = 1; i < n; ++i) {
                s += "," + figure;
            }
            return s;
        };
        park.own.SetString(keys::statsTotals, "1|" + list(saved, 5) + "|" + list(saved, 4) + "|" +
                                                  list(count, 5) + "|9.9e40|3600|1|0,0,0,0,0|" +
                                                  list(count, 12) + "|" + count);
        g.statistics.Load(park.own);
        for (std::size_t i = 0; i < incomeSourceCount; ++i) {
            g.statistics.Earned(static_cast<IncomeSource>(i), earned);
        }
        for (std::size_t i = 0; i < spendKindCount; ++i) {
            g.statistics.Spent(static_cast<SpendKind>(i), earned);
        }
        g.OnClickitem(items::office);
        g.OnSelectTabFromOfficePanel(2);
        const std::vector<GameManager::StatsRow> rows = g.StatsRows();
        ASSERT_EQ(rows[5], (GameManager::StatsRow{"Investors", "44.44 Duodec(s)", "99.99 Duodec(s)"}));
        ASSERT_EQ(rows[6][2], "99.00 Duodec(s)");
        ASSERT_EQ(rows[18][2], "9.22 Quin(s)");
    });

    // The small panels, with the widest figures (the longest short notation).
    Check("the settings", [&] { g.OnClickSettings(); });
    Check("a level's reward", [&] {
        g.LevelUpdatePanel->SetActive(true);
        g.LevelUpdateRewardText->text = "99.99 Duodec(s)";
    });
    Check("the investor", [&] {
        g.rewardedPanel->SetActive(true);
        g.rewardedCoinsText->text = "99.99 Duodec(s)";
    });
    Check("the ship", [&] {
        g.shipRewardedPanel->SetActive(true);
        g.shipRewardedPeoplesText->text = "70";
    });
    Check("welcome back", [&] {
        g.welcomeBackPanel->SetActive(true);
        g.welcomeBackCoinsText->text = "99.99 Duodec(s)";
        g.welcomeBackTimeText->text = "You were away for 7 h 59 min";
    });
    Check("no video", [&] { park.Path("Canvas/NoVideoPanel")->SetActive(true); });
    Check("the close-up camera", [&] {
        g.OnClickitem(1);
        g.OnClickRotatingCamera();
    });
    Check(
        "the note of a refused purchase", [&] { g.notEnoughCoins->SetActive(true); }, true);
    Check(
        "the note of a press on a locked row",
        [&] {
            set("102", 600);
            set("102count", 1);
            g.OnClickitem(items::ticketOffice);
            g.UEB3upgrade->Press(); // "Unlocks at level 1000"
        },
        true);
    Check(
        "the note of a press at the highest level",
        [&] {
            set("102", std::numeric_limits<std::int32_t>::max());
            g.OnClickitem(items::ticketOffice);
            g.UEB1upgrade->Press();
            ASSERT_EQ(g.notEnoughCoins->Child(1)->GetComponent<engine::Text>()->text,
                      GameManager::noHigherLevelLine);
        },
        true);
}

} // namespace
} // namespace parkhaven
