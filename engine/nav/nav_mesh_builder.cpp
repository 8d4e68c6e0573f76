/*
 * Turns a triangle list into a Detour navigation mesh in two stages. build_nav_mesh_data voxelises
 * the triangles with Recast, filters out places where an agent cannot stand, traces the rest into
 * polygons and packs them into bytes; load_nav_mesh makes a live mesh from such bytes.
 * build_nav_mesh chains the two, while a caller that keeps the bytes can load them again without a
 * new build. Failures return an empty result and put the reason in error.
 */
#include "engine/nav/nav_mesh_builder.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace sp {

namespace {

// Polygons need a flag bit because a default Detour query filter skips those whose flags are 0.
constexpr unsigned short kWalkFlag = 1;

// Frees a Recast object on whichever return path is taken. Copying is deleted because two owners
// would free the same pointer twice.
template <class T, void (*Free)(T*)>
struct RcPtr {
    T* p;
    explicit RcPtr(T* x) : p(x) {}
    ~RcPtr() { if (p) Free(p); }
    RcPtr(const RcPtr&) = delete;
    RcPtr& operator=(const RcPtr&) = delete;
    T& operator*() { return *p; }
};

}  // namespace

bool NavGeometry::any_walkable() const { return std::find(walkable.begin(), walkable.end(), true) != walkable.end(); }

void NavMeshDeleter::operator()(dtNavMesh* m) const { dtFreeNavMesh(m); }

std::vector<unsigned char> build_nav_mesh_data(const NavGeometry& g, const NavBuildSettings& s, std::string& error) {
    const int ntris = static_cast<int>(g.corners.size() / 3);
    if (ntris == 0 || !g.any_walkable()) {
        error = "no walkable geometry";
        return {};
    }
    std::vector<float> verts;
    verts.reserve(g.corners.size() * 3);
    for (auto& c : g.corners) verts.insert(verts.end(), {c.x, c.y, c.z});
    std::vector<int> tris(g.corners.size());
    // Triangles share no vertices, so the indices just count up: triangle 2 uses vertices 6, 7 and
    // 8.
    for (int i = 0; i < static_cast<int>(tris.size()); ++i) tris[i] = i;
    const int nverts = static_cast<int>(g.corners.size());

    rcConfig cfg;
    std::memset(&cfg, 0, sizeof(cfg));
    rcCalcBounds(verts.data(), nverts, cfg.bmin, cfg.bmax);
    float extent = std::max(cfg.bmax[0] - cfg.bmin[0], cfg.bmax[2] - cfg.bmin[2]);
    // The cell grows until the longer side fits the grid: 512 m over 1024 cells gives 0.5 m
    // instead of the default 0.25 m, while 100 m stays at 0.25 m. A max_grid below 16 counts as
    // 16, which also rules out a division by zero.
    cfg.cs = std::max(s.cell_size, extent / static_cast<float>(std::max(16, s.max_grid)));
    cfg.ch = s.cell_height;
    cfg.walkableSlopeAngle = s.max_slope;
    // Height and radius round up and climb rounds down, so whole cells err toward refusing a tight
    // gap or a high step. A radius of 0.4 m with 0.25 m cells becomes 2 cells, or 0.5 m.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agent_height / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agent_climb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agent_radius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // Both limits count cells, so the real area grows with cs: at 0.25 m, 64 cells cover 4 square
    // metres and 400 cover 25.
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = cfg.cs * 6.0f;
    cfg.detailSampleMaxError = cfg.ch;
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

    rcContext ctx(false);
    RcPtr<rcHeightfield, rcFreeHeightField> solid(rcAllocHeightfield());
    if (!rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
        error = "could not allocate the height field";
        return {};
    }
    // Walkable surfaces by slope; obstacles stay unwalkable but still block.
    std::vector<unsigned char> areas(ntris, RC_NULL_AREA);
    for (int t = 0; t < ntris; ++t)
        if (g.walkable[t]) rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts.data(), nverts, &tris[t * 3], 1, &areas[t]);
    if (!rcRasterizeTriangles(&ctx, verts.data(), nverts, tris.data(), areas.data(), ntris, *solid, cfg.walkableClimb)) {
        error = "could not rasterise the level";
        return {};
    }
    // This filter can make spans walkable again (low steps within the climb limit), whereas the
    // next two only rule spans out. Run after them, it could bring back ledges and low spaces they
    // had removed.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    RcPtr<rcCompactHeightfield, rcFreeCompactHeightfield> chf(rcAllocCompactHeightfield());
    // Erosion pulls the walkable area in by the agent's radius before regions are formed, so an
    // agent whose centre follows the mesh edge still clears the wall.
    if (!rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf) ||
        !rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf) || !rcBuildDistanceField(&ctx, *chf) ||
        !rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
        error = "could not build walkable regions";
        return {};
    }
    RcPtr<rcContourSet, rcFreeContourSet> cset(rcAllocContourSet());
    RcPtr<rcPolyMesh, rcFreePolyMesh> pmesh(rcAllocPolyMesh());
    RcPtr<rcPolyMeshDetail, rcFreePolyMeshDetail> dmesh(rcAllocPolyMeshDetail());
    if (!rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset) ||
        !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh) ||
        !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh)) {
        error = "could not build polygons";
        return {};
    }
    // Erosion and the minimum region size can leave nothing even when the input had walkable
    // triangles.
    if (pmesh.p->npolys == 0) {
        error = "no walkable area is large enough for an agent";
        return {};
    }
    for (int i = 0; i < pmesh.p->npolys; ++i) pmesh.p->flags[i] = pmesh.p->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;

    dtNavMeshCreateParams params;
    std::memset(&params, 0, sizeof(params));
    params.verts = pmesh.p->verts;
    params.vertCount = pmesh.p->nverts;
    params.polys = pmesh.p->polys;
    params.polyAreas = pmesh.p->areas;
    params.polyFlags = pmesh.p->flags;
    params.polyCount = pmesh.p->npolys;
    params.nvp = pmesh.p->nvp;
    params.detailMeshes = dmesh.p->meshes;
    params.detailVerts = dmesh.p->verts;
    params.detailVertsCount = dmesh.p->nverts;
    params.detailTris = dmesh.p->tris;
    params.detailTriCount = dmesh.p->ntris;
    params.walkableHeight = s.agent_height;
    params.walkableRadius = s.agent_radius;
    params.walkableClimb = s.agent_climb;
    rcVcopy(params.bmin, pmesh.p->bmin);
    rcVcopy(params.bmax, pmesh.p->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) {
        error = "could not pack the navigation mesh";
        return {};
    }
    // The packed block comes from Detour's allocator, so it is copied out and released with dtFree
    // rather than delete.
    std::vector<unsigned char> out(data, data + size);
    dtFree(data);
    return out;
}

NavMeshPtr load_nav_mesh(const std::vector<unsigned char>& data, std::string& error) {
    // Detour owns (and frees) the bytes it loads, so it gets its own copy.
    auto* bytes = static_cast<unsigned char*>(dtAlloc(static_cast<int>(data.size()), DT_ALLOC_PERM));
    if (!bytes) {
        error = "could not allocate the navigation mesh";
        return nullptr;
    }
    std::memcpy(bytes, data.data(), data.size());
    NavMeshPtr mesh(dtAllocNavMesh());
    // Detour takes over the bytes only when init succeeds; on failure they are still ours and must
    // be freed here.
    if (!mesh || dtStatusFailed(mesh->init(bytes, static_cast<int>(data.size()), DT_TILE_FREE_DATA))) {
        dtFree(bytes);
        error = "could not load the navigation mesh";
        return nullptr;
    }
    return mesh;
}

NavMeshPtr build_nav_mesh(const NavGeometry& g, const NavBuildSettings& s, std::string& error) {
    std::vector<unsigned char> data = build_nav_mesh_data(g, s, error);
    return data.empty() ? nullptr : load_nav_mesh(data, error);
}

}  // namespace sp
