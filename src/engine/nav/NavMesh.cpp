#include "engine/nav/NavMesh.h"

#include "engine/core/Log.h"
#include "engine/core/Threads.h"
#include "engine/nav/NavSurface.h"
#include "engine/render/Shape.h"
#include "engine/scene/Scene.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <limits>
#include <thread>

namespace engine {

namespace {

// These two size fixed buffers in FindPath. A route through more polygons is cut at this length,
// and FindPath then treats its last polygon like the end of a partial route.
constexpr int maxPathPolygons = 1024;
constexpr int maxCorners = 256;
// Tile references are 32 bits: tile and polygon indexes share 22 of them.
constexpr int refBits = 22;
// At 14 tile bits, 8 of the 22 are left for polygons, which is 256 per tile.
constexpr int mostTileBits = 14;

// The smallest number of bits that can index `count` things: 1 gives 0, 5 gives 3 and 8 gives 3.
int BitsFor(unsigned int count) {
    int bits = 0;
    while ((1u << bits) < count) {
        ++bits;
    }
    return bits;
}

// An obstacle seen from above: its outline (convex, x and z) and the heights it spans.
struct Footprint {
    std::vector<float> outline; // x, y, z per corner; y unused
    float bottom;
    float top;
    glm::vec2 min, max; // x, z
};

} // namespace

// The triangles of every surface in world space, with a Recast area per triangle, and the
// footprints of the obstacles. Triangles only give an obstacle's skin: the ground inside a
// building would stay walkable without its footprint cut out.
struct NavGeometry {
    // Three floats per vertex and, in triangles, three vertex indexes per face; areas has one
    // entry per triangle and must grow in step with them.
    std::vector<float> vertices;
    std::vector<int> triangles;
    std::vector<unsigned char> areas;
    std::vector<Footprint> footprints;
    bool anyWalkable = false;
    // The least upward part (y) of a unit normal that still counts as walkable. It must be set
    // before surfaces are added, as AddFace decides each face's area from it.
    float minUp = 0.0f;

    int Add(const glm::vec3& v) {
        vertices.insert(vertices.end(), {v.x, v.y, v.z});
        return static_cast<int>(vertices.size() / 3 - 1);
    }
    // Notes that the mesh has `surface`, where it lay and what it was made from.
    static void Took(NavSurface& surface, const glm::mat4& world, int shape, glm::vec3 min, glm::vec3 max) {
        surface.inMesh = true;
        surface.builtMin = min;
        surface.builtMax = max;
        surface.builtWorld = world;
        surface.builtKind = surface.kind;
        surface.builtArea = surface.area;
        surface.builtShape = shape;
    }
};

namespace {

using Geometry = NavGeometry;

// Adds a face of local corners `corners` (a convex fan) with local normal `normal`. Faces that
// look down are left out: nothing is walked under the park's solids, and rasterising their
// undersides would double the build's largest cost for nothing.
void AddFace(Geometry& g, const glm::mat4& world, const glm::mat3& normals,
             const std::vector<glm::vec3>& corners, glm::vec3 normal, unsigned char walkableArea,
             float minUp) {
    // The normal matrix carries the inverse scale, so the result must be brought back to length 1
    // before its y can be compared with a cosine.
    const glm::vec3 n = glm::normalize(normals * normal);
    if (n.y < -0.5f) {
        return;
    }
    // A walkable surface's face that is too steep still goes in, but as not walkable: it fills
    // space and blocks what is beneath it.
    const unsigned char area = walkableArea != RC_NULL_AREA && n.y >= minUp ? walkableArea : RC_NULL_AREA;
    const int first = static_cast<int>(g.vertices.size() / 3);
    for (const glm::vec3& c : corners) {
        g.Add(glm::vec3(world * glm::vec4(c, 1.0f)));
    }
    // Four corners give the triangles (0, 1, 2) and (0, 2, 3), each with its own area entry.
    for (std::size_t i = 1; i + 1 < corners.size(); ++i) {
        g.triangles.insert(g.triangles.end(),
                           {first, first + static_cast<int>(i), first + static_cast<int>(i) + 1});
        g.areas.push_back(area);
    }
    g.anyWalkable = g.anyWalkable || area != RC_NULL_AREA;
}

void AddBox(Geometry& g, const glm::mat4& world, const glm::mat3& normals, unsigned char area, float minUp) {
    for (int axis = 0; axis < 3; ++axis) {
        for (float side : {-0.5f, 0.5f}) {
            glm::vec3 n(0.0f);
            // The two sides of -0.5 and 0.5 become normals of -1 and 1 along the axis.
            n[axis] = side * 2.0f;
            // The two axes that span the face: for the y axis (1), u is z (2) and v is x (0).
            const int u = (axis + 1) % 3;
            const int v = (axis + 2) % 3;
            std::vector<glm::vec3> corners(4, glm::vec3(0.0f));
            // The corners run round the square in the same sense for both sides, so the winding
            // does not tell which way a face looks. AddFace goes by the normal passed to it
            // instead.
            const float us[4] = {-0.5f, 0.5f, 0.5f, -0.5f};
            const float vs[4] = {-0.5f, -0.5f, 0.5f, 0.5f};
            for (int i = 0; i < 4; ++i) {
                corners[i][axis] = side;
                corners[i][u] = us[i];
                corners[i][v] = vs[i];
            }
            AddFace(g, world, normals, corners, n, area, minUp);
        }
    }
}

void AddCylinder(Geometry& g, const glm::mat4& world, const glm::mat3& normals, unsigned char area,
                 float minUp) {
    // Each side covers 15 degrees. The corners lie on the circle of radius 0.5, so the flat sides
    // run slightly inside it, about 0.496 from the axis at their middles.
    constexpr int sides = 24;
    std::vector<glm::vec3> top, bottom;
    for (int i = 0; i < sides; ++i) {
        const float a = glm::two_pi<float>() * static_cast<float>(i) / sides;
        const float b = glm::two_pi<float>() * static_cast<float>(i + 1) / sides;
        const glm::vec3 pa(0.5f * std::cos(a), 0.0f, 0.5f * std::sin(a));
        const glm::vec3 pb(0.5f * std::cos(b), 0.0f, 0.5f * std::sin(b));
        top.push_back(pa + glm::vec3(0.0f, 0.5f, 0.0f));
        bottom.push_back(pa - glm::vec3(0.0f, 0.5f, 0.0f));
        // The sum of the two edge points bisects their angle, which gives the flat side's outward
        // normal.
        const glm::vec3 mid = glm::normalize(pa + pb);
        AddFace(g, world, normals,
                {pa - glm::vec3(0.0f, 0.5f, 0.0f), pb - glm::vec3(0.0f, 0.5f, 0.0f),
                 pb + glm::vec3(0.0f, 0.5f, 0.0f), pa + glm::vec3(0.0f, 0.5f, 0.0f)},
                mid, area, minUp);
    }
    // The cap is one fan of 24 corners, so 22 triangles. On an upright solid the bottom cap looks
    // down and AddFace drops it.
    AddFace(g, world, normals, top, {0.0f, 1.0f, 0.0f}, area, minUp);
    AddFace(g, world, normals, bottom, {0.0f, -1.0f, 0.0f}, area, minUp);
}

// The convex outline, seen from above, of the corners from `first` on (Andrew's monotone chain).
void AddFootprint(Geometry& g, std::size_t first) {
    std::vector<glm::vec2> points;
    float bottom = std::numeric_limits<float>::max();
    float top = std::numeric_limits<float>::lowest();
    // `first` counts floats, not vertices, so it must be a multiple of 3; AddSurface takes it from
    // the array's size before adding the solid.
    for (std::size_t i = first; i < g.vertices.size(); i += 3) {
        points.emplace_back(g.vertices[i], g.vertices[i + 2]);
        bottom = std::min(bottom, g.vertices[i + 1]);
        top = std::max(top, g.vertices[i + 1]);
    }
    // Sorting by x, then by z, is what lets one pass forwards and one backwards trace the two
    // halves of the outline.
    std::sort(points.begin(), points.end(),
              [](const glm::vec2& a, const glm::vec2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    const auto cross = [](const glm::vec2& o, const glm::vec2& a, const glm::vec2& b) {
        return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
    };
    std::vector<glm::vec2> hull(2 * points.size());
    std::size_t k = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        // A point is dropped when the turn through it is not to the left. Zero counts too, which
        // removes repeated corners (faces share them) and points along a straight edge: of (0, 0),
        // (1, 0), (2, 0) the middle one goes.
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], points[i]) <= 0.0f) {
            --k;
        }
        hull[k++] = points[i];
    }
    for (std::size_t i = points.size() - 1, lower = k + 1; i-- > 0;) {
        // `lower` keeps this pass from removing points of the half that the first pass finished.
        while (k >= lower && cross(hull[k - 2], hull[k - 1], points[i]) <= 0.0f) {
            --k;
        }
        hull[k++] = points[i];
    }
    // The second pass ends on the point the first began with, so the last entry is a repeat.
    hull.resize(k > 0 ? k - 1 : 0);
    if (hull.size() < 3) {
        return; // seen edge-on from above: its triangles are all there is
    }
    Footprint f{{}, bottom, top, hull[0], hull[0]};
    for (const glm::vec2& p : hull) {
        // Recast reads the outline as three floats per corner, hence the zero in the middle.
        f.outline.insert(f.outline.end(), {p.x, 0.0f, p.y});
        f.min = glm::min(f.min, p);
        f.max = glm::max(f.max, p);
    }
    g.footprints.push_back(std::move(f));
}

// The world bounds of the unit solid that `world` places.
void Bounds(const glm::mat4& world, glm::vec3& low, glm::vec3& high) {
    low = glm::vec3(std::numeric_limits<float>::max());
    high = glm::vec3(std::numeric_limits<float>::lowest());
    for (int c = 0; c < 8; ++c) {
        // The three bits of c pick the corner: c = 5 is (0.5, -0.5, 0.5). All eight are needed
        // because after a rotation any of them may be the outermost.
        const glm::vec3 local((c & 1) ? 0.5f : -0.5f, (c & 2) ? 0.5f : -0.5f, (c & 4) ? 0.5f : -0.5f);
        const glm::vec3 w(world * glm::vec4(local, 1.0f));
        low = glm::min(low, w);
        high = glm::max(high, w);
    }
}

// One infinite coordinate would stretch the bounds of the whole grid, so a single bad object could
// cost the scene its mesh.
bool Finite(const glm::mat4& world) {
    for (int i = 0; i < 16; ++i) {
        if (!std::isfinite(world[i / 4][i % 4])) {
            return false;
        }
    }
    return true;
}

// Adds the solid of `surface` (on `object`, placed by `world`) and notes that the mesh has it.
void AddSurface(Geometry& g, const Object& object, NavSurface& surface, const glm::mat4& world) {
    if (!Finite(world)) {
        Log::Warning("walkable mesh: " + object.Path() + " is left out (its place or size is not a number)");
        return;
    }
    const unsigned char area = surface.kind == NavSurfaceKind::Walkable
                                   ? static_cast<unsigned char>(std::clamp(surface.area, 0, 15) + 1)
                                   : static_cast<unsigned char>(RC_NULL_AREA);
    const glm::mat3 normals = glm::transpose(glm::inverse(glm::mat3(world)));
    const Shape* shape = object.GetComponent<Shape>();
    const ShapeKind kind = shape ? shape->kind : ShapeKind::Box;
    const std::size_t first = g.vertices.size();
    switch (kind) {
    case ShapeKind::Plane:
        AddFace(g, world, normals,
                {{-0.5f, 0.0f, 0.5f}, {0.5f, 0.0f, 0.5f}, {0.5f, 0.0f, -0.5f}, {-0.5f, 0.0f, -0.5f}},
                {0.0f, 1.0f, 0.0f}, area, g.minUp);
        break;
    case ShapeKind::Cylinder:
    case ShapeKind::Cone:
        AddCylinder(g, world, normals, area, g.minUp);
        break;
    default: // boxes, and the bounds of round solids
        AddBox(g, world, normals, area, g.minUp);
        break;
    }
    if (surface.kind == NavSurfaceKind::Obstacle) {
        AddFootprint(g, first);
    }
    glm::vec3 min;
    glm::vec3 max;
    Bounds(world, min, max);
    // The object's own world matrix (a whole build multiplies down the hierarchy in another order):
    // what a surface that comes back is compared with.
    NavGeometry::Took(surface, object.WorldMatrix(), shape ? static_cast<int>(shape->kind) : -1, min, max);
}

void Gather(Geometry& g, const Object& object, const glm::mat4& parentWorld) {
    // Returning before the children leaves out the whole subtree of an inactive object. A disabled
    // surface, by contrast, leaves out only itself.
    if (!object.ActiveSelf() || object.IsDestroyed()) {
        return;
    }
    // The matrix is handed down, so each object costs one multiplication instead of a walk up to
    // its root.
    const glm::mat4 world = parentWorld * object.transform.Matrix();
    for (NavSurface* surface : object.GetComponents<NavSurface>()) {
        if (surface->Enabled()) {
            AddSurface(g, object, *surface, world);
        }
    }
    for (const Object* child : object.Children()) {
        Gather(g, *child, world);
    }
}

// Recast's working data for one tile, freed however its build ends.
struct RecastParts {
    rcHeightfield* solid = rcAllocHeightfield();
    rcCompactHeightfield* compact = rcAllocCompactHeightfield();
    rcContourSet* contours = rcAllocContourSet();
    rcPolyMesh* polygons = rcAllocPolyMesh();
    rcPolyMeshDetail* detail = rcAllocPolyMeshDetail();
    RecastParts() = default;
    // A copy would free the same Recast data twice.
    RecastParts(const RecastParts&) = delete;
    RecastParts& operator=(const RecastParts&) = delete;
    ~RecastParts() {
        rcFreeHeightField(solid);
        rcFreeCompactHeightfield(compact);
        rcFreeContourSet(contours);
        rcFreePolyMesh(polygons);
        rcFreePolyMeshDetail(detail);
    }
};

// The parts of Recast's configuration that every tile shares.
rcConfig TileConfig(const NavMeshSettings& s) {
    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.maxSlope;
    // The rounding leans to the strict side: with cells 0.3 wide and high, a height of 2.0 becomes
    // 7 cells (up), a climb of 0.4 becomes 1 (down) and a radius of 0.5 becomes 2 (up).
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    // Twelve world units given in cells: 24 at a cell size of 0.5.
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // Both limits count cells, so the ground they stand for shrinks with the square of the cell
    // size: 64 cells of 0.5 are 16 square units.
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    // Detour's tile format holds no more corners per polygon than this.
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    // The park's ground is flat: a coarse detail mesh (a height sample every 12 units) is all it
    // needs, and sampling finer would only cost time.
    cfg.detailSampleDist = 12.0f;
    cfg.detailSampleMaxError = cfg.ch;
    cfg.tileSize = s.tileCells;
    cfg.borderSize = cfg.walkableRadius + 3; // the cells round a tile that its edges are found from
    // The border lies on both sides: 64 tile cells with a border of 5 make a field 74 cells wide.
    cfg.width = cfg.tileSize + 2 * cfg.borderSize;
    cfg.height = cfg.tileSize + 2 * cfg.borderSize;
    return cfg;
}

// Builds the Detour data of tile `tile` from the triangles and footprints that reach it; `data`
// stays null when nothing in it is walkable. False when Recast fails.
bool BuildTile(const Geometry& g, const std::vector<int>& triangles, const std::vector<int>& footprints,
               const rcConfig& cfg, const NavMeshSettings& settings, glm::ivec2 tile, unsigned char*& data,
               int& dataSize) {
    data = nullptr;
    dataSize = 0;
    rcContext ctx(false);
    // Only indexes are copied; they still point into the shared vertices, which the threads read
    // but do not change.
    std::vector<int> tileTriangles;
    std::vector<unsigned char> tileAreas;
    tileTriangles.reserve(3 * triangles.size());
    tileAreas.reserve(triangles.size());
    for (int tri : triangles) {
        const auto at = static_cast<std::size_t>(tri);
        tileTriangles.insert(tileTriangles.end(), g.triangles.begin() + static_cast<std::ptrdiff_t>(3 * at),
                             g.triangles.begin() + static_cast<std::ptrdiff_t>(3 * at + 3));
        tileAreas.push_back(g.areas[at]);
    }
    RecastParts parts;
    // Each stage works on what the one before it produced, so the first failure ends the tile, and
    // RecastParts frees whatever was made.
    if (!rcCreateHeightfield(&ctx, *parts.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch) ||
        !rcRasterizeTriangles(&ctx, g.vertices.data(), static_cast<int>(g.vertices.size() / 3),
                              tileTriangles.data(), tileAreas.data(), static_cast<int>(tileAreas.size()),
                              *parts.solid, cfg.walkableClimb)) {
        return false;
    }
    // No ledge filter: every drop in the park is into water, where there is no ground at all, and
    // the erosion below keeps walkers their radius from such edges anyway.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *parts.solid);
    // Spans with less clear height above them than the agent needs stop being walkable. This has
    // to come before the compact field is built, which takes over the areas as they are.
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *parts.solid);
    if (!rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *parts.solid,
                                   *parts.compact)) {
        return false;
    }
    // Obstacles are solid: nothing under or inside one is walkable, from a step below its base up
    // to its top. Marked before the erosion, so that walkers keep their radius from them too.
    for (int f : footprints) {
        const Footprint& fp = g.footprints[static_cast<std::size_t>(f)];
        // With a base at 2, a top at 5 and a climb of 0.4, floors from 1.6 to 5 inside the outline
        // are blocked, while a deck at 6 above it stays walkable.
        rcMarkConvexPolyArea(&ctx, fp.outline.data(), static_cast<int>(fp.outline.size() / 3),
                             fp.bottom - settings.agentClimb, fp.top, RC_NULL_AREA, *parts.compact);
    }
    // The order is fixed: erosion changes which cells are walkable, the distance field measures
    // those cells, regions grow from it, contours trace the regions, and the detail mesh needs the
    // finished polygons.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *parts.compact) ||
        !rcBuildDistanceField(&ctx, *parts.compact) ||
        !rcBuildRegions(&ctx, *parts.compact, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea) ||
        !rcBuildContours(&ctx, *parts.compact, cfg.maxSimplificationError, cfg.maxEdgeLen, *parts.contours) ||
        !rcBuildPolyMesh(&ctx, *parts.contours, cfg.maxVertsPerPoly, *parts.polygons) ||
        !rcBuildPolyMeshDetail(&ctx, *parts.polygons, *parts.compact, cfg.detailSampleDist,
                               cfg.detailSampleMaxError, *parts.detail)) {
        return false;
    }
    rcPolyMesh& pm = *parts.polygons;
    // This is success with `data` still null, by which the caller tells an empty tile from a
    // failed one.
    if (pm.npolys == 0) {
        return true;
    }
    // Recast areas are 1 + our area (0 means "not walkable" there); Detour gets our area, and a
    // flag bit per area so that query filters select areas by mask.
    for (int p = 0; p < pm.npolys; ++p) {
        // Area 3 arrives as 4, is stored as 3 and gets the flag 8, so a query whose mask has bit 3
        // set may cross it.
        const int ours = pm.areas[p] == RC_WALKABLE_AREA ? 0 : std::max(0, pm.areas[p] - 1);
        pm.areas[p] = static_cast<unsigned char>(ours);
        pm.flags[p] = static_cast<unsigned short>(1u << std::min(ours, 15));
    }
    dtNavMeshCreateParams params{};
    params.verts = pm.verts;
    params.vertCount = pm.nverts;
    params.polys = pm.polys;
    params.polyAreas = pm.areas;
    params.polyFlags = pm.flags;
    params.polyCount = pm.npolys;
    params.nvp = pm.nvp;
    params.detailMeshes = parts.detail->meshes;
    params.detailVerts = parts.detail->verts;
    params.detailVertsCount = parts.detail->nverts;
    params.detailTris = parts.detail->tris;
    params.detailTriCount = parts.detail->ntris;
    // These three are in world units, unlike the cell counts in cfg.
    params.walkableHeight = settings.agentHeight;
    params.walkableRadius = settings.agentRadius;
    params.walkableClimb = settings.agentClimb;
    params.tileX = tile.x;
    params.tileY = tile.y;
    params.tileLayer = 0;
    // The polygon mesh's bounds are used and not cfg's, because Recast has already taken the
    // border off them and Detour needs the tile's own box.
    rcVcopy(params.bmin, pm.bmin);
    rcVcopy(params.bmax, pm.bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    // The tree lets nearest-polygon queries skip most of a tile's polygons.
    params.buildBvTree = true;
    // On success the block belongs to the caller, who must give it to the mesh or release it with
    // dtFree.
    return dtCreateNavMeshData(&params, &data, &dataSize);
}

} // namespace

// The tile grid: where it starts, the size of a tile, how many there are, and the heights.
struct NavMesh::Grid {
    glm::vec2 origin{0.0f}; // x, z of tile (0, 0)'s corner
    float tileWorld = 0.0f;
    int columns = 0;
    int rows = 0;
    float bottom = 0.0f;
    float top = 0.0f;
};

struct NavMesh::Detour {
    dtNavMesh* mesh = dtAllocNavMesh();
    dtNavMeshQuery* query = dtAllocNavMeshQuery();
    Grid grid;
    Detour() = default;
    Detour(const Detour&) = delete;
    Detour& operator=(const Detour&) = delete;
    ~Detour() {
        // The query points into the mesh, so it goes first.
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(mesh);
    }

    bool Nearest(const glm::vec3& point, const glm::vec3& extents, std::uint32_t mask, dtPolyRef& ref,
                 glm::vec3& nearest) const {
        dtQueryFilter filter;
        // Polygon flags are 16 bits wide, one per area from 0 to 15; higher bits of the mask
        // select nothing.
        filter.setIncludeFlags(static_cast<unsigned short>(mask & 0xffffu));
        ref = 0;
        const dtStatus status = query->findNearestPoly(&point.x, &extents.x, &filter, &ref, &nearest.x);
        // Detour also reports success when it finds no polygon in the box, leaving the reference
        // 0, so both are tested.
        return dtStatusSucceed(status) && ref != 0;
    }
};

NavMesh::NavMesh() = default;
NavMesh::~NavMesh() = default;

void NavMesh::Clear() {
    detour.reset();
    // Raised even when there was no mesh, so that anyone who noted the old number looks again.
    ++version;
}

namespace {

// Calls `f` with each tile the mesh holds (a slot of the tile pool may be empty).
template <typename F>
void ForEachTile(const dtNavMesh& mesh, const F& f) {
    for (int i = 0; i < mesh.getMaxTiles(); ++i) {
        const dtMeshTile* tile = mesh.getTile(i);
        if (tile && tile->header) {
            f(*tile);
        }
    }
}

} // namespace

bool NavMesh::IsBuilt() const {
    return detour != nullptr;
}

std::size_t NavMesh::PolygonCount() const {
    if (!detour) {
        return 0;
    }
    std::size_t count = 0;
    ForEachTile(*detour->mesh,
                [&](const dtMeshTile& tile) { count += static_cast<std::size_t>(tile.header->polyCount); });
    return count;
}

std::size_t NavMesh::TileCount() const {
    if (!detour) {
        return 0;
    }
    std::size_t count = 0;
    ForEachTile(*detour->mesh, [&](const dtMeshTile&) { ++count; });
    return count;
}

bool NavMesh::Build(const Scene& scene, const NavMeshSettings& wanted) {
    const auto began = std::chrono::steady_clock::now();
    // The old mesh goes before the new one is tried, so a build that fails leaves none rather than
    // one that no longer matches the scene.
    Clear();
    settings = wanted;
    Geometry g;
    // The y of a unit normal is the cosine of the slope: 45 degrees gives about 0.7071. The small
    // allowance keeps a face at exactly the limit from being lost to rounding.
    g.minUp = std::cos(glm::radians(settings.maxSlope)) - 1e-4f;
    for (const Object* root : scene.Roots()) {
        Gather(g, *root, glm::mat4(1.0f));
    }
    const bool built = BuildAll(g, scene.Name().c_str());
    buildMilliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
    return built;
}

bool NavMesh::Build(const std::vector<NavSurface*>& surfaces, const NavMeshSettings& wanted) {
    const auto began = std::chrono::steady_clock::now();
    Clear();
    settings = wanted;
    Geometry g;
    g.minUp = std::cos(glm::radians(settings.maxSlope)) - 1e-4f;
    for (NavSurface* surface : surfaces) {
        // Entries may be null. IsActiveAndEnabled does here what Gather does by skipping inactive
        // branches, as this list is not walked from the roots.
        if (surface && surface->IsActiveAndEnabled()) {
            AddSurface(g, *surface->GetObject(), *surface, surface->GetObject()->WorldMatrix());
        }
    }
    const bool built = BuildAll(g, "(its surfaces)");
    buildMilliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
    return built;
}

bool NavMesh::BuildAll(Geometry& g, const char* source) {
    // Reset ahead of the early returns, since BuildTiles only adds to it.
    lastBuiltTiles = 0;
    if (!g.anyWalkable) {
        return false; // nothing to walk on: no mesh, and nothing wrong
    }
    // Every failure past this point goes through here, so none leaves a half-built mesh behind.
    const auto fail = [&](const char* step) {
        Log::Warning(std::string("walkable mesh of scene \"") + source + "\": " + step + " failed");
        detour.reset();
        return false;
    };
    // A value that is not a number fails both comparisons and so is refused as well.
    const auto sensible = [](float v, float least, float most) { return v >= least && v <= most; };
    if (!sensible(settings.cellSize, 0.05f, 10.0f) || !sensible(settings.cellHeight, 0.02f, 10.0f) ||
        !sensible(settings.agentRadius, 0.0f, 100.0f) || !sensible(settings.agentHeight, 0.1f, 100.0f) ||
        !sensible(settings.agentClimb, 0.0f, 100.0f) || !sensible(settings.maxSlope, 0.0f, 89.0f) ||
        settings.tileCells < 16 || settings.tileCells > 1024 || settings.buildThreads > 64) {
        return fail("checking the settings (a cell size, tile size, agent size or slope out of range)");
    }
    float low[3];
    float high[3];
    // Obstacles count towards the bounds too, so the grid covers everything collected and not just
    // the walkable ground.
    rcCalcBounds(g.vertices.data(), static_cast<int>(g.vertices.size() / 3), low, high);
    Grid grid;
    grid.tileWorld = settings.cellSize * static_cast<float>(settings.tileCells);
    grid.origin = {low[0], low[2]};
    grid.bottom = low[1];
    grid.top = high[1] + settings.agentHeight; // headroom above the highest surface
    // The small extra gives the far edge a tile of its own: an extent of 64 with tiles of 32 makes
    // 3 columns, since a point at 64 falls into column 2. An extent of zero still makes one.
    const double columns = std::ceil((high[0] - low[0]) / grid.tileWorld + 1e-3);
    const double rows = std::ceil((high[2] - low[2]) / grid.tileWorld + 1e-3);
    // The product is compared as a double before any cast, so a huge extent can't overflow an int.
    // Writing it as "not at most" also refuses a product that is not a number.
    if (!(columns * rows <= static_cast<double>(1 << mostTileBits)) ||
        (grid.top - grid.bottom) / settings.cellHeight > 8000.0f) {
        return fail("sizing the grid (the walkable surfaces span too far for the mesh at this cell size)");
    }
    grid.columns = std::max(1, static_cast<int>(columns));
    grid.rows = std::max(1, static_cast<int>(rows));

    auto fresh = std::make_unique<Detour>();
    fresh->grid = grid;
    dtNavMeshParams params{};
    params.orig[0] = grid.origin.x;
    params.orig[1] = grid.bottom;
    params.orig[2] = grid.origin.y;
    params.tileWidth = grid.tileWorld;
    params.tileHeight = grid.tileWorld;
    // Nine tiles take 4 bits, so 16 slots, leaving 18 bits or 262144 polygons per tile. A single
    // tile still takes one bit.
    const int tileBits = std::max(1, BitsFor(static_cast<unsigned int>(grid.columns * grid.rows)));
    params.maxTiles = 1 << tileBits;
    params.maxPolys = 1 << (refBits - tileBits);
    // The 4096 search nodes limit how much one path query can explore; when they run out, Detour
    // gives back the best partial route it has.
    if (dtStatusFailed(fresh->mesh->init(&params)) || dtStatusFailed(fresh->query->init(fresh->mesh, 4096))) {
        return fail("setting up the tiles");
    }
    // Put in place before the tiles are built, because BuildTiles and PolygonCount work on the
    // member.
    detour = std::move(fresh);
    std::vector<glm::ivec2> all;
    for (int y = 0; y < grid.rows; ++y) {
        for (int x = 0; x < grid.columns; ++x) {
            all.emplace_back(x, y);
        }
    }
    // The mesh is new, so there are no old tiles to take out first.
    if (!BuildTiles(g, all, false)) {
        return fail("building the tiles");
    }
    // There was walkable ground, but nothing of it survived the obstacles, the headroom test and
    // the agent's radius. Unlike a scene with no walkable face, this is reported.
    if (PolygonCount() == 0) {
        return fail("finding any walkable polygon");
    }
    return true;
}

bool NavMesh::BuildTiles(const Geometry& g, const std::vector<glm::ivec2>& tiles, bool replace) {
    const Grid& grid = detour->grid;
    rcConfig base = TileConfig(settings);
    const float border = static_cast<float>(base.borderSize) * base.cs;

    // Which triangles and footprints reach each tile (with its border), and whether anything
    // walkable lies in the tile itself.
    const auto index = [&](int x, int y) { return static_cast<std::size_t>(y * grid.columns + x); };
    std::vector<std::vector<int>> triangles(static_cast<std::size_t>(grid.columns * grid.rows));
    std::vector<std::vector<int>> footprints(triangles.size());
    std::vector<char> wanted(triangles.size(), 0);
    std::vector<char> walkable(triangles.size(), 0);
    for (const glm::ivec2& t : tiles) {
        if (t.x >= 0 && t.y >= 0 && t.x < grid.columns && t.y < grid.rows) {
            wanted[index(t.x, t.y)] = 1;
        }
    }
    const auto cover = [&](glm::vec2 min, glm::vec2 max, float margin, auto&& visit) {
        const int x0 =
            std::max(0, static_cast<int>(std::floor((min.x - margin - grid.origin.x) / grid.tileWorld)));
        const int y0 =
            std::max(0, static_cast<int>(std::floor((min.y - margin - grid.origin.y) / grid.tileWorld)));
        const int x1 =
            std::min(grid.columns - 1,
                     static_cast<int>(std::floor((max.x + margin - grid.origin.x) / grid.tileWorld)));
        const int y1 = std::min(
            grid.rows - 1, static_cast<int>(std::floor((max.y + margin - grid.origin.y) / grid.tileWorld)));
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                if (wanted[index(x, y)]) {
                    visit(index(x, y));
                }
            }
        }
    };
    for (std::size_t t = 0; t < g.areas.size(); ++t) {
        glm::vec2 min(std::numeric_limits<float>::max());
        glm::vec2 max(std::numeric_limits<float>::lowest());
        for (int c = 0; c < 3; ++c) {
            const auto v = static_cast<std::size_t>(g.triangles[3 * t + static_cast<std::size_t>(c)]) * 3;
            min = glm::min(min, glm::vec2(g.vertices[v], g.vertices[v + 2]));
            max = glm::max(max, glm::vec2(g.vertices[v], g.vertices[v + 2]));
        }
        cover(min, max, border, [&](std::size_t i) { triangles[i].push_back(static_cast<int>(t)); });
        if (g.areas[t] != RC_NULL_AREA) {
            cover(min, max, 0.0f, [&](std::size_t i) { walkable[i] = 1; });
        }
    }
    for (std::size_t f = 0; f < g.footprints.size(); ++f) {
        cover(g.footprints[f].min, g.footprints[f].max, border,
              [&](std::size_t i) { footprints[i].push_back(static_cast<int>(f)); });
    }

    // The tiles to build, each on its own: they share nothing but the geometry they read, so they
    // are built side by side on a few threads and added to the mesh in their order afterwards,
    // which keeps the mesh the same however the threads ran.
    struct Job {
        glm::ivec2 tile;
        std::size_t cell;
        unsigned char* data = nullptr;
        int size = 0;
        bool ok = true;
    };
    std::vector<Job> jobs;
    for (const glm::ivec2& t : tiles) {
        if (t.x < 0 || t.y < 0 || t.x >= grid.columns || t.y >= grid.rows) {
            continue;
        }
        if (replace) {
            if (const dtTileRef old = detour->mesh->getTileRefAt(t.x, t.y, 0)) {
                detour->mesh->removeTile(old, nullptr, nullptr);
            }
        }
        if (walkable[index(t.x, t.y)]) { // else water, or nothing at all
            jobs.push_back({t, index(t.x, t.y)});
        }
    }
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        for (std::size_t j = next++; j < jobs.size(); j = next++) {
            Job& job = jobs[j];
            rcConfig cfg = base;
            cfg.bmin[0] = grid.origin.x + static_cast<float>(job.tile.x) * grid.tileWorld - border;
            cfg.bmin[1] = grid.bottom;
            cfg.bmin[2] = grid.origin.y + static_cast<float>(job.tile.y) * grid.tileWorld - border;
            cfg.bmax[0] = grid.origin.x + static_cast<float>(job.tile.x + 1) * grid.tileWorld + border;
            cfg.bmax[1] = grid.top;
            cfg.bmax[2] = grid.origin.y + static_cast<float>(job.tile.y + 1) * grid.tileWorld + border;
            job.ok = BuildTile(g, triangles[job.cell], footprints[job.cell], cfg, settings, job.tile,
                               job.data, job.size);
        }
    };
    const std::size_t helpers =
        std::min<std::size_t>({jobs.size() > 0 ? jobs.size() - 1 : 0,
                               static_cast<std::size_t>(std::max(1, settings.buildThreads)) - 1,
                               static_cast<std::size_t>(HardwareThreads()) - 1});
    {
        std::vector<std::jthread> threads;
        for (std::size_t h = 0; h < helpers; ++h) {
            threads.emplace_back(work);
        }
        work();
    }
    bool ok = true;
    for (Job& job : jobs) {
        if (!job.ok) {
            ok = false;
        }
        if (!job.data) {
            continue; // all of it too near an edge or an obstacle, or a failure
        }
        ++lastBuiltTiles;
        if (!ok || dtStatusFailed(detour->mesh->addTile(job.data, job.size, DT_TILE_FREE_DATA, 0, nullptr))) {
            dtFree(job.data);
            ok = false;
        }
    }
    return ok;
}

bool NavMesh::RebuildTiles(const std::vector<NavSurface*>& surfaces, const std::vector<NavBounds>& changes) {
    if (!detour) {
        // The settings of the last build are passed back in; Build assigning them to themselves
        // changes nothing.
        return Build(surfaces, settings);
    }
    const auto began = std::chrono::steady_clock::now();
    const Grid grid = detour->grid;
    const rcConfig base = TileConfig(settings);
    // A change reaches the tiles whose border holds it: their edges and erosion see it.
    const float reach = static_cast<float>(base.borderSize) * base.cs;
    // The grid's far corner; changes beyond it, or before the origin, can't be taken into the
    // present tiles.
    const glm::vec2 far = grid.origin + glm::vec2(grid.columns, grid.rows) * grid.tileWorld;
    const auto column = [&](float x) {
        return static_cast<int>(std::floor((x - grid.origin.x) / grid.tileWorld));
    };
    const auto row = [&](float z) {
        return static_cast<int>(std::floor((z - grid.origin.y) / grid.tileWorld));
    };
    std::vector<char> marked(static_cast<std::size_t>(grid.columns * grid.rows), 0);
    // Per change, the box that holds the geometry its tiles see (their borders included).
    std::vector<NavBounds> gather;
    bool fits = true;
    for (const NavBounds& c : changes) {
        // Once false it stays false: one change outside the grid is enough for a full build.
        fits = fits && c.min.x >= grid.origin.x && c.min.z >= grid.origin.y && c.max.x <= far.x &&
               c.max.z <= far.y;
        // With tiles of 32 from 0 and a reach of 1.5, a change from x = 33 to 40 starts at 31.5,
        // so columns 0 and 1 are both marked.
        const int x0 = std::max(0, column(c.min.x - reach));
        const int y0 = std::max(0, row(c.min.z - reach));
        const int x1 = std::min(grid.columns - 1, column(c.max.x + reach));
        const int y1 = std::min(grid.rows - 1, row(c.max.z + reach));
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                marked[static_cast<std::size_t>(y * grid.columns + x)] = 1;
            }
        }
        // The box covers whole tiles and their borders, not just the change: a tile is rebuilt
        // from nothing and needs all the geometry it had, including what did not move.
        const glm::vec2 low = grid.origin + glm::vec2(x0, y0) * grid.tileWorld - reach;
        const glm::vec2 high = grid.origin + glm::vec2(x1 + 1, y1 + 1) * grid.tileWorld + reach;
        gather.push_back({{low.x, 0.0f, low.y}, {high.x, 0.0f, high.y}});
    }
    Geometry g;
    g.minUp = std::cos(glm::radians(settings.maxSlope)) - 1e-4f;
    for (NavSurface* surface : surfaces) {
        // A full build collects everything afresh, so there is no use in going on.
        if (!fits) {
            break;
        }
        if (!surface || !surface->IsActiveAndEnabled()) {
            continue;
        }
        const glm::mat4 world = surface->GetObject()->WorldMatrix();
        glm::vec3 min;
        glm::vec3 max;
        Bounds(world, min, max);
        // Heights are left out of the test, as tiles are columns that reach over the grid's full
        // height.
        const bool reaches = std::any_of(gather.begin(), gather.end(), [&](const NavBounds& box) {
            return max.x >= box.min.x && max.z >= box.min.z && min.x <= box.max.x && min.z <= box.max.z;
        });
        if (!reaches) {
            continue;
        }
        // One that pokes past the grid needs a new grid, and so does ground above or below its
        // heights (an obstacle may tower over them: what is above the headroom does not count).
        fits = min.x >= grid.origin.x - reach && min.z >= grid.origin.y - reach && max.x <= far.x + reach &&
               max.z <= far.y + reach &&
               (surface->kind != NavSurfaceKind::Walkable ||
                (min.y >= grid.bottom && max.y <= grid.top - settings.agentHeight));
        // A surface that does not fit is added as well; that does no harm, since Build starts with
        // new geometry.
        AddSurface(g, *surface->GetObject(), *surface, world);
    }
    if (!fits) {
        return Build(surfaces, settings);
    }
    std::vector<glm::ivec2> tiles;
    for (int y = 0; y < grid.rows; ++y) {
        for (int x = 0; x < grid.columns; ++x) {
            // Going by marks lists each tile once, however many changes touch it, and in the same
            // row order as a full build.
            if (marked[static_cast<std::size_t>(y * grid.columns + x)]) {
                tiles.emplace_back(x, y);
            }
        }
    }
    lastBuiltTiles = 0;
    // Raised before the outcome is known: old tiles are removed either way, so paths over them
    // must be planned again.
    ++version;
    const bool built = BuildTiles(g, tiles, true);
    if (!built) {
        Log::Warning("walkable mesh: rebuilding its tiles failed");
        // Some tiles are already gone by now, so the whole mesh is dropped. The next RebuildTiles
        // then makes a full build.
        detour.reset();
    }
    buildMilliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
    return built;
}

bool NavMesh::SamplePosition(glm::vec3 point, float maxDistance, std::uint32_t areaMask,
                             glm::vec3& found) const {
    // Written this way round, the test also refuses a distance that is not a number.
    if (!detour || !(maxDistance >= 0.0f)) {
        return false;
    }
    dtPolyRef ref = 0;
    glm::vec3 nearest;
    if (!detour->Nearest(point, glm::vec3(maxDistance), areaMask, ref, nearest)) {
        return false;
    }
    // The search box reaches further at its corners than along its axes: for a distance of 2 a
    // corner is about 3.46 away. This trims the result to a true distance.
    if (glm::length(nearest - point) > maxDistance) {
        return false;
    }
    // Written on success only; after a false return the caller's value is as it was.
    found = nearest;
    return true;
}

bool NavMesh::FindPath(glm::vec3 from, glm::vec3 to, std::uint32_t areaMask,
                       std::vector<glm::vec3>& corners) const {
    // Emptied first, so a failed search never leaves an earlier path in the caller's list.
    corners.clear();
    if (!detour) {
        return false;
    }
    // Half sizes of the search box: either end may lie up to 2 units aside and 4 above or below
    // the mesh and still be moved onto it.
    const glm::vec3 extents(2.0f, 4.0f, 2.0f);
    dtPolyRef start = 0;
    dtPolyRef end = 0;
    glm::vec3 a;
    glm::vec3 b;
    // The path runs between the moved points a and b, so its corners lie on the mesh even when the
    // points asked for do not.
    if (!detour->Nearest(from, extents, areaMask, start, a) ||
        !detour->Nearest(to, extents, areaMask, end, b)) {
        return false;
    }
    dtQueryFilter filter;
    filter.setIncludeFlags(static_cast<unsigned short>(areaMask & 0xffffu));
    dtPolyRef polygons[maxPathPolygons];
    int polygonCount = 0;
    if (dtStatusFailed(detour->query->findPath(start, end, &a.x, &b.x, &filter, polygons, &polygonCount,
                                               maxPathPolygons)) ||
        polygonCount == 0) {
        return false;
    }
    if (polygons[polygonCount - 1] != end) {
        // Unreachable: walk to the point of the last polygon nearest to the goal.
        detour->query->closestPointOnPoly(polygons[polygonCount - 1], &to.x, &b.x, nullptr);
    }
    // Room for 256 corners; a way with more is cut there, and the caller gets its first part.
    float points[maxCorners * 3];
    int pointCount = 0;
    if (dtStatusFailed(detour->query->findStraightPath(&a.x, &b.x, polygons, polygonCount, points, nullptr,
                                                       nullptr, &pointCount, maxCorners))) {
        return false;
    }
    corners.reserve(static_cast<std::size_t>(pointCount));
    for (int i = 0; i < pointCount; ++i) {
        corners.emplace_back(points[3 * i], points[3 * i + 1], points[3 * i + 2]);
    }
    // The first corner is the start as moved onto the mesh, which is why NavAgent aims at the
    // second. Start and goal at the same point give a single corner, still a success.
    return !corners.empty();
}

} // namespace engine
