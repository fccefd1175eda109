#include "app/runner/StateDump.h"

#include "app/runner/StopSignal.h"
#include "app/runner/TrafficDump.h"
#include "camera/CameraSlider.h"
#include "camera/LookAtObjects.h"
#include "engine/Engine.h"
#include "engine/animation/Animator.h"
#include "engine/animation/Animators.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/Navigation.h"
#include "engine/net/HttpClient.h"
#include "engine/paths/PathFollowers.h"
#include "engine/render/CameraMath.h"
#include "engine/render/Shape.h"
#include "engine/scene/Scene.h"
#include "engine/services/Analytics.h"
#include "engine/store/KeyValueStore.h"
#include "engine/time/Timers.h"
#include "engine/ui/Widgets.h"
#include "game/GameManager.h"
#include "simulation/AnimalsCountHandler.h"
#include "simulation/EmojieHandler.h"
#include "ui/ProgressBar.h"
#include "ui/Tutorials.h"
#include "upgrades/EliteUpdateSystem.h"
#include "upgrades/UpgradeSystem.h"

#include "engine/device/Device.h"
#include "engine/device/ServiceSettings.h"
#include "engine/input/Input.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasLayout.h"
#include "engine/ui/SafeArea.h"
#include "profile/Preferences.h"
#include "profile/SavedKeys.h"
#include "services/AdsSDK.h"
#include "services/CrossPromoGoogleSheet.h"
#include "simulation/ShipHandler.h"
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <nlohmann/json.hpp>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace parkhaven::app {

namespace {

// The object's path from the root; a sibling that shares a name with an earlier one gets "#2",
// "#3", ... so that every path names one object.
std::string UniqueName(const engine::Object& o) {
    // A root has no parent, so the scene's other roots count as its siblings.
    const auto& siblings = o.Parent() ? o.Parent()->Children() : o.GetScene().Roots();
    int same = 0;
    for (const engine::Object* s : siblings) {
        if (s == &o) {
            break;
        }
        // Destroyed siblings are passed over, and the loop stops at the object itself, so only
        // living namesakes before it count. With a living "Tree", a destroyed "Tree" and then this
        // "Tree", same is 1 and the name becomes "Tree#2".
        if (!s->IsDestroyed() && s->Name() == o.Name()) {
            ++same;
        }
    }
    return same == 0 ? o.Name() : o.Name() + "#" + std::to_string(same + 1);
}

// What a button's click calls; listeners nobody named show as "(unnamed)".
nlohmann::json HandlerNames(const std::vector<std::string>& listeners) {
    nlohmann::json names = nlohmann::json::array();
    for (const std::string& name : listeners) {
        names.push_back(name.empty() ? "(unnamed)" : name);
    }
    return names;
}

// A path that names one object, as scripts write it (see UniqueName).
std::string UniquePath(const engine::Object& o) {
    // Climbs to the root first and adds names on the way back. The second "Buy" under "Shop" under
    // the root "Canvas" gives "Canvas/Shop/Buy#2".
    return o.Parent() ? UniquePath(*o.Parent()) + "/" + UniqueName(o) : UniqueName(o);
}

// A float rounded to 4 decimals, so that dumps read well and stay byte for byte the same.
double Rounded(float value) {
    // The float is widened before it is scaled, so the rounding happens in double: 0.1f is about
    // 0.1000000015, becomes 1000 after scaling and rounding, and is written as 0.1. A tiny
    // -0.00001f rounds to -0.0, which the added zero turns into 0.0.
    return std::round(static_cast<double>(value) * 1e4) / 1e4 + 0.0; // + 0.0: no "-0.0"
}

nlohmann::json Vector(glm::vec3 v) {
    return nlohmann::json::array({Rounded(v.x), Rounded(v.y), Rounded(v.z)});
}

// The object a controller field refers to: where it is, whether it shows, and what it shows.
nlohmann::json DescribeObject(const engine::RefBase& ref) {
    const engine::Object* o = ref.GetObject();
    // An unset reference and a destroyed object both come out as null, so the field's name still
    // stands in the dump and shows that nothing is there.
    if (!o || o->IsDestroyed()) {
        return nullptr;
    }
    nlohmann::json entry = {{"path", UniquePath(*o)}, {"active", o->ActiveInHierarchy()}};
    if (auto* text = o->GetComponent<engine::Text>()) {
        entry["text"] = text->text;
    }
    // Shares the "text" key with the flat text above; on an object that had both, this one would
    // win.
    if (auto* label = o->GetComponent<engine::TextLabel3D>()) {
        entry["text"] = label->text;
    }
    if (auto* button = o->GetComponent<engine::Button>()) {
        entry["interactable"] = button->interactable;
    }
    if (auto* slider = o->GetComponent<engine::Slider>()) {
        entry["value"] = Rounded(slider->Value());
    }
    if (auto* image = o->GetComponent<engine::Image>()) {
        entry["sprite"] = image->sprite;
        // The fill is given for filled images only; for other types the key is left out.
        if (image->type == engine::ImageType::Filled) {
            entry["fill"] = Rounded(image->fillAmount);
        }
    }
    return entry;
}

// Collects what GameManager::VisitFields reports. Each single reference becomes one entry under
// its field name and each list becomes an array; a name reported twice would keep its last value.
// The result is moved out of `fields` once the visit is over.
class DescribeFields final : public engine::FieldVisitor {
public:
    void Field(std::string_view name, const engine::RefBase& ref) override {
        fields[std::string(name)] = DescribeObject(ref);
    }
    void List(std::string_view name, const std::vector<const engine::RefBase*>& refs) override {
        nlohmann::json list = nlohmann::json::array();
        // Empty references in a list are kept as null, so an entry's place in the array is still
        // its place in the field.
        for (const engine::RefBase* ref : refs) {
            list.push_back(DescribeObject(*ref));
        }
        fields[std::string(name)] = std::move(list);
    }
    // Starts as an object, so a visit that reports nothing gives {} and not null.
    nlohmann::json fields = nlohmann::json::object();
};

// The controller's fields that refer to scene objects and widgets, by name.
void AddControllerFields(const engine::Scene& scene, nlohmann::json& state) {
    // Finds the controller by its object's name in this scene, where the other helpers use
    // GameManager::_instance. Without it, or without the component on it, no "fields" key is
    // written.
    const engine::Object* controller = scene.Find("GameManager");
    const GameManager* gm = controller ? controller->GetComponent<GameManager>() : nullptr;
    if (!gm) {
        return;
    }
    DescribeFields describe;
    gm->VisitFields(describe);
    // Indexing a missing key creates it, so this makes "controller" when needed. DumpController
    // later adds its own keys beside "fields" and must not assign a whole new object there.
    state["controller"]["fields"] = std::move(describe.fields);
}

// The main camera: where it is, how it looks, and its fly-to.
void AddCamera(const engine::Scene& scene, nlohmann::json& state) {
    const engine::Camera* camera = engine::CameraMath::Main(scene);
    if (!camera) {
        state["camera"] = nullptr;
        return;
    }
    const engine::Object& o = *camera->GetObject();
    // The rotation is written with w first, then x, y and z; a reader of the dump has to keep to
    // that order.
    const glm::quat q = o.WorldRotation();
    nlohmann::json entry = {
        {"path", UniquePath(o)},
        {"position", Vector(o.WorldPosition())},
        {"rotation", nlohmann::json::array({Rounded(q.w), Rounded(q.x), Rounded(q.y), Rounded(q.z)})},
        {"forward", Vector(engine::CameraMath::Forward(o))},
        {"orthographic", camera->orthographic},
        {"fieldOfView", Rounded(camera->fieldOfView)},
        {"orthographicSize", Rounded(camera->orthographicSize)},
    };
    // Looks for the fly-to on the camera's own object only. Without one the "flyTo" key is left
    // out, which differs from a fly-to that is idle, where "running" is false.
    if (const auto* flyTo = o.GetComponent<LookAtObjects>()) {
        const LookAtObjects::Phase phase = flyTo->CurrentPhase();
        // Both outcomes for the target are wrapped as json because the conditional operator needs
        // one common type, and a path and null have none.
        entry["flyTo"] = {{"running", phase != LookAtObjects::Phase::Idle},
                          {"phase", LookAtObjects::PhaseName(phase)},
                          {"movementTime", Rounded(flyTo->movementTime)},
                          {"offset", Vector(flyTo->offset)},
                          {"target", flyTo->obj.GetObject()
                                         ? nlohmann::json(UniquePath(*flyTo->obj.GetObject()))
                                         : nlohmann::json(nullptr)}};
    }
    if (const auto* pan = o.GetComponent<CameraSlider>()) {
        entry["pan"] = {{"enabled", pan->Enabled()}, {"touchDeltaPosition", Vector(pan->touchDeltaPosition)}};
    }
    state["camera"] = std::move(entry);
}

void Walk(const engine::Object& o, const std::string& parentPath, bool underCanvas, nlohmann::json& state) {
    if (o.IsDestroyed()) {
        return;
    }
    const std::string path = parentPath.empty() ? UniqueName(o) : parentPath + "/" + UniqueName(o);
    const bool canvas = underCanvas || o.GetComponent<engine::Canvas>() != nullptr;
    if (auto* text = o.GetComponent<engine::Text>()) {
        state["labels"][path] = text->text;
    }
    if (auto* label = o.GetComponent<engine::TextLabel3D>()) {
        state["labels"][path] = label->text;
    }
    if (auto* button = o.GetComponent<engine::Button>()) {
        state["buttons"][path] = {{"active", o.ActiveInHierarchy()}, {"interactable", button->interactable}};
        state["buttons"][path]["handlers"] = HandlerNames(button->ListenerNames());
        if (const std::vector<std::string> refused = button->RefusedListenerNames(); !refused.empty()) {
            // What a press calls while the button cannot be pressed (it says why).
            state["buttons"][path]["whenGrey"] = HandlerNames(refused);
        }
    }
    if (auto* slider = o.GetComponent<engine::Slider>()) {
        state["sliders"][path] = slider->Value();
    }
    if (canvas && o.ActiveInHierarchy()) {
        state["active"].push_back(path);
    }
    for (const engine::Object* child : o.Children()) {
        Walk(*child, path, canvas, state);
    }
}

// The running marketing campaign: its number, its time left and how full its bar is drawn (null
// while the bar is not on screen); null when none runs.
nlohmann::json DumpCampaign(const parkhaven::GameManager& gm) {
    const std::int32_t no = gm.RunningCampaign();
    if (no < 0) {
        return nullptr;
    }
    nlohmann::json bar = nullptr;
    const engine::Object* shown = static_cast<std::size_t>(no) < gm.marketingbars.size()
                                      ? gm.marketingbars[static_cast<std::size_t>(no)].Get()
                                      : nullptr;
    const engine::Object* child = shown ? shown->Child(0) : nullptr;
    const auto* progress = child ? child->GetComponent<parkhaven::ProgressBar>() : nullptr;
    if (progress && shown->ActiveInHierarchy() && progress->fillBar.Get()) {
        bar = std::round(progress->fillBar->fillAmount * 1000.0) / 1000.0;
    }
    return {
        {"running", no}, {"secondsLeft", std::round(gm.CampaignSecondsLeft() * 100.0) / 100.0}, {"bar", bar}};
}

// The controller's statics and panel flags.
void DumpController(nlohmann::json& state) {
    using parkhaven::GameManager;
    nlohmann::json& c = state["controller"];
    c["isPanelOpen"] = GameManager::isPanelOpen;
    c["rewardedVideoID"] = GameManager::rewardedVideoID;
    c["isMarketingActive"] = GameManager::isMarketingActive;
    c["t1"] = GameManager::t1;
    c["t2"] = GameManager::t2;
    c["t3"] = GameManager::t3;
    if (const GameManager* gm = GameManager::_instance) {
        c["currentItemSelected"] = gm->currentItemSelected;
        c["isAnimalsPanelOpen"] = gm->isAnimalsPanelOpen;
        c["isParkingPanelOpen"] = gm->isParkingPanelOpen;
        c["isTicketingPanelOpen"] = gm->isTicketingPanelOpen;
        c["isOfficePanelOpen"] = gm->isOfficePanelOpen;
        c["moveCameraToArea"] = gm->moveCameraToArea;
        c["islandBreakDue"] = gm->islandBreakDue;
        c["campaign"] = DumpCampaign(*gm);
    }
}

// The statistics of this start and of all time, the last hour's minutes, and the offer of
// earnings while away.
nlohmann::json DumpTally(const parkhaven::ParkStatistics::Tally& t) {
    using namespace parkhaven;
    nlohmann::json j;
    for (std::size_t i = 0; i < incomeSourceCount; ++i) {
        j["earned"][SourceName(static_cast<IncomeSource>(i))] = t.earned[i];
    }
    for (std::size_t i = 0; i < spendKindCount; ++i) {
        j["spent"][KindName(static_cast<SpendKind>(i))] = t.spent[i];
    }
    j["carsParked"] = t.carsParked;
    j["carsTurnedAway"] = t.carsTurnedAway;
    j["ticketsSold"] = t.ticketsSold;
    j["visitorsServed"] = t.visitorsServed;
    j["visitorsTurnedAway"] = t.visitorsTurnedAway;
    j["campaignVisitors"] = t.campaignVisitors;
    j["visits"] = t.visits;
    j["bestMinute"] = t.bestMinute;
    return j;
}

void DumpStatistics(nlohmann::json& state) {
    using parkhaven::GameManager;
    const GameManager* gm = GameManager::_instance;
    // Null for the whole entry tells "no controller" apart from a controller whose counts are all
    // zero.
    if (!gm) {
        state["statistics"] = nullptr;
        return;
    }
    const parkhaven::ParkStatistics& s = gm->statistics;
    nlohmann::json& j = state["statistics"];
    j["session"] = DumpTally(s.Session());
    j["allTime"] = DumpTally(s.AllTime());
    j["playSeconds"] = s.PlaySeconds();
    j["trafficRate"] = s.TrafficRate();
    j["lastPlayRate"] = s.LastPlayRate();
    // Made an array first, so a start with no finished minutes in its history gives [] and not
    // null.
    nlohmann::json minutes = nlohmann::json::array();
    for (const auto& m : s.History()) {
        minutes.push_back(m);
    }
    j["minutes"] = minutes;
    j["currentMinute"] = s.CurrentMinute();
    // The time away and its offer are kept by the controller itself, not by the statistics object
    // the lines above read.
    j["away"] = {{"seconds", gm->awaySeconds}, {"offer", gm->awayEarnings}};
}

// The tutorial on screen: its number, the line shown and that line's text, and the tutorials
// waiting for it to end; null when none is. Beside it, the arrow shown over the park (null: none).
void DumpTutorial(nlohmann::json& state) {
    using parkhaven::GameManager;
    const GameManager* gm = GameManager::_instance;
    const parkhaven::Tutorials* t = gm ? gm->tutorials.Get() : nullptr;
    const std::int32_t arrow = t ? t->ArrowShown() : -1;
    state["tutorialArrow"] = arrow >= 0 ? nlohmann::json(arrow) : nlohmann::json(nullptr);
    if (!t || !t->IsShowing()) {
        state["tutorial"] = nullptr;
        return;
    }
    nlohmann::json waiting = nlohmann::json::array();
    for (const parkhaven::WaitingTutorial& w : t->waiting) {
        waiting.push_back(w.index);
    }
    state["tutorial"] = {
        {"index", t->Index}, {"line", t->currentIndex}, {"text", t->CurrentLine()}, {"waiting", waiting}};
}

// Every stage set by its object's path: the indexes of its stage models that are active.
void DumpStages(const engine::Object& o, const std::string& parentPath, nlohmann::json& stages) {
    // As in Walk, a destroyed object takes its branch with it. The paths are built the same way
    // too, so a stage set has the same path here as its buttons and labels have there.
    if (o.IsDestroyed()) {
        return;
    }
    const std::string path = parentPath.empty() ? UniqueName(o) : parentPath + "/" + UniqueName(o);
    nlohmann::json shown = nlohmann::json::array();
    // Here a stage's index is its place in `objects`. Empty places are skipped but still counted:
    // with stages 0 and 2 active and place 1 empty, the list is [0, 2].
    if (const auto* set = o.GetComponent<parkhaven::UpgradeSystem>()) {
        for (std::size_t i = 0; i < set->objects.size(); ++i) {
            // Asks for the stage's own flag, not whether it can be seen, so the stage reached is
            // still reported while an object above it is hidden.
            if (const engine::Object* stage = set->objects[i].Get(); stage && stage->ActiveSelf()) {
                shown.push_back(i);
            }
        }
        stages[path] = {{"no", set->no}, {"active", shown}};
    } else if (const auto* elite = o.GetComponent<parkhaven::EliteUpdateSystem>()) {
        // An elite set has no list of its own here: its direct children are the stages, and their
        // order in the tree gives the index. An object with both components is reported as an
        // UpgradeSystem.
        for (std::size_t i = 0; i < o.ChildCount(); ++i) {
            if (o.Child(i)->ActiveSelf()) {
                shown.push_back(i);
            }
        }
        stages[path] = {{"key", elite->id}, {"active", shown}};
    }
    for (const engine::Object* child : o.Children()) {
        DumpStages(*child, path, stages);
    }
}

// Each enclosure's animals: how many its count allows and how many show (none before the island
// is bought), the shown ones by
// animation state, and how many of them are walking now.
void DumpAnimals(nlohmann::json& state) {
    // Set before the early return, so without a controller the dump holds an empty array.
    state["animals"] = nlohmann::json::array();
    const parkhaven::GameManager* gm = parkhaven::GameManager::_instance;
    if (!gm) {
        return;
    }
    for (std::size_t k = 0; k < gm->animals.size(); ++k) {
        const engine::Object* group = gm->animals[k].Get();
        // An empty slot gives no entry, but the numbering still follows the slot: with slot 1
        // empty, slots 0 and 2 are written as enclosures 1 and 3.
        if (!group) {
            continue;
        }
        const auto* count = group->GetComponent<parkhaven::AnimalsCountHandler>();
        // The four states start at 0, so they are in the dump even when no animal is in them and
        // two dumps can be compared key by key.
        nlohmann::json byState = {{"0", 0}, {"1", 0}, {"2", 0}, {"3", 0}};
        int shown = 0;
        int walking = 0;
        for (const engine::Object* animal : group->Children()) {
            // Takes the objects above into account, so a hidden enclosure counts no animals even
            // when their own flags are on.
            if (!animal->ActiveInHierarchy()) {
                continue;
            }
            ++shown;
            // An animal without an animator is in `shown` but in no state, so the states can add
            // up to less than `shown`.
            if (const auto* animator = animal->GetComponent<engine::Animator>()) {
                const std::string s = std::to_string(animator->GetInteger("state"));
                // A state outside the four gets a key of its own: value() gives 0 when the key is
                // missing, so the first animal in state "5" makes it 1.
                byState[s] = byState.value(s, 0) + 1;
            }
            // The distance is asked only of an agent that is on the mesh. The small margin keeps
            // one that has all but arrived from counting: 0.04 left is standing, 0.3 is walking.
            if (const auto* agent = animal->GetComponent<engine::NavAgent>();
                agent && agent->IsOnNavMesh() && agent->RemainingDistance() > 0.05f) {
                ++walking;
            }
        }
        // "allowed" is null when the group has no count handler, which is not the same as a
        // handler that allows 0.
        state["animals"].push_back(
            {{"enclosure", k + 1},
             {"allowed", count ? nlohmann::json(count->AllowedAnimals()) : nlohmann::json()},
             {"shown", shown},
             {"byState", byState},
             {"walking", walking}});
    }
}

// The mood icon groups of the park (the templates' left out): how many there are, how many show,
// how many icons those show and how many of them hold theirs.
void CountMoods(const engine::Object& o, int& groups, int& shown, int& icons, int& holding) {
    // Adds to the caller's counters and never resets them, so one set of counters can run over
    // several roots; the caller has to start them at 0.
    if (o.IsDestroyed()) {
        return;
    }
    if (const auto* moods = o.GetComponent<parkhaven::EmojieHandler>()) {
        ++groups;
        // A hidden group counts in `groups` only; its icons and its holding state are left out of
        // the totals.
        if (o.ActiveInHierarchy()) {
            ++shown;
            holding += moods->Holding() ? 1 : 0;
            // The icon's own flag is enough here, because the group above it is already known to
            // show.
            for (const engine::Object* icon : o.Children()) {
                icons += icon->ActiveSelf() ? 1 : 0;
            }
        }
    }
    for (const engine::Object* child : o.Children()) {
        CountMoods(*child, groups, shown, icons, holding);
    }
}

// Gives text, so these values stand in the JSON as strings with a set number of decimals: 2.5 with
// 3 decimals is "2.500". Trailing zeros stay, which a JSON number would drop. The output is
// bounded by the buffer, so an extremely long number would be cut short.
std::string Fixed(double value, int decimals) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    return buffer;
}

} // namespace

// The ad networks and the mediation: flags, counters, what is on screen, each network's plan.
void DumpAds(engine::Engine& engine, nlohmann::json& state) {
    const engine::AdNetworks& ads = engine.GetAds();
    nlohmann::json& a = state["ads"];
    a = nlohmann::json::object();
    // These keys exist only while the game's ad object does; the networks' own plans and counts
    // further down do not depend on it.
    if (const parkhaven::AdsSDK* sdk = parkhaven::AdsSDK::instance) {
        a["isLoaded"] = sdk->isLoaded;
        a["didClose"] = sdk->didClose;
        a["adsCount"] = sdk->adsCount;
        a["VidoraAdsCalls"] = sdk->VidoraAdsCalls;
        a["isRewardVideoAvailable"] = sdk->isRewardVideoAvailable();
        a["lastRewarded"] = sdk->LastRewardedSource();
        // The panel is tested first, so an unset panel reads as false and is not followed.
        a["noVideoPanel"] = sdk->noVideoPanel.Get() && sdk->noVideoPanel->ActiveSelf();
    }
    // How the ad will end is not asked of the ad but of the plan for its network.
    if (const engine::Ad* shown = ads.Shown()) {
        a["shown"] = {{"network", engine::ToString(shown->Network())},
                      {"format", engine::ToString(shown->Format())},
                      {"unit", shown->Unit()},
                      {"ending", engine::ToString(ads.Plan(shown->Network()).ending)},
                      {"secondsLeft", Fixed(ads.ShownSecondsLeft(), 2)}};
    } else {
        a["shown"] = nullptr;
    }
    if (const engine::Ad* banner = ads.Banner()) {
        a["banner"] = {{"network", engine::ToString(banner->Network())}, {"unit", banner->Unit()}};
    } else {
        a["banner"] = nullptr;
    }
    for (engine::AdNetworkId id : engine::adNetworkIds) {
        const engine::AdPlan& plan = ads.Plan(id);
        const engine::AdNetworks::Counts& c = ads.CountsOf(id);
        // "fills" comes from the network's plan, while "filled" is the counter of what has
        // happened so far; the same goes for "ending" against the counts of finished, skipped and
        // failed.
        a["networks"][std::string(engine::ToString(id))] = {{"fills", plan.fills},
                                                            {"loadSeconds", plan.loadSeconds},
                                                            {"ending", engine::ToString(plan.ending)},
                                                            {"requests", c.requests},
                                                            {"filled", c.fills},
                                                            {"noFill", c.noFills},
                                                            {"shows", c.shows},
                                                            {"finished", c.finished},
                                                            {"skipped", c.skipped},
                                                            {"failed", c.failed},
                                                            {"closed", c.closed},
                                                            {"clicks", c.clicks}};
    }
}

// The offers, the level-up reward, the settings and the cross-promotion slots.
void DumpOffers(engine::Engine& engine, nlohmann::json& state) {
    using parkhaven::GameManager;
    nlohmann::json& o = state["offers"];
    o = nlohmann::json::object();
    o["ShipHandler.noOfVisitors"] = parkhaven::ShipHandler::noOfVisitors;
    const GameManager* gm = GameManager::_instance;
    if (gm) {
        o["investorRewardedCoins"] = gm->InvestorRewardedCoins();
        o["heliPhase"] = GameManager::HeliPhaseName(gm->heliPhase);
        o["bonusesPaid"] = gm->bonusesPaid;
        o["probe"] = {{"requests", gm->probeRequests}, {"shared", gm->probeShared}};
        if (const engine::Object* heli = gm->heli.Get()) {
            o["heli"] = {{"active", heli->ActiveInHierarchy()}, {"position", Vector(heli->WorldPosition())}};
        }
        if (const engine::Object* ship = gm->ship.Get()) {
            if (const auto* handler = ship->GetComponent<parkhaven::ShipHandler>()) {
                o["ship"] = {{"sailing", ship->ActiveInHierarchy()}, {"visitorsOff", handler->x}};
            }
        }
        state["crossPromo"]["icons"] = {gm->Icon1, gm->Icon2, gm->Icon3};
    }
    const parkhaven::Preferences profile(engine.Store());
    state["settings"] = {{"sound", Rounded(profile.Sound())},
                         {"music", Rounded(profile.Music())},
                         {"showAds", profile.ShowAds()}};
    state["levelReward"] = {{"pending", parkhaven::SavedProgress(engine.Store()).PendingLevelReward()}};
    nlohmann::json events = nlohmann::json::array();
    for (const auto& [name, parameters] : engine.GetAnalytics().RecentEvents()) {
        events.push_back({{"event", name}, {"parameters", parameters}});
    }
    const engine::Analytics& analytics = engine.GetAnalytics();
    const std::optional<std::uintmax_t> fileBytes = analytics.FileBytes();
    state["analytics"] = {{"count", analytics.EventCount()},
                          {"recent", events},
                          {"file", analytics.FilePath().empty()
                                       ? nlohmann::json(nullptr)
                                       : nlohmann::json(analytics.FilePath().string())},
                          {"fileBytes", fileBytes ? nlohmann::json(*fileBytes) : nlohmann::json(nullptr)},
                          {"fileLimit", analytics.FileLimit()},
                          {"rotations", analytics.Rotations()},
                          {"dropped", analytics.Dropped()}};
    nlohmann::json slots = nlohmann::json::array();
    if (engine::Scene* scene = engine.ActiveScene()) {
        for (const parkhaven::CrossPromoGoogleSheet* slot :
             scene->FindObjectsOfType<parkhaven::CrossPromoGoogleSheet>()) {
            slots.push_back({{"ID", slot->ID},
                             {"state", parkhaven::CrossPromoGoogleSheet::StateName(slot->CurrentState())},
                             {"pick", slot->Pick()},
                             {"link", slot->link},
                             {"why", slot->Why()}});
        }
    }
    state["crossPromo"]["slots"] = std::move(slots);
}

// The screen, its safe area, the text size and reduced motion, and where each widget that keeps
// to the safe area landed (pixels from the bottom left) with the factor it was scaled by.
static void DumpScreen(engine::Engine& engine, nlohmann::json& state) {
    const engine::Input& input = engine.GetInput();
    const glm::vec2 screen = input.ScreenSize();
    const glm::vec4 safe = input.SafeArea();
    // The four numbers are left, bottom, width and height, as text with one decimal. The safe
    // area's vector is read in that order too, so its z is the width and its w the height.
    auto rect = [](float x, float y, float w, float h) {
        return nlohmann::json::array({Fixed(x, 1), Fixed(y, 1), Fixed(w, 1), Fixed(h, 1)});
    };
    nlohmann::json& s = state["screen"];
    // Assigned as a whole before the early return, so size, safe area and the defaults are there
    // even without a scene; the later steps replace the null text scale and fill the empty
    // "fitted".
    s = {{"size", rect(0.0f, 0.0f, screen.x, screen.y)},
         {"safeArea", rect(safe.x, safe.y, safe.z, safe.w)},
         {"reducedMotion", engine.GetTweens().ReducedMotion()},
         {"textScale", nullptr},
         {"fitted", nlohmann::json::object()}};
    const engine::Scene* scene = engine.ActiveScene();
    if (!scene) {
        return;
    }
    // The player's text size, as the park's canvas applies it (the ads' canvas keeps its own).
    if (const engine::Object* park = scene->FindPath("Canvas")) {
        if (const auto* canvas = park->GetComponent<engine::Canvas>()) {
            s["textScale"] = Fixed(canvas->textScale, 2);
        }
    }
    for (const engine::Canvas* canvas : engine::CanvasLayout::Canvases(*scene)) {
        // Looks at the direct children of each canvas only; a widget deeper down is not searched
        // for.
        for (const engine::Object* child : canvas->GetObject()->Children()) {
            const auto* fit = child->GetComponent<engine::SafeArea>();
            if (!fit || !child->ActiveInHierarchy()) {
                continue;
            }
            // A child for which no placement comes back is left out of "fitted".
            if (const auto placed = engine::CanvasLayout::Place(*child, screen)) {
                const engine::Rect r = placed->ScreenBounds();
                s["fitted"][child->Path()] = {{"rect", rect(r.x, r.y, r.width, r.height)},
                                              {"scale", Fixed(fit->FitScale(), 3)}};
            }
        }
    }
    // The stand-in ad banner, while one shows: it keeps to the safe area's foot.
    s["banner"] = nullptr;
    // A banner that is missing, hidden or not placed leaves the null set above.
    if (const engine::Object* banner = scene->FindPath("AdCanvas/Banner");
        banner && banner->ActiveInHierarchy()) {
        if (const auto placed = engine::CanvasLayout::Place(*banner, screen)) {
            const engine::Rect r = placed->ScreenBounds();
            s["banner"] = rect(r.x, r.y, r.width, r.height);
        }
    }
}

std::string StateJson(engine::Engine& engine) {
    nlohmann::json state = nlohmann::json::object();
    state["time"] = Fixed(engine.Time().Time(), 3);
    state["frames"] = engine.Time().FrameCount();
    state["scene"] = engine.ActiveScene() ? engine.ActiveScene()->Name() : "";
    // The game's figures as of this frame, whenever the store last committed.
    if (parkhaven::GameManager* gm = parkhaven::GameManager::_instance; gm && &gm->GetEngine() == &engine) {
        gm->WriteStatistics();
    }
    state["keys"] = nlohmann::json::object();
    engine.Store().ForEach([&](const std::string& key, const engine::StoredValue& value) {
        nlohmann::json entry;
        switch (engine::TypeOf(value)) {
        case engine::ValueType::Int:
            entry = {{"type", "int"}, {"value", std::get<std::int32_t>(value)}};
            break;
        case engine::ValueType::Float:
            entry = {{"type", "float"}, {"value", std::get<float>(value)}};
            break;
        case engine::ValueType::String:
            entry = {{"type", "string"}, {"value", std::get<std::string>(value)}};
            break;
        }
        state["keys"][key] = entry;
    });
    state["labels"] = nlohmann::json::object();
    state["buttons"] = nlohmann::json::object();
    state["sliders"] = nlohmann::json::object();
    state["active"] = nlohmann::json::array();
    if (engine::Scene* scene = engine.ActiveScene()) {
        for (const engine::Object* root : scene->Roots()) {
            Walk(*root, "", false, state);
        }
        AddControllerFields(*scene, state);
        AddCamera(*scene, state);
    }
    DumpController(state);
    DumpTutorial(state);
    DumpStatistics(state);
    state["stages"] = nlohmann::json::object();
    if (engine::Scene* scene = engine.ActiveScene()) {
        for (const engine::Object* root : scene->Roots()) {
            DumpStages(*root, "", state["stages"]);
        }
    }
    DumpAnimals(state);
    int moodGroups = 0, moodsShown = 0, moodIcons = 0, moodHolding = 0;
    if (engine::Scene* scene = engine.ActiveScene()) {
        for (const engine::Object* root : scene->Roots()) {
            if (root->Name() != "Templates") {
                CountMoods(*root, moodGroups, moodsShown, moodIcons, moodHolding);
            }
        }
    }
    state["moods"] = {
        {"groups", moodGroups}, {"shown", moodsShown}, {"iconsShown", moodIcons}, {"holding", moodHolding}};
    // The running timers, the soonest first, each with the path of the object it serves.
    state["timers"] = nlohmann::json::array();
    engine.GetTimers().ForEach([&](const engine::TimerInfo& t) {
        state["timers"].push_back({{"name", t.name},
                                   {"owner", t.object ? UniquePath(*t.object) : std::string()},
                                   {"due", Fixed(engine::ToSeconds(t.due), 3)},
                                   {"period", Fixed(engine::ToSeconds(t.period), 3)}});
    });
    // The walkers' machinery: the walkable mesh and how many followers, agents and animators run
    // (and whether the animators swing the legs: not in a run that draws nothing).
    const engine::Navigation& navigation = engine.GetNavigation();
    state["walkers"] = {{"walkableMesh",
                         {{"built", navigation.Mesh().IsBuilt()},
                          {"polygons", navigation.Mesh().PolygonCount()},
                          {"tiles", navigation.Mesh().TileCount()},
                          {"tileRebuilds", navigation.TileRebuilds()}}},
                        {"pathFollowers", engine.GetPathFollowers().Count()},
                        {"agents", navigation.AgentCount()},
                        {"animators", engine.GetAnimators().Count()},
                        {"animatorsPose", engine.GetAnimators().Posing()}};
    const engine::Device& device = engine.GetDevice();
    state["device"] = {{"opened", device.OpenedAddresses()},
                       {"refused", device.RefusedAddresses()},
                       {"sleepTimeout", device.SleepTimeout()},
                       {"packageId", device.PackageId()}};
    state["net"] = {{"offline", engine.GetHttp().Offline()}};
    DumpAds(engine, state);
    DumpOffers(engine, state);
    DumpScreen(engine, state);
    state["services"] = nlohmann::json::object();
    for (const auto& [key, value] : engine.Services().Values()) {
        state["services"][key] = value;
    }
    if (engine::Scene* scene = engine.ActiveScene()) {
        AddTraffic(*scene, state);
    }
    // Texts from outside (a save's keys and values, a feed's error, a label's text) may hold bytes
    // that are not UTF-8: they are written replaced, never thrown on.
    return state.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

namespace {
// Writes all of `text` to `fd`; false with errno set when a write fails.
bool WriteAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            errno = n == 0 ? EIO : errno;
            return false;
        }
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}
} // namespace

bool WriteState(engine::Engine& engine, const std::filesystem::path& file, std::string& error) {
    namespace fs = std::filesystem;
    const std::string text = StateJson(engine);
    const auto failed = [&](int why) {
        error = "cannot write the state to " + file.string() +
                (why == ENXIO ? std::string(": it is a named pipe that no program reads")
                 : why        ? ": " + std::string(std::strerror(why))
                              : std::string());
        return false;
    };
    // Into the file that is there, or a new one. Opened without waiting: a named pipe that no
    // program reads would hold the run for ever.
    const auto writeInPlace = [&] {
        const int fd =
            ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
        if (fd < 0) {
            return failed(errno);
        }
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        bool written = WriteAll(fd, text);
        int why = errno;
        if (::close(fd) != 0 && written) {
            written = false;
            why = errno;
        }
        return written || failed(why);
    };
    std::error_code ec;
    const fs::file_status status = fs::status(file, ec);
    if (fs::exists(status) && !fs::is_regular_file(status)) {
        // A device or a pipe (/dev/stdout) is written as it is: there is no file to put in its place.
        return writeInPlace();
    }
    if (!fs::exists(status) && fs::is_symlink(fs::symlink_status(file, ec))) {
        return writeInPlace(); // the link stays, and names the file it is made
    }
    // The state is written whole under a name of its own beside the file (through a symbolic link,
    // beside the file it names) and then renamed over it: a run stopped mid-write (a second stop
    // signal, a full disk) leaves the file as it was, never a part of the new state.
    fs::path target = fs::exists(status) ? fs::canonical(file, ec) : file;
    if (ec) {
        target = file;
    }
    struct stat old {};
    const bool replaces = ::stat(target.c_str(), &old) == 0;
    if (replaces && old.st_uid != ::geteuid()) {
        // Another user's file that the player may write: a file of the player's own in its place
        // would change its owner (and a folder with the sticky bit refuses the rename).
        return writeInPlace();
    }
    // A second stop signal waits until the file is in place, and nothing is left beside it.
    const StopSignal::Hold hold;
    fs::path partial;
    int fd = -1;
    for (int n = 0; fd < 0 && n < 100; ++n) {
        partial = target;
        partial += ".tmp-" + std::to_string(::getpid()) + (n > 0 ? "-" + std::to_string(n) : std::string());
        fd = ::open(partial.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS) && replaces) {
            return writeInPlace(); // a file the player may write in a folder where nothing can be made
        }
        if (fd < 0 && errno != EEXIST) {
            return failed(errno);
        }
    }
    if (fd < 0) {
        return failed(EEXIST);
    }
    if (replaces) {
        ::fchmod(fd, old.st_mode & 07777); // who may read it stays as the player set it
    }
    const bool written = WriteAll(fd, text);
    int why = errno;
    if (::close(fd) != 0 && written) {
        why = errno;
    } else if (written) {
        if (::rename(partial.c_str(), target.c_str()) == 0) {
            return true;
        }
        why = errno;
    }
    ::unlink(partial.c_str());
    return failed(why);
}

} // namespace parkhaven::app
