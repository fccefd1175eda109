// What a path of the park is for the visitors and cars that take it, worked out from its name
// once, when the scene is built (content's builder gives each path its role); the walkers read
// the role of the path they take instead of its name.
#pragma once

#include "engine/scene/Component.h"

#include <cstdint>
#include <string_view>

namespace engine {
class Object;
}

namespace parkhaven {

// The kinds of walk, by the row of the name table that a name passes first (see Of(name)).
enum class PathRow : std::uint8_t {
    None = 0,
    Arrival,
    Approach,
    TicketLine,
    AfterCounter,
    Enclosure,
    Stands,
    Exit
};

struct PathRole {
    PathRow row = PathRow::None;
    bool parkExit = false;   // "Exit": out of the park (a None row)
    bool noTicket = false;   // an Exit row out of a full ticket line ("No Ticket ...")
    bool stopPoints = false; // its waypoints are viewing places (" Stop Points")
    bool waitPoints = false; // its waypoints are ticket places ("Entry Level ... Wait Points")
    bool leavesPark = false; // a road out of the park ("Parking Enter Exit ...", "Parking Exit")

    // The role of a path named `name`: the name table.
    static PathRole Of(std::string_view name);
    // The role of `path`: the one it was given, or (a path made without one) its name's.
    static PathRole Of(const engine::Object* path);
    // Gives `path` the role of its name.
    static void Give(engine::Object& path);
};

// A path's role, on the path.
class PathRoleOf final : public engine::ComponentOf<PathRoleOf> {
public:
    PathRole role;
};

} // namespace parkhaven
