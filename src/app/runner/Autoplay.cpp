#include "app/runner/Autoplay.h"

#include "app/runner/ControllerFields.h"
#include "app/runner/Runner.h"
#include "app/runner/Script.h"
#include "camera/ClickOnItemHandler.h"
#include "engine/Engine.h"
#include "engine/ads/AdNetworks.h"
#include "engine/input/Input.h"
#include "engine/render/Shape.h"
#include "engine/scene/Scene.h"
#include "engine/ui/CanvasLayout.h"
#include "engine/ui/Widgets.h"
#include "game/GameManager.h"
#include "numbers/NumberFormatter.h"
#include "profile/SavedKeys.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace parkhaven::app {

const std::vector<AutoplayPolicyInfo>& AutoplayPolicies() {
    static const std::vector<AutoplayPolicyInfo> policies = {
        {"cheapest", AutoplayPolicy::CheapestFirst, "buys the cheapest level or island on offer first"},
        {"payback", AutoplayPolicy::BestPayback,
         "buys what pays back soonest first (price / income the purchase adds)"},
    };
    return policies;
}

std::optional<AutoplayPolicy> FindAutoplayPolicy(std::string_view name) {
    for (const AutoplayPolicyInfo& p : AutoplayPolicies()) {
        if (name == p.name) {
            return p.policy;
        }
    }
    return std::nullopt;
}

std::string AutoplayPolicyNames() {
    std::string names;
    for (const AutoplayPolicyInfo& p : AutoplayPolicies()) {
        names += (names.empty() ? "" : " or ") + std::string(p.name);
    }
    return names;
}

// The text is split at its first blank. The part before it is the number; the part after it is
// looked up among the short names, the first of which stands for 1000 and each later one for 1000
// times more. A name at index 1 therefore turns "2.5" into 2.5 * 1000^2 = 2500000, while "1500 "
// has an empty name and stays 1500.
double ParseShownAmount(std::string_view text) {
    const std::size_t blank = text.find(' ');
    const std::string number(text.substr(0, blank));
    // Checked before strtod, which would also accept signs, exponents and words such as "inf".
    if (number.empty() || number.find_first_not_of("0123456789.") != std::string::npos) {
        return -1;
    }
    double value = std::strtod(number.c_str(), nullptr);
    const std::string_view name = blank == std::string_view::npos ? "" : text.substr(blank + 1);
    if (!name.empty()) {
        const auto& names = NumberFormatter::Instance().shortNames;
        const auto at = std::find(names.begin(), names.end(), name);
        if (at == names.end()) {
            return -1;
        }
        value *= std::pow(1000.0, static_cast<double>(at - names.begin() + 1));
    }
    return value;
}

namespace {

constexpr int office = items::office;
const char* const upgradeClose = "Canvas/UpgradePanel/CloseButton";
const char* const officeClose = "Canvas/OfficePanel/CloseButton";
const char* const tutorialNext = "Canvas/TutorialPanel/NextButton";
const char* const levelUp = "Canvas/LevelPanel/LevelUpButton";
const char* const levelCollect = "Canvas/LevelUpPanel/ActionButton";
const char* const awayCollect = "Canvas/WelcomeBackPanel/ActionButton";

// Whether the button at `path` shows and takes clicks, with nothing drawn over it.
bool Clickable(engine::Engine& engine, const char* path) {
    engine::Scene* scene = engine.ActiveScene();
    engine::Object* o = scene ? scene->FindPath(path) : nullptr;
    const auto* button = o ? o->GetComponent<engine::Button>() : nullptr;
    // The scene is dereferenced only after button has proved non-null, which implies that a scene
    // was found.
    return button && o->ActiveInHierarchy() && button->interactable &&
           !engine::CanvasLayout::CoveredBy(*scene, *o, engine.GetInput().ScreenSize());
}

// Looked up again on each call, so that no pointer to the controller is held while the scene
// changes.
GameManager* Controller(engine::Engine& engine) {
    engine::Scene* scene = engine.ActiveScene();
    engine::Object* o = scene ? scene->Find("GameManager") : nullptr;
    return o ? o->GetComponent<GameManager>() : nullptr;
}

// The reason for a failure is dropped: callers take null to mean that there is nothing to read or
// press.
engine::Object* Field(ScriptContext& context, const std::string& address) {
    std::string ignored;
    engine::Scene* scene = context.engine.ActiveScene();
    return scene ? FindControllerField(*scene, address, ignored) : nullptr;
}

// A missing object, child or text gives an empty string, which ParseShownAmount turns into -1, so
// callers need only one check.
std::string LabelOf(const engine::Object* o, std::size_t child) {
    const engine::Object* c = o ? o->Child(child) : nullptr;
    const auto* text = c ? c->GetComponent<engine::Text>() : nullptr;
    return text ? text->text : std::string();
}

// Whether a tap on item `no` would reach it: a handler for it shows, with a collider on.
bool Tappable(engine::Engine& engine, int no) {
    engine::Scene* scene = engine.ActiveScene();
    if (!scene) {
        return false;
    }
    for (const ClickOnItemHandler* h : scene->ActiveComponents<ClickOnItemHandler>()) {
        const auto* collider = h->GetObject()->GetComponent<engine::BoxCollider>();
        if (h->no == no && h->IsActiveAndEnabled() && collider && collider->enabled) {
            return true;
        }
    }
    return false;
}

// The type is looked up by the word a script line would use. The caller then fills in numbers or
// text, whichever the action takes.
ScriptAction Action(const char* type, std::string source) {
    ScriptAction action;
    action.type = FindScriptActionType(type);
    action.location = "autoplay";
    action.source = std::move(source);
    return action;
}

// Everything but the parking lot and the ticket office counts as visits, so an enclosure needs no
// case of its own.
int SourceOf(int item) {
    return static_cast<int>(item == items::parkingLot     ? CoinSource::Parking
                            : item == items::ticketOffice ? CoinSource::Tickets
                                                          : CoinSource::Visits);
}

} // namespace

bool Autoplay::Tap(ScriptContext& context, int item, std::string& error) {
    ScriptAction action = Action("tap", "tap " + std::to_string(item));
    action.numbers = {static_cast<double>(item)};
    return RunAction(context, action, error);
}

bool Autoplay::Click(ScriptContext& context, const std::string& address, std::string& error) {
    ScriptAction action = Action("click", "click " + address);
    action.text = address;
    return RunAction(context, action, error);
}

bool Autoplay::BeforeFrame(ScriptContext& context, std::string& error) {
    // A break's ad is closed with its close button, as a player does; the ad ends in this frame and
    // the plan goes on in the next.
    engine::AdNetworks& ads = context.engine.GetAds();
    if (ads.Shown()) {
        ads.CloseShown();
        return true;
    }
    const double now = context.engine.Time().Time();
    if (plan.empty() && now >= lookAt) {
        PlanLook(context);
    }
    while (!plan.empty() && now >= nextAt) {
        Step step = std::move(plan.front());
        plan.pop_front();
        nextAt = now + stepSeconds;
        if (!step(context, error)) {
            return false;
        }
    }
    return true;
}

void Autoplay::PlanLook(ScriptContext& context) {
    offers.clear();
    // A reward's panel on the screen (what the park earned while the player was away, a level's
    // reward) is collected first, as a player does: its dim keeps the park out of reach until then.
    for (const char* collect : {awayCollect, levelCollect}) {
        if (Clickable(context.engine, collect)) {
            plan.emplace_back([this, collect](ScriptContext& c, std::string& e) {
                return !Clickable(c.engine, collect) || Click(c, collect, e);
            });
            lookAt = context.engine.Time().Time() + 0.5;
            return;
        }
    }
    // A tutorial's lines are read and closed, as a player does: they start the park's traffic.
    if (Clickable(context.engine, tutorialNext)) {
        plan.emplace_back([this](ScriptContext& c, std::string& e) { return Click(c, tutorialNext, e); });
        lookAt = context.engine.Time().Time() + 0.5;
        return;
    }
    GameManager* gm = Controller(context.engine);
    if (!gm || GameManager::isPanelOpen) {
        lookAt = context.engine.Time().Time() + 1.0; // the park has not started, or a panel is open
        return;
    }
    // A level reached waits for its reward before the level bar runs again: the button opens the
    // reward's panel and its collect takes the plain reward (the doubled one needs a video).
    if (Clickable(context.engine, levelUp)) {
        plan.emplace_back([this](ScriptContext& c, std::string& e) { return Click(c, levelUp, e); });
        plan.emplace_back([this](ScriptContext& c, std::string& e) {
            return !Clickable(c.engine, levelCollect) || Click(c, levelCollect, e);
        });
    }
    std::vector<int> looks;
    for (int n = 1; n <= gm->Park().IslandCount(); ++n) {
        looks.push_back(n);
    }
    looks.insert(looks.end(), {items::parkingLot, items::ticketOffice, office});
    for (int item : looks) {
        if (!Tappable(context.engine, item)) {
            continue;
        }
        plan.emplace_back([this, item](ScriptContext& c, std::string& e) { return Tap(c, item, e); });
        plan.emplace_back([this, item](ScriptContext& c, std::string& e) {
            item == office ? ReadOffice(c) : ReadLevelPanel(c, item);
            engine::Object* close =
                c.engine.ActiveScene()->FindPath(item == office ? officeClose : upgradeClose);
            return !close || !close->ActiveInHierarchy() ||
                   Click(c, item == office ? officeClose : upgradeClose, e);
        });
    }
    plan.emplace_back([this](ScriptContext& c, std::string&) {
        Decide(c);
        return true;
    });
}

void Autoplay::ReadLevelPanel(ScriptContext& context, int item) {
    engine::Object* panel = Field(context, "GameManager.upgradePanel");
    engine::Object* buy = Field(context, "GameManager.UEB1upgrade");
    if (!panel || !panel->ActiveInHierarchy() || !buy) {
        return;
    }
    // Done once for the life of this object. The flag is set even if the button is not showing,
    // and a failed click does not stop the run.
    if (!switchSet) {
        // One level a purchase: the player's saved switch may say otherwise.
        if (engine::Object* one = Field(context, "GameManager.bulkBuyButtons[0]");
            one && one->ActiveInHierarchy()) {
            std::string ignored;
            Click(context, "GameManager.bulkBuyButtons[0]", ignored);
        }
        switchSet = true;
    }
    // The amount the item's payment is: the last information chip with a number.
    const int group = item == items::parkingLot ? 1 : item == items::ticketOffice ? 2 : 0;
    const std::size_t child = item == items::parkingLot ? 1 : item == items::ticketOffice ? 3 : 2;
    engine::Object* info = Field(context, "GameManager.Elements[" + std::to_string(group) + "]");
    const double amount = info && info->Child(child) ? ParseShownAmount(LabelOf(info->Child(child), 0)) : -1;
    if (amount > 0) {
        // After a purchase, the rise in the shown amount is what one level adds: 20 at the last
        // look and 25 now give a gain of 5. If rounding in the short notation hides the rise, the
        // earlier gain stands.
        if (bought[item] && amounts.count(item) && amount > amounts[item]) {
            gains[item] = amount - amounts[item];
        } else if (!gains.count(item)) {
            gains[item] = amount; // a fresh item is at level 1: a level adds its whole amount
        }
        amounts[item] = amount;
        bought[item] = false;
    }
    // Tested only after the amount has been recorded, so an item with nothing left to buy still
    // updates its gain.
    if (!buy->ActiveInHierarchy()) {
        return; // row 1 is complete
    }
    const auto* button = buy->GetComponent<engine::Button>();
    const double price = ParseShownAmount(LabelOf(buy, 1));
    if (price < 0 || !button) {
        return;
    }
    // An offer beyond the balance is listed too, since Decide may choose to save up for it.
    offers.push_back(
        {item, "GameManager.UEB1upgrade", price, button->interactable, gains[item], SourceOf(item)});
}

void Autoplay::ReadOffice(ScriptContext& context) {
    GameManager* gm = Controller(context.engine);
    if (!gm) {
        return;
    }
    // The island on offer is the one whose price shows.
    for (std::size_t i = 0; i < gm->buyIsland.size(); ++i) {
        engine::Button* b = gm->buyIsland[i].Get();
        engine::Object* price = b ? b->GetObject()->Child(0) : nullptr;
        if (!price || !price->ActiveInHierarchy()) {
            continue;
        }
        const double shown = ParseShownAmount(LabelOf(b->GetObject(), 0));
        if (shown < 0) {
            continue;
        }
        // A new enclosure pays at least what the best-paying one did at its first level.
        double gain = 0;
        for (const auto& [item, g] : gains) {
            if (gm->Park().Island(item)) {
                gain = std::max(gain, g);
            }
        }
        offers.push_back({office, "GameManager.buyIsland[" + std::to_string(i) + "]", shown, b->interactable,
                          gain, static_cast<int>(CoinSource::Visits)});
        return;
    }
}

double Autoplay::Rate(ScriptContext& context, int source) const {
    GameManager* gm = Controller(context.engine);
    const double time = context.engine.Time().Time();
    if (!gm || time <= 0) {
        return 1.0;
    }
    const double count = static_cast<double>(gm->tally.Of(static_cast<CoinSource>(source)).count);
    // Until a source has paid, one payment a second stands in for its rate.
    double rate = count > 0 ? count / time : 1.0;
    if (source == static_cast<int>(CoinSource::Visits) && count > 0) {
        rate /= std::max<std::int32_t>(1, gm->OpenIslands()); // per enclosure
    }
    return rate;
}

double Autoplay::PaybackOf(ScriptContext& context, const Offer& offer) const {
    const double income = offer.gain * Rate(context, offer.source);
    return income > 0 ? offer.price / income : std::numeric_limits<double>::infinity();
}

void Autoplay::Decide(ScriptContext& context) {
    // The long wait is the default; it is shortened below when a purchase is queued.
    lookAt = context.engine.Time().Time() + lookEvery;
    if (offers.empty()) {
        return;
    }
    auto better = [&](const Offer& a, const Offer& b) {
        return policy == AutoplayPolicy::CheapestFirst ? a.price < b.price
                                                       : PaybackOf(context, a) < PaybackOf(context, b);
    };
    // Copied, because the queued steps use it later and offers is cleared at the next look. Among
    // equals the first offer wins, so the order of the looks breaks ties.
    const Offer best = *std::min_element(offers.begin(), offers.end(), better);
    // Nothing else is bought in its place, even if another offer is within the balance: under the
    // payback policy, a cheaper purchase would delay the better one.
    if (!best.affordable) {
        return; // saving up for it
    }
    plan.emplace_back([this, best](ScriptContext& c, std::string& e) { return Tap(c, best.item, e); });
    plan.emplace_back([this, best](ScriptContext& c, std::string& e) {
        engine::Object* button = Field(c, best.button);
        const auto* b = button ? button->GetComponent<engine::Button>() : nullptr;
        if (!b || !button->ActiveInHierarchy() || !b->interactable) {
            return true; // it changed since the look: the next look sees it
        }
        // Marks the item so that the next ReadLevelPanel takes a rise in its amount as the gain of
        // this level.
        bought[best.item] = true;
        return Click(c, best.button, e);
    });
    // Both panels are tried, since the purchase may have been made in either. This also closes the
    // panel when the step before it found nothing to press.
    plan.emplace_back([this](ScriptContext& c, std::string& e) {
        for (const char* close : {upgradeClose, officeClose}) {
            engine::Object* o = c.engine.ActiveScene()->FindPath(close);
            if (o && o->ActiveInHierarchy() && !Click(c, close, e)) {
                return false;
            }
        }
        return true;
    });
    // After a purchase, look again soon: the balance may cover the next one too.
    lookAt = context.engine.Time().Time() + 1.0;
}

} // namespace parkhaven::app
