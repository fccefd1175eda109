/*
 * Turns a path's name into a row and a set of flags by exact matches and substring searches. The
 * row comes from the first test that matches, so the order of the tests is part of the rule, while
 * the flags are worked out separately from the same name. Give keeps the result on the path as a
 * component, and the lookup by object prefers that component to the name.
 */
#include "simulation/PathRole.h"

#include "engine/scene/Object.h"

namespace parkhaven {

namespace {
bool Contains(std::string_view name, std::string_view part) {
    return name.find(part) != std::string_view::npos;
}

PathRow RowOf(std::string_view name) {
    // Whole names go first: "Character Ship Entry Path" also contains " Path" and would otherwise
    // end as an Enclosure.
    if (name == "Entry" || name == "Parking Entry" || name == "Character Ship Entry Path") {
        return PathRow::Arrival;
    }
    if (Contains(name, "Before Entry Level")) {
        return PathRow::Approach;
    }
    if (Contains(name, "Entry Level ") && Contains(name, " Wait Points")) {
        return PathRow::TicketLine;
    }
    if (Contains(name, "After Entry Level")) {
        return PathRow::AfterCounter;
    }
    // Comes after the level rows, so "After Entry Level 2 Path" is already AfterCounter and does
    // not get here.
    if (Contains(name, " Path")) {
        return PathRow::Enclosure;
    }
    if (Contains(name, " Stop Points")) {
        return PathRow::Stands;
    }
    if (Contains(name, " Exit") || Contains(name, "No Ticket ")) {
        return PathRow::Exit;
    }
    return PathRow::None; // "Exit" itself: the park exit, handled on its own
}
} // namespace

PathRole PathRole::Of(std::string_view name) {
    PathRole role;
    role.row = RowOf(name);
    role.parkExit = name == "Exit";
    role.noTicket = Contains(name, "No Ticket ");
    role.stopPoints = Contains(name, " Stop Points");
    role.waitPoints = Contains(name, "Entry Level ") && Contains(name, " Wait Points");
    role.leavesPark = Contains(name, "Parking Enter Exit") || name == "Parking Exit";
    return role;
}

PathRole PathRole::Of(const engine::Object* path) {
    if (!path) {
        return PathRole();
    }
    // A role once given wins, even if the path's name has changed since.
    if (const auto* given = path->GetComponent<PathRoleOf>()) {
        return given->role;
    }
    return Of(path->Name());
}

void PathRole::Give(engine::Object& path) {
    path.AddComponent<PathRoleOf>()->role = Of(path.Name());
}

} // namespace parkhaven
