// The park's traffic in the scene: "Waypoint Manager" with every path that visitors, cars and the
// ship walk (made from the tables in TrafficData.h and the islands' layout), "Parking Points" with
// the lot's five layouts, the visitor and car templates, the ship, the helicopter, the water's
// splash and the follow camera.
#include "camera/OnClickCharacter.h"
#include "camera/WaterEffects.h"
#include "content/Animals.h"
#include "content/GamePlayCamera.h"
#include "content/GamePlayParts.h"
#include "content/ParkData.h"
#include "content/TrafficData.h"
#include "engine/animation/Animator.h"
#include "engine/nav/NavAgent.h"
#include "engine/paths/PathFollower.h"
#include "engine/render/FollowCamera.h"
#include "game/GameManager.h"
#include "simulation/CarMoveToParkingPoint.h"
#include "simulation/CarMovementHandler.h"
#include "simulation/CarSpawner.h"
#include "simulation/CharacterMoveParking.h"
#include "simulation/CharacterMovementHandler.h"
#include "simulation/CharacterSpawner.h"
#include "simulation/HelicopterPropellersHandler.h"
#include "simulation/HumanCharacterHandler.h"
#include "simulation/MoveTowards.h"
#include "simulation/ParkingLot.h"
#include "simulation/PathRole.h"
#include "simulation/ShipHandler.h"
#include "ui/AutoDisable.h"
#include "ui/ProgressBar.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <optional>

namespace parkhaven::content {

namespace {

using engine::ShapeKind;
namespace t = traffic;

glm::vec3 At(glm::vec2 p, float y = t::ground) {
    return {p.x, y, p.y};
}

engine::Object* MakePath(Builder& b, engine::Object* wm, const std::string& name,
                         const std::vector<glm::vec3>& points) {
    engine::Object* path = b.Node(name, wm);
    for (std::size_t i = 0; i < points.size(); ++i) {
        b.Node("Waypoint " + std::to_string(i), path, points[i]);
    }
    PathRole::Give(*path); // its name read once: the walkers read its role
    return path;
}

engine::Object* MakePath(Builder& b, engine::Object* wm, const std::string& name,
                         const std::vector<glm::vec2>& points, float y = t::ground) {
    std::vector<glm::vec3> at;
    for (glm::vec2 p : points) {
        at.push_back(At(p, y));
    }
    return MakePath(b, wm, name, at);
}

// The island before island k on the way from the entrance (its boardwalk's other end), or -1.
int Predecessor(const std::vector<IslandRow>& islands, std::size_t k) {
    const IslandRow& island = islands[k];
    const bool alongX = island.bridge.z > 0.5f;
    const glm::vec2 bridge{island.bridge.x, island.bridge.y};
    const glm::vec2 before = alongX ? glm::vec2(2.0f * bridge.x - island.centre.x, island.centre.y)
                                    : glm::vec2(island.centre.x, 2.0f * bridge.y - island.centre.y);
    for (std::size_t i = 0; i < islands.size(); ++i) {
        if (glm::length(islands[i].centre - before) < 1.0f) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// The ring round an enclosure: eight points, counter-clockwise from the south side's middle.
glm::vec2 Ring(glm::vec2 centre, int i) {
    static constexpr glm::vec2 dirs[] = {{0, -1}, {1, -1}, {1, 0},  {1, 1},
                                         {0, 1},  {-1, 1}, {-1, 0}, {-1, -1}};
    return centre + dirs[((i % 8) + 8) % 8] * t::ringHalf;
}

// The ring index of the middle of the side that faces `dir` (a unit step along x or z).
int Side(glm::vec2 dir) {
    if (dir.y < -0.5f) {
        return 0;
    }
    if (dir.x > 0.5f) {
        return 2;
    }
    return dir.y > 0.5f ? 4 : 6;
}

// Along the ring from index `from` to `to` the shorter way (west round on a tie), `to` included.
void AlongRing(std::vector<glm::vec2>& out, glm::vec2 centre, int from, int to) {
    const int forward = ((to - from) % 8 + 8) % 8;
    if (forward == 0) {
        return;
    }
    const int step = forward < 4 ? 1 : -1;
    const int count = step == 1 ? forward : 8 - forward;
    for (int s = 1; s <= count; ++s) {
        out.push_back(Ring(centre, from + step * s));
    }
}

// The walk from the first island's boardwalk to the first viewing place of enclosure e.
std::vector<glm::vec2> RouteToStands(const std::vector<IslandRow>& islands, std::size_t e) {
    std::vector<std::size_t> chain;
    for (int k = static_cast<int>(e); k >= 0; k = Predecessor(islands, static_cast<std::size_t>(k))) {
        chain.insert(chain.begin(), static_cast<std::size_t>(k));
    }
    std::vector<glm::vec2> route{t::parkHub, {t::parkHub.x, t::parkHub.y + 8.0f}};
    glm::vec2 cameFrom{0.0f, -1.0f}; // the first island is entered from the south
    for (std::size_t n = 0; n < chain.size(); ++n) {
        const glm::vec2 c = islands[chain[n]].centre;
        const glm::vec2 half = islands[chain[n]].size * 0.5f - glm::vec2(1.0f);
        const int in = Side(cameFrom);
        route.push_back(c + cameFrom * glm::vec2(half.x, half.y));
        route.push_back(Ring(c, in));
        if (n + 1 < chain.size()) {
            const glm::vec2 next = islands[chain[n + 1]].centre;
            const glm::vec2 dir = glm::abs(next.x - c.x) > 1.0f ? glm::vec2(next.x > c.x ? 1 : -1, 0)
                                                                : glm::vec2(0, next.y > c.y ? 1 : -1);
            const int out = Side(dir);
            AlongRing(route, c, in, out);
            route.push_back(c + dir * glm::vec2(half.x, half.y));
            cameFrom = -dir;
        } else {
            // Round to the south-east corner, then to the stands' east end: the stands are walked
            // westward, so that the animals lie to a watching visitor's left.
            AlongRing(route, c, in, 1);
            route.push_back({c.x + 9.0f, c.y + t::standsOffset});
        }
    }
    return route;
}

std::vector<glm::vec2> Join(std::vector<glm::vec2> a, const std::vector<glm::vec2>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

struct PathNames {
    std::vector<std::string> before, tickets, noTicket, after, cage, stands, cageExit;
};

PathNames BuildWaypoints(Builder& b, const ParkTable& park) {
    engine::Object* wm = b.Node("Waypoint Manager");
    PathNames names;
    // Children 0 and 1: the walk-ins' arrival path and the one from the parking lot.
    MakePath(b, wm, "Entry", t::walkInEntry);
    MakePath(b, wm, "Parking Entry", t::parkingEntry);
    MakePath(b, wm, "Character Ship Entry Path", t::shipEntry);
    for (std::size_t k = 0; k < t::counterX.size(); ++k) {
        const float x = t::counterX[k];
        const std::string n = std::to_string(k + 1);
        names.before.push_back("Before Entry Level " + n);
        MakePath(b, wm, names.before.back(), {t::entryHub, {x, t::lineStart - 1.5f}});
        names.tickets.push_back("Entry Level " + n + " Wait Points");
        std::vector<glm::vec2> line;
        for (int i = 0; i < park.ticketPlaces; ++i) {
            line.push_back({x, t::lineStart + static_cast<float>(i)});
        }
        MakePath(b, wm, names.tickets.back(), line);
        const float counter = t::lineStart + static_cast<float>(park.ticketPlaces - 1);
        names.after.push_back("After Entry Level " + n);
        MakePath(b, wm, names.after.back(),
                 Join({{x, counter}, {x - 1.5f, counter + 0.6f}, {7.0f, counter + 0.6f}}, t::counterToPark));
        names.noTicket.push_back("No Ticket " + n);
        MakePath(b, wm, names.noTicket.back(),
                 {{x, t::lineStart},
                  {x - 1.5f, t::lineStart - 1.5f},
                  {9.0f, t::lineStart - 1.5f},
                  {8.5f, -36.0f},
                  {8.0f, -31.0f},
                  t::exitHub});
    }
    for (std::size_t e = 0; e < park.islands.size(); ++e) {
        const std::string n = std::to_string(e + 1);
        const std::vector<glm::vec2> route = RouteToStands(park.islands, e);
        names.cage.push_back("Cage " + n + " Path");
        MakePath(b, wm, names.cage.back(), route);
        const glm::vec2 c = park.islands[e].centre;
        std::vector<glm::vec2> stands;
        for (int i = 0; i < park.viewingPlaces; ++i) {
            stands.push_back({c.x + 9.0f - 2.0f * static_cast<float>(i), c.y + t::standsOffset});
        }
        names.stands.push_back("Cage " + n + " Stop Points");
        MakePath(b, wm, names.stands.back(), stands);
        // Walked backwards (the visitor turned round at the stands): from the stands to the exit hub.
        names.cageExit.push_back("Cage " + n + " Exit");
        std::vector<glm::vec2> out{t::exitHub};
        out.insert(out.end(), t::counterToPark.begin(), t::counterToPark.end());
        out.insert(out.end(), route.begin() + 1, route.end());
        MakePath(b, wm, names.cageExit.back(), out);
    }
    MakePath(b, wm, "Exit", t::parkExit);
    for (std::size_t a = 0; a < t::entryRoads.size(); ++a) {
        MakePath(b, wm, "Entry Road " + std::to_string(a + 1), t::entryRoads[a], t::road);
        MakePath(b, wm, "Parking Enter Exit " + std::to_string(a + 1), t::noParkingExits[a], t::road);
    }
    MakePath(b, wm, "Parking Exit", t::parkingExit, t::road);
    MakePath(b, wm, "Ship Way", t::shipWay, -0.3f);
    return names;
}

// A car's way drawn as a turtle draws: straight on, or round a turn to its left or right, the
// points close enough together that the curve through them keeps to the turns' circles.
class Turtle {
public:
    Turtle(glm::vec2 from, glm::vec2 towards) : at(from), heading(towards) { points.push_back(from); }

    void Forward(float distance) {
        const int steps = std::max(1, static_cast<int>(std::ceil(distance)));
        const glm::vec2 from = at;
        for (int i = 1; i <= steps; ++i) {
            Add(from + heading * (distance * static_cast<float>(i) / static_cast<float>(steps)));
        }
    }
    // Straight on until `coordinate` along the heading's axis (x or z) is reached.
    void ForwardTo(float coordinate) {
        const bool alongX = std::abs(heading.x) > 0.5f;
        Forward(std::abs(coordinate - (alongX ? at.x : at.y)));
    }
    // Round a circle of `radius` by `degrees`, to the left (`left`) or the right.
    void Turn(bool left, float radius, float degrees) {
        const float side = left ? 1.0f : -1.0f;
        const glm::vec2 centre = at + side * glm::vec2(-heading.y, heading.x) * radius;
        const glm::vec2 arm = at - centre;
        const glm::vec2 start = heading;
        const int steps = std::max(2, static_cast<int>(std::ceil(degrees / 10.0f)));
        for (int i = 1; i <= steps; ++i) {
            const float a = side * glm::radians(degrees) * static_cast<float>(i) / static_cast<float>(steps);
            const float c = std::cos(a);
            const float s = std::sin(a);
            Add(centre + glm::vec2(arm.x * c - arm.y * s, arm.x * s + arm.y * c));
            heading = glm::vec2(start.x * c - start.y * s, start.x * s + start.y * c);
        }
    }
    // From heading along an axis to the same heading `offset` to its side (positive: to the
    // left), in two opposite turns of `radius`, with a straight between them where the offset is
    // more than the turns make.
    void Shift(float offset, float radius) {
        const bool left = offset > 0.0f;
        const float d = std::abs(offset);
        if (d <= 2.0f * radius) {
            const float degrees = glm::degrees(std::acos(1.0f - d / (2.0f * radius)));
            Turn(left, radius, degrees);
            Turn(!left, radius, degrees);
            return;
        }
        Turn(left, radius, 90.0f);
        Forward(d - 2.0f * radius);
        Turn(!left, radius, 90.0f);
    }

    std::vector<glm::vec3> Points() const {
        std::vector<glm::vec3> out;
        for (glm::vec2 p : points) {
            out.push_back(At(p, t::road));
        }
        return out;
    }
    glm::vec2 at;
    glm::vec2 heading;

private:
    void Add(glm::vec2 p) {
        at = p;
        if (glm::length(p - points.back()) > 1e-3f) {
            points.push_back(p);
        }
    }
    std::vector<glm::vec2> points;
};

constexpr glm::vec2 north{0.0f, 1.0f};
constexpr glm::vec2 south{0.0f, -1.0f};
constexpr glm::vec2 east{1.0f, 0.0f};
constexpr float forecourtRadius = 2.5f; // the forecourt's turns
constexpr float clearance = 0.1f;       // a turning car keeps this clear of the places beside it

// The aisle lane a car drives to turn into a place of `row` (and out of it again): far enough
// from the row that the car is straight before its nose enters, near enough to the row across
// that its tail swings clear of that one.
float Lane(int row) {
    return t::RowMouth(row) - t::RowFacing(row) * (t::turnRadius + t::carHalf.y + clearance);
}

ParkingLot::Way WayIn(const t::Place& place) {
    const float lane = Lane(place.row);
    Turtle way(t::waitIn, north);
    way.ForwardTo(t::gateZ);
    way.Shift(t::waitIn.x - lane, forecourtRadius); // heading north, its left is west
    way.ForwardTo(place.at.y - t::turnRadius);
    const bool facesEast = t::RowFacing(place.row) > 0.0f;
    way.Turn(!facesEast, t::turnRadius, 90.0f);
    way.ForwardTo(place.at.x);
    return {{way.Points(), false}};
}

ParkingLot::Way WayOut(const t::Place& place) {
    const float lane = Lane(place.row);
    const float facing = t::RowFacing(place.row);
    // Backing out, the tail swinging north, until the car faces south in the aisle.
    Turtle back(place.at, {-facing, 0.0f});
    back.ForwardTo(lane + facing * t::turnRadius);
    back.Turn(facing < 0.0f, t::turnRadius, 90.0f);
    Turtle out(back.at, south);
    out.ForwardTo(t::lotSouth - 1.0f);
    out.Shift(t::exitSouth.x - lane, forecourtRadius); // heading south, its left is east
    out.ForwardTo(t::waitOut.y);
    return {{back.Points(), true}, {out.Points(), false}};
}

// The turn of a car sent away from a full lot, back to its no-parking exit.
ParkingLot::Way TurnAway(glm::vec2 from, glm::vec2 heading, bool left) {
    Turtle way(from, heading);
    way.Turn(left, 2.0f, 180.0f);
    return {{way.Points(), false}};
}

void BuildParkingPoints(Builder& b) {
    engine::Object* points = b.Node("Parking Points");
    const std::vector<t::Place> places = t::Places();
    for (std::size_t s = 0; s < t::lotStages.size(); ++s) {
        engine::Object* set = b.Node("Layout " + std::to_string(s), points, t::lotCentre);
        for (int i = 0; i < t::LotPlaces(s); ++i) {
            const t::Place& place = places[static_cast<std::size_t>(i)];
            engine::Object* at = b.Node("Point " + std::to_string(i), set,
                                        {place.at.x - t::lotCentre.x, 0.0f, place.at.y - t::lotCentre.z});
            // Nose in: facing its row's way (the car's front is -z).
            at->transform.rotation =
                glm::angleAxis(-t::RowFacing(place.row) * glm::half_pi<float>(), glm::vec3(0.0f, 1.0f, 0.0f));
        }
    }
    auto* lot = points->AddComponent<ParkingLot>();
    lot->carHalf = t::carHalf;
    lot->speed = 10.0f;
    lot->backingSpeed = 4.0f;
    lot->acceleration = 10.0f;
    for (const t::Place& place : places) {
        lot->waysIn.push_back(WayIn(place));
        lot->waysOut.push_back(WayOut(place));
    }
    // From where the cars ask to the gate: straight on from the south; from the west, along the
    // crossing and round to the north.
    Turtle fromSouth(t::askSouth, north);
    fromSouth.ForwardTo(t::waitIn.y);
    Turtle fromWest(t::askWest, east);
    fromWest.ForwardTo(t::waitIn.x - forecourtRadius);
    fromWest.Turn(true, forecourtRadius, 90.0f);
    fromWest.ForwardTo(t::waitIn.y);
    lot->approaches = {{{fromSouth.Points(), false}}, {{fromWest.Points(), false}}};
    // From the way out, past the crossing, to "Parking Exit".
    Turtle toExit(t::waitOut, south);
    toExit.ForwardTo(t::exitSouth.y);
    lot->exitWay = {{toExit.Points(), false}};
    lot->turnsAway = {TurnAway(t::askSouth, north, true), TurnAway(t::askWest, east, false)};
}

// A leg: a thin box hanging from the hip.
engine::Object* Leg(Builder& b, engine::Object* parent, const char* name, float side, glm::vec4 color) {
    engine::Object* hip = b.Node(name, parent, {side, 0.8f, 0.0f});
    b.Solid("Shin", hip, ShapeKind::Box, {0.0f, -0.4f, 0.0f}, {0.22f, 0.8f, 0.22f}, color);
    return hip;
}

constexpr std::array<glm::vec4, 5> shirts{{{0.90f, 0.30f, 0.30f, 1.0f},
                                           {0.25f, 0.55f, 0.90f, 1.0f},
                                           {0.95f, 0.75f, 0.20f, 1.0f},
                                           {0.35f, 0.75f, 0.40f, 1.0f},
                                           {0.70f, 0.40f, 0.85f, 1.0f}}};
constexpr glm::vec4 skin{0.96f, 0.80f, 0.65f, 1.0f};
constexpr glm::vec4 trousers{0.20f, 0.22f, 0.30f, 1.0f};

// The pop-ups over a head: the watch bar (0), the angry mood (1) and the coin (2). The bar is a
// dark back with a fill that grows as the visitor watches (a visitor's ProgressBar fills it); the
// angry mood is a mood icon group, cycling its icons while it shows.
struct PopupParts {
    engine::Object* popups;
    engine::Image* fill;
    engine::Object* angry;
    engine::Object* coin;
};

engine::Object* Coin(Builder& b, engine::Object* popups) {
    engine::Object* coin =
        b.Solid("Coin", popups, ShapeKind::Cylinder, {0.0f, 0.6f, 0.0f}, {0.7f, 0.12f, 0.7f}, colors::gold);
    coin->transform.rotation = glm::angleAxis(glm::half_pi<float>(), glm::vec3(1.0f, 0.0f, 0.0f));
    coin->AddComponent<AutoDisable>()->time = 1.0f;
    coin->SetActive(false);
    return coin;
}

PopupParts Popups(Builder& b, engine::Object* parent, float height, bool watches) {
    engine::Object* popups = b.Node("Popups", parent, {0.0f, height, 0.0f});
    if (!watches) {
        // A car: only the coin.
        b.Node("Spare", popups)->SetActive(false);
        b.Node("Spare", popups)->SetActive(false);
        return {popups, nullptr, nullptr, Coin(b, popups)};
    }
    engine::Object* bar = b.Node("Bar", popups, {0.0f, 0.25f, 0.0f}); // clear of the hair
    bar->transform.scale = {1.8f, 0.4f, 1.0f};
    auto* back = bar->AddComponent<engine::Image>();
    back->sprite = "rounded";
    back->color = {0.08f, 0.10f, 0.14f, 0.85f};
    back->raycastTarget = false;
    engine::Object* fillObject = b.Node("Fill", bar);
    fillObject->transform.scale = {1.6f / 1.8f, 0.24f / 0.4f, 1.0f};
    auto* fill = fillObject->AddComponent<engine::Image>();
    fill->sprite = "rounded";
    fill->color = {0.35f, 0.90f, 0.40f, 1.0f};
    fill->type = engine::ImageType::Filled;
    fill->fillMethod = engine::FillMethod::Horizontal;
    fill->fillAmount = 0.0f;
    fill->raycastTarget = false;
    bar->SetActive(false);
    engine::Object* angry = BuildMoodIcons(b, popups, {0.0f, 0.45f, 0.0f});
    return {popups, fill, angry, Coin(b, popups)};
}

engine::Object* BuildVisitorTemplate(Builder& b, engine::Object* templates, const PathNames& names) {
    engine::Object* visitor = b.Node("Visitor", templates);
    auto* walk = visitor->AddComponent<CharacterMovementHandler>();
    walk->entryPathBeforeTicketsNames = names.before;
    walk->PathTicketsNames = names.tickets;
    walk->PathTicketsExitNames = names.noTicket;
    walk->entryPathAfterTicketsNames = names.after;
    walk->cagePathNames = names.cage;
    walk->cageStandsNames = names.stands;
    walk->cageExitPathNames = names.cageExit;
    auto* follower = visitor->AddComponent<engine::PathFollower>();
    follower->speed = CharacterMovementHandler::normalSpeed;
    visitor->AddComponent<OnClickCharacter>();
    auto* collider = visitor->AddComponent<engine::BoxCollider>();
    collider->size = {1.2f, 2.2f, 1.2f};
    collider->center = {0.0f, 1.1f, 0.0f};
    visitor->AddComponent<CharacterMoveParking>()->SetEnabled(false);
    auto* agent = visitor->AddComponent<engine::NavAgent>();
    agent->speed = 3.5f;
    agent->SetEnabled(false);
    auto* bar = visitor->AddComponent<ProgressBar>();
    bar->SetEnabled(false);
    auto* animator = visitor->AddComponent<engine::Animator>();
    animator->SetBool("isWalking", true);

    // Child 0: the legs; child 1: the second figure; child 2: the pop-ups; 3 and up: bodies.
    // Child 0, the rig: the legs that every body variant stands on.
    engine::Object* rig = b.Node("Rig", visitor);
    animator->AddLeg(Leg(b, rig, "Left Leg", -0.14f, trousers));
    animator->AddLeg(Leg(b, rig, "Right Leg", 0.14f, trousers));
    // The second figure, shown from the counter on, stands in for the rig: one pair of legs shows.
    engine::Object* figure = b.Node("Figure", visitor);
    figure->AddComponent<HumanCharacterHandler>()->target = rig;
    auto* figureAnimator = figure->AddComponent<engine::Animator>();
    figureAnimator->SetBool("isWalking", true);
    engine::Object* armature = b.Node("Armature", figure);
    engine::Object* hips = b.Node("Hips", armature);
    figureAnimator->AddLeg(Leg(b, hips, "Left Leg", -0.14f, trousers));
    figureAnimator->AddLeg(Leg(b, hips, "Right Leg", 0.14f, trousers));
    engine::Object* spine = b.Node("Spine", hips);
    engine::Object* chest = b.Node("Chest", spine);
    engine::Object* bodies = b.Node("Bodies", chest);
    figure->SetActive(false);
    const PopupParts popups = Popups(b, visitor, 2.3f, true);
    bar->EnemyHealth = popups.popups->Child(0);
    bar->fillBar = popups.fill;
    walk->angry = popups.angry;

    // Bodies: indexes 0..2 of the figure's body list are its head, hair and hands; 3..7 the shirts.
    b.Solid("Head", bodies, ShapeKind::Sphere, {0.0f, 1.85f, 0.0f}, glm::vec3(0.42f), skin);
    b.Solid("Hair", bodies, ShapeKind::Sphere, {0.0f, 2.0f, 0.05f}, {0.44f, 0.2f, 0.44f}, trousers);
    b.Node("Hands", bodies);
    for (std::size_t s = 0; s < shirts.size(); ++s) {
        engine::Object* own = b.Node("Body " + std::to_string(s + 1), visitor);
        b.Solid("Torso", own, ShapeKind::Capsule, {0.0f, 1.25f, 0.0f}, {0.6f, 0.9f, 0.42f}, shirts[s]);
        // Where the second figure's head is: the two coincide once that figure shows too.
        b.Solid("Head", own, ShapeKind::Sphere, {0.0f, 1.85f, 0.0f}, glm::vec3(0.42f), skin);
        own->SetActive(false);
        b.Solid("Body " + std::to_string(s + 1), bodies, ShapeKind::Capsule, {0.0f, 1.25f, 0.0f},
                {0.62f, 0.92f, 0.44f}, shirts[s])
            ->SetActive(false);
    }
    return visitor;
}

constexpr std::array<glm::vec4, 5> paints{{{0.85f, 0.20f, 0.20f, 1.0f},
                                           {0.20f, 0.40f, 0.85f, 1.0f},
                                           {0.95f, 0.95f, 0.95f, 1.0f},
                                           {0.15f, 0.15f, 0.18f, 1.0f},
                                           {0.95f, 0.70f, 0.15f, 1.0f}}};

engine::Object* BuildCarTemplate(Builder& b, engine::Object* templates, engine::Object* visitor) {
    engine::Object* car = b.Node("Car", templates);
    auto* roads = car->AddComponent<CarMovementHandler>();
    roads->carNoParkingExitPathNames = {"Parking Enter Exit 1", "Parking Enter Exit 2"};
    auto* stay = car->AddComponent<CarMoveToParkingPoint>();
    stay->character = visitor;
    stay->SetEnabled(false);
    auto* follower = car->AddComponent<engine::PathFollower>();
    follower->speed = 12.0f;
    follower->turnSpeed = 0.0f; // a car faces the way its road goes, on the bends too

    // Child 0: the door; 1: the angry mood; 2: the pop-ups; 3: the wheels; 4 and up: bodies. The
    // car is t::carHalf about its origin, wheels included: the lot's places are made for that.
    b.Node("Door", car, {-1.45f, 0.0f, 0.0f});
    stay->angry = BuildMoodIcons(b, car, {0.0f, 2.8f, 0.0f});
    // The car's coin, shown once as the fee is paid, flies to the balance on the screen (its
    // screen point is set with the heads-up display, AimCarCoins).
    // It flies 200 units a second: from the lot to the screen's corner in under half a second.
    Popups(b, car, 2.4f, false).coin->AddComponent<MoveTowards>()->time = 4.0f;
    engine::Object* wheels = b.Node("Wheels", car);
    for (float x : {-0.84f, 0.84f}) {
        for (float z : {-1.26f, 1.26f}) {
            engine::Object* wheel = b.Solid("Wheel", wheels, ShapeKind::Cylinder, {x, 0.315f, z},
                                            {0.63f, 0.27f, 0.63f}, {0.1f, 0.1f, 0.1f, 1.0f});
            wheel->transform.rotation = glm::angleAxis(glm::half_pi<float>(), glm::vec3(0.0f, 0.0f, 1.0f));
        }
    }
    for (std::size_t s = 0; s < paints.size(); ++s) {
        engine::Object* body = b.Node("Body " + std::to_string(s + 1), car);
        b.Solid("Chassis", body, ShapeKind::Box, {0.0f, 0.675f, 0.0f},
                {2.0f * t::carHalf.x, 0.72f, 2.0f * t::carHalf.y}, paints[s]);
        b.Solid("Cabin", body, ShapeKind::Box, {0.0f, 1.305f, 0.27f}, {1.71f, 0.63f, 1.98f},
                {0.55f, 0.75f, 0.90f, 1.0f});
        body->SetActive(false);
    }
    return car;
}

void BuildShip(Builder& b, GameManager& gm, engine::Object* visitor) {
    engine::Object* wm = b.scene.Find("Waypoint Manager");
    engine::Object* way = wm->Find("Ship Way");
    engine::Object* ship = b.Node("Ship", nullptr, way->Child(0)->WorldPosition());
    auto* handler = ship->AddComponent<ShipHandler>();
    auto* follower = ship->AddComponent<engine::PathFollower>();
    follower->playOnStart = false;
    follower->speed = 10.0f;
    follower->turnSpeed = 60.0f;
    follower->SetPath(way);
    handler->pointNumber = t::shipLanding;
    handler->character = visitor;
    handler->pathOfEntry = wm->Find("Character Ship Entry Path");
    handler->initalPoint = b.Node("Ship Landing", nullptr, At(t::shipLandingPoint));
    // Five hulls, small to large, one shown per trip by the group's size.
    for (int v = 0; v < 5; ++v) {
        const float length = 14.0f + 4.0f * static_cast<float>(v);
        engine::Object* hull = b.Node("Ship " + std::to_string(v + 1), ship);
        b.Solid("Hull", hull, ShapeKind::Box, {0.0f, 0.0f, 0.0f}, {7.0f + 0.5f * v, 2.0f, length},
                colors::white);
        b.Solid("Cabin", hull, ShapeKind::Box, {0.0f, 2.0f, 2.0f}, {5.0f, 2.0f + 0.4f * v, length * 0.4f},
                {0.2f, 0.4f, 0.7f, 1.0f});
        hull->SetActive(false);
    }
    ship->SetActive(false);
    gm.ship = ship;
}

engine::Object* Propeller(Builder& b, engine::Object* heli, const char* name, glm::vec3 at, float maxSpeed,
                          bool tail) {
    engine::Object* propeller = b.Node(name, heli, at);
    auto* spin = propeller->AddComponent<HelicopterPropellersHandler>();
    spin->maxSpeed = maxSpeed;
    spin->isRare = tail;
    const float span = tail ? 2.2f : 9.0f;
    engine::Object* blur = b.Solid("Blur", propeller, ShapeKind::Cylinder, {0.0f, 0.0f, 0.0f},
                                   tail ? glm::vec3(span, 0.05f, span) : glm::vec3(span, 0.05f, span),
                                   {0.85f, 0.85f, 0.9f, 0.0f});
    if (tail) {
        blur->transform.rotation = glm::angleAxis(glm::half_pi<float>(), glm::vec3(0.0f, 0.0f, 1.0f));
    }
    b.Solid("Blades", propeller, ShapeKind::Box, {0.0f, 0.0f, 0.0f},
            tail ? glm::vec3(0.15f, span, 0.3f) : glm::vec3(span, 0.12f, 0.5f), data::colour::lamp);
    return propeller;
}

void BuildHelicopter(Builder& b, GameManager& gm) {
    engine::Object* heli = b.Node("Helicopter", nullptr, {15.0f, 0.6f, -12.5f});
    // Children 0 and 1: the propellers; 2: what a tap on the landed helicopter hits.
    Propeller(b, heli, "Main Propeller", {0.0f, 3.4f, 0.0f}, 1500.0f, false);
    Propeller(b, heli, "Tail Propeller", {0.5f, 2.2f, 5.6f}, 1200.0f, true);
    engine::Object* target = b.Node("Tap Target", heli);
    AddTapTarget(*target, 104, {5.0f, 4.0f, 9.0f}, {0.0f, 1.6f, 0.5f});
    target->GetComponent<engine::BoxCollider>()->enabled = false;
    b.Solid("Body", heli, ShapeKind::Capsule, {0.0f, 1.7f, 0.0f}, {3.0f, 2.8f, 5.5f},
            {0.9f, 0.2f, 0.2f, 1.0f});
    b.Solid("Tail", heli, ShapeKind::Box, {0.0f, 2.0f, 4.0f}, {0.6f, 0.6f, 4.0f}, {0.9f, 0.2f, 0.2f, 1.0f});
    b.Solid("Skids", heli, ShapeKind::Box, {0.0f, 0.1f, 0.0f}, {2.8f, 0.15f, 4.5f}, data::colour::lamp);
    heli->SetActive(false);
    gm.heli = heli;
}

void BuildWater(Builder& b, engine::Object* templates) {
    engine::Object* splash = b.Node("Splash", templates);
    // A ring of foam and a few drops thrown up, big enough to see from the park's view.
    b.Solid("Foam", splash, ShapeKind::Cylinder, {0, 0.05f, 0}, {3.2f, 0.1f, 3.2f},
            {0.92f, 0.97f, 1.0f, 0.7f});
    const glm::vec3 drops[] = {{0, 1.0f, 0}, {1.1f, 0.6f, 0.4f}, {-1.0f, 0.7f, -0.5f}, {0.2f, 0.5f, 1.1f}};
    for (const glm::vec3& d : drops) {
        b.Solid("Drop", splash, ShapeKind::Sphere, d, glm::vec3(0.9f), {0.9f, 0.96f, 1.0f, 0.85f});
    }
    if (engine::Object* water = b.scene.Find("Water")) {
        auto* collider = water->AddComponent<engine::BoxCollider>();
        collider->size = {1.0f, 0.2f, 1.0f};
        water->AddComponent<WaterEffects>()->waterEffect = splash;
    }
}

} // namespace

void AimCarCoins(Builder& b, engine::Object* screenPoint) {
    if (engine::Object* car = b.scene.FindPath("Templates/Car")) {
        if (auto* fly = car->Child(2)->Child(2)->GetComponent<MoveTowards>()) {
            fly->point = screenPoint;
        }
    }
}

engine::Object* BuildFollowCamera(Builder& b) {
    engine::Object* follow = b.Node("Follow Camera", nullptr, {0.0f, 20.0f, -60.0f});
    auto* camera = follow->AddComponent<engine::Camera>();
    camera->fieldOfView = 50.0f;
    camera->background = {0.60f, 0.82f, 0.96f, 1.0f};
    // From behind and above, looking north over the park as the main camera does.
    follow->AddComponent<engine::FollowCamera>()->offset = {0.0f, 24.0f, -30.0f};
    follow->SetActive(false);
    return follow;
}

void BuildTraffic(Builder& b, GameManager& gm) {
    const PathNames names = BuildWaypoints(b, gm.Park());
    BuildParkingPoints(b);

    for (const t::Slab& slab : t::causeways) {
        b.Solid("Causeway", nullptr, ShapeKind::Box, {slab.centre.x, t::road - 0.15f, slab.centre.y},
                {slab.size.x, 0.3f, slab.size.y}, {0.40f, 0.42f, 0.46f, 1.0f});
    }
    b.Solid("Pier", nullptr, ShapeKind::Box, {t::pier.centre.x, t::ground - 0.1f, t::pier.centre.y},
            {t::pier.size.x, 0.3f, t::pier.size.y}, data::colour::wood);

    engine::Object* templates = b.Node("Templates");
    templates->SetActive(false);
    engine::Object* visitor = BuildVisitorTemplate(b, templates, names);
    engine::Object* car = BuildCarTemplate(b, templates, visitor);
    BuildWater(b, templates);
    BuildShip(b, gm, visitor);
    BuildHelicopter(b, gm);

    engine::Object* controller = gm.GetObject();
    engine::Object* wm = b.scene.Find("Waypoint Manager");
    if (auto* walkIns = controller->GetComponent<CharacterSpawner>()) {
        walkIns->character = visitor;
        walkIns->InitPoint = wm->Find("Entry")->Child(0);
    }
    if (auto* cars = controller->GetComponent<CarSpawner>()) {
        cars->car = car;
        cars->cam = b.scene.FindPath("Follow Camera");
        for (std::size_t a = 0; a < t::entryRoads.size(); ++a) {
            cars->entrypaths.emplace_back(wm->Find("Entry Road " + std::to_string(a + 1)));
        }
    }
    MarkWalkableSurfaces(b);
}

} // namespace parkhaven::content
