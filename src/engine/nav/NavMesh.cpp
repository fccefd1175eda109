#include "engine/nav/NavMesh.h"

#include "engine/core/Log.h"
#include "engine/nav/NavSurface.h"
#include "engine/render/Shape.h"
#include "engine/scene/Scene.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <limits>

namespace engine {

namespace {

constexpr int maxPathPolygons = 1024;
constexpr int maxCorners = 256;

// An obstacle seen from above: its outline (convex, x and z) and the heights it spans.
struct Footprint {
    std::vector<float> outline; // x, y, z per corner; y unused
    float bottom;
    float top;
};

// The triangles of every surface in world space, with a Recast area per triangle, and the
// footprints of the obstacles. Triangles only give an obstacle's skin: the ground inside a
// building would stay walkable without its footprint cut out.
struct Geometry {
    std::vector<float> vertices;
    std::vector<int> triangles;
    std::vector<unsigned char> areas;
    std::vector<Footprint> footprints;
    bool anyWalkable = false;

    int Add(const glm::vec3& v) {
        vertices.insert(vertices.end(), {v.x, v.y, v.z});
        return static_cast<int>(vertices.size() / 3 - 1);
    }
};

// Adds a face of local corners `corners` (a convex fan) with local normal `normal`.
void AddFace(Geometry& g, const glm::mat4& world, const glm::mat3& normals,
             const std::vector<glm::vec3>& corners, glm::vec3 normal, unsigned char walkableArea,
             float minUp) {
    const glm::vec3 n = glm::normalize(normals * normal);
    const unsigned char area = walkableArea != RC_NULL_AREA && n.y >= minUp ? walkableArea : RC_NULL_AREA;
    const int first = static_cast<int>(g.vertices.size() / 3);
    for (const glm::vec3& c : corners) {
        g.Add(glm::vec3(world * glm::vec4(c, 1.0f)));
    }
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
            n[axis] = side * 2.0f;
            const int u = (axis + 1) % 3;
            const int v = (axis + 2) % 3;
            std::vector<glm::vec3> corners(4, glm::vec3(0.0f));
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
    constexpr int sides = 24;
    std::vector<glm::vec3> top, bottom;
    for (int i = 0; i < sides; ++i) {
        const float a = glm::two_pi<float>() * static_cast<float>(i) / sides;
        const float b = glm::two_pi<float>() * static_cast<float>(i + 1) / sides;
        const glm::vec3 pa(0.5f * std::cos(a), 0.0f, 0.5f * std::sin(a));
        const glm::vec3 pb(0.5f * std::cos(b), 0.0f, 0.5f * std::sin(b));
        top.push_back(pa + glm::vec3(0.0f, 0.5f, 0.0f));
        bottom.push_back(pa - glm::vec3(0.0f, 0.5f, 0.0f));
        const glm::vec3 mid = glm::normalize(pa + pb);
        AddFace(g, world, normals,
                {pa - glm::vec3(0.0f, 0.5f, 0.0f), pb - glm::vec3(0.0f, 0.5f, 0.0f),
                 pb + glm::vec3(0.0f, 0.5f, 0.0f), pa + glm::vec3(0.0f, 0.5f, 0.0f)},
                mid, area, minUp);
    }
    AddFace(g, world, normals, top, {0.0f, 1.0f, 0.0f}, area, minUp);
    AddFace(g, world, normals, bottom, {0.0f, -1.0f, 0.0f}, area, minUp);
}

// The convex outline, seen from above, of the corners from `first` on (Andrew's monotone chain).
void AddFootprint(Geometry& g, std::size_t first) {
    std::vector<glm::vec2> points;
    float bottom = std::numeric_limits<float>::max();
    float top = std::numeric_limits<float>::lowest();
    for (std::size_t i = first; i < g.vertices.size(); i += 3) {
        points.emplace_back(g.vertices[i], g.vertices[i + 2]);
        bottom = std::min(bottom, g.vertices[i + 1]);
        top = std::max(top, g.vertices[i + 1]);
    }
    std::sort(points.begin(), points.end(),
              [](const glm::vec2& a, const glm::vec2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    const auto cross = [](const glm::vec2& o, const glm::vec2& a, const glm::vec2& b) {
        return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
    };
    std::vector<glm::vec2> hull(2 * points.size());
    std::size_t k = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], points[i]) <= 0.0f) {
            --k;
        }
        hull[k++] = points[i];
    }
    for (std::size_t i = points.size() - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && cross(hull[k - 2], hull[k - 1], points[i]) <= 0.0f) {
            --k;
        }
        hull[k++] = points[i];
    }
    hull.resize(k > 0 ? k - 1 : 0);
    if (hull.size() < 3) {
        return; // seen edge-on from above: its triangles are all there is
    }
    Footprint f{{}, bottom, top};
    for (const glm::vec2& p : hull) {
        f.outline.insert(f.outline.end(), {p.x, 0.0f, p.y});
    }
    g.footprints.push_back(std::move(f));
}

void AddSurface(Geometry& g, const Object& object, const NavSurface& surface, const glm::mat4& world,
                float minUp) {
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
                {0.0f, 1.0f, 0.0f}, area, minUp);
        break;
    case ShapeKind::Cylinder:
    case ShapeKind::Cone:
        AddCylinder(g, world, normals, area, minUp);
        break;
    default: // boxes, and the bounds of round solids
        AddBox(g, world, normals, area, minUp);
        break;
    }
    if (surface.kind == NavSurfaceKind::Obstacle) {
        AddFootprint(g, first);
    }
}

void Gather(Geometry& g, const Object& object, const glm::mat4& parentWorld, float minUp) {
    if (!object.ActiveSelf() || object.IsDestroyed()) {
        return;
    }
    const glm::mat4 world = parentWorld * object.transform.Matrix();
    if (const auto* surface = object.GetComponent<NavSurface>()) {
        AddSurface(g, object, *surface, world, minUp);
    }
    for (const Object* child : object.Children()) {
        Gather(g, *child, world, minUp);
    }
}

// Recast's working data, freed however the build ends.
struct RecastParts {
    rcHeightfield* solid = rcAllocHeightfield();
    rcCompactHeightfield* compact = rcAllocCompactHeightfield();
    rcContourSet* contours = rcAllocContourSet();
    rcPolyMesh* polygons = rcAllocPolyMesh();
    rcPolyMeshDetail* detail = rcAllocPolyMeshDetail();
    ~RecastParts() {
        rcFreeHeightField(solid);
        rcFreeCompactHeightfield(compact);
        rcFreeContourSet(contours);
        rcFreePolyMesh(polygons);
        rcFreePolyMeshDetail(detail);
    }
};

} // namespace

struct NavMesh::Detour {
    dtNavMesh* mesh = dtAllocNavMesh();
    dtNavMeshQuery* query = dtAllocNavMeshQuery();
    ~Detour() {
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(mesh);
    }

    bool Nearest(const glm::vec3& point, const glm::vec3& extents, std::uint32_t mask, dtPolyRef& ref,
                 glm::vec3& nearest) const {
        dtQueryFilter filter;
        filter.setIncludeFlags(static_cast<unsigned short>(mask & 0xffffu));
        ref = 0;
        const dtStatus status = query->findNearestPoly(&point.x, &extents.x, &filter, &ref, &nearest.x);
        return dtStatusSucceed(status) && ref != 0;
    }
};

NavMesh::NavMesh() = default;
NavMesh::~NavMesh() = default;

void NavMesh::Clear() {
    detour.reset();
    ++version;
}

bool NavMesh::IsBuilt() const {
    return detour != nullptr;
}

std::size_t NavMesh::PolygonCount() const {
    if (!detour) {
        return 0;
    }
    const dtNavMesh& mesh = *detour->mesh;
    std::size_t count = 0;
    for (int i = 0; i < mesh.getMaxTiles(); ++i) {
        const dtMeshTile* tile = mesh.getTile(i);
        if (tile && tile->header) {
            count += static_cast<std::size_t>(tile->header->polyCount);
        }
    }
    return count;
}

bool NavMesh::Build(const Scene& scene, const NavMeshSettings& wanted) {
    const auto began = std::chrono::steady_clock::now();
    Clear();
    settings = wanted;
    const float minUp = std::cos(glm::radians(settings.maxSlope)) - 1e-4f;
    Geometry g;
    for (const Object* root : scene.Roots()) {
        Gather(g, *root, glm::mat4(1.0f), minUp);
    }
    if (!g.anyWalkable) {
        return false; // nothing to walk on: no mesh, and nothing wrong
    }
    const auto fail = [&](const char* step) {
        Log::Warning(std::string("walkable mesh of scene \"") + scene.Name() + "\": " + step + " failed");
        detour.reset();
        return false;
    };

    rcConfig cfg{};
    cfg.cs = settings.cellSize;
    cfg.ch = settings.cellHeight;
    cfg.walkableSlopeAngle = settings.maxSlope;
    cfg.walkableHeight = static_cast<int>(std::ceil(settings.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(settings.agentClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    cfg.detailSampleDist = 6.0f * cfg.cs;
    cfg.detailSampleMaxError = cfg.ch;
    const int vertexCount = static_cast<int>(g.vertices.size() / 3);
    const int triangleCount = static_cast<int>(g.areas.size());
    rcCalcBounds(g.vertices.data(), vertexCount, cfg.bmin, cfg.bmax);
    cfg.bmax[1] += settings.agentHeight; // headroom above the highest surface
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

    rcContext ctx(false);
    RecastParts parts;
    if (!rcCreateHeightfield(&ctx, *parts.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
        return fail("the height field");
    }
    if (!rcRasterizeTriangles(&ctx, g.vertices.data(), vertexCount, g.triangles.data(), g.areas.data(),
                              triangleCount, *parts.solid, cfg.walkableClimb)) {
        return fail("rasterising");
    }
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *parts.solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *parts.solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *parts.solid);
    if (!rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *parts.solid,
                                   *parts.compact)) {
        return fail("the compact height field");
    }
    // Obstacles are solid: nothing under or inside one is walkable, from a step below its base up
    // to its top. Marked before the erosion, so that walkers keep their radius from them too.
    for (const Footprint& f : g.footprints) {
        rcMarkConvexPolyArea(&ctx, f.outline.data(), static_cast<int>(f.outline.size() / 3),
                             f.bottom - settings.agentClimb, f.top, RC_NULL_AREA, *parts.compact);
    }
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *parts.compact) ||
        !rcBuildDistanceField(&ctx, *parts.compact) ||
        !rcBuildRegions(&ctx, *parts.compact, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
        return fail("the regions");
    }
    if (!rcBuildContours(&ctx, *parts.compact, cfg.maxSimplificationError, cfg.maxEdgeLen, *parts.contours) ||
        !rcBuildPolyMesh(&ctx, *parts.contours, cfg.maxVertsPerPoly, *parts.polygons) ||
        !rcBuildPolyMeshDetail(&ctx, *parts.polygons, *parts.compact, cfg.detailSampleDist,
                               cfg.detailSampleMaxError, *parts.detail)) {
        return fail("the polygons");
    }
    rcPolyMesh& pm = *parts.polygons;
    if (pm.npolys == 0) {
        return fail("finding any walkable polygon");
    }
    // Recast areas are 1 + our area (0 means "not walkable" there); Detour gets our area, and a
    // flag bit per area so that query filters select areas by mask.
    for (int i = 0; i < pm.npolys; ++i) {
        const int ours = pm.areas[i] == RC_WALKABLE_AREA ? 0 : std::max(0, pm.areas[i] - 1);
        pm.areas[i] = static_cast<unsigned char>(ours);
        pm.flags[i] = static_cast<unsigned short>(1u << std::min(ours, 15));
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
    params.walkableHeight = settings.agentHeight;
    params.walkableRadius = settings.agentRadius;
    params.walkableClimb = settings.agentClimb;
    rcVcopy(params.bmin, pm.bmin);
    rcVcopy(params.bmax, pm.bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&params, &data, &dataSize)) {
        return fail("packing the mesh");
    }
    detour = std::make_unique<Detour>();
    if (dtStatusFailed(detour->mesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
        dtFree(data);
        return fail("loading the mesh");
    }
    if (dtStatusFailed(detour->query->init(detour->mesh, 4096))) {
        return fail("the query");
    }
    buildMilliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
    return true;
}

bool NavMesh::SamplePosition(glm::vec3 point, float maxDistance, std::uint32_t areaMask,
                             glm::vec3& found) const {
    if (!detour || !(maxDistance >= 0.0f)) {
        return false;
    }
    dtPolyRef ref = 0;
    glm::vec3 nearest;
    if (!detour->Nearest(point, glm::vec3(maxDistance), areaMask, ref, nearest)) {
        return false;
    }
    if (glm::length(nearest - point) > maxDistance) {
        return false;
    }
    found = nearest;
    return true;
}

bool NavMesh::FindPath(glm::vec3 from, glm::vec3 to, std::uint32_t areaMask,
                       std::vector<glm::vec3>& corners) const {
    corners.clear();
    if (!detour) {
        return false;
    }
    const glm::vec3 extents(2.0f, 4.0f, 2.0f);
    dtPolyRef start = 0;
    dtPolyRef end = 0;
    glm::vec3 a;
    glm::vec3 b;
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
    return !corners.empty();
}

} // namespace engine
