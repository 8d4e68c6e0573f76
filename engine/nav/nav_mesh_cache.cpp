/*
 * Saves repeated builds by keeping the packed bytes of recent meshes next to the full input that
 * produced them. cached_nav_mesh hashes the input and, on finding an entry with equal input, loads
 * a new mesh from its bytes; otherwise it builds, loads and stores. Callers therefore own separate
 * meshes, and dropping an entry does not affect a mesh already handed out.
 */
#include "engine/nav/nav_mesh_cache.h"

#include <cstring>
#include <deque>
#include <functional>
#include <string_view>

namespace sp {

namespace {

constexpr std::size_t kKept = 8;

struct Entry {
    std::size_t hash = 0;
    NavGeometry geometry;
    NavBuildSettings settings;
    std::vector<unsigned char> data;
};

std::deque<Entry>& kept() {
    static std::deque<Entry> entries;
    return entries;
}

// Hashes raw bytes, so T must have no padding, whose stray contents could make equal values hash
// differently.
template <class T>
std::size_t mix(std::size_t h, const T* p, std::size_t n) {
    std::string_view bytes(reinterpret_cast<const char*>(p), n * sizeof(T));
    return h ^ (std::hash<std::string_view>{}(bytes) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2));
}

// A float added to NavBuildSettings must join this list, or inputs that differ only in it would
// share an entry.
const float* settings_fields(const NavBuildSettings& s, float (&out)[6]) {
    out[0] = s.cell_size;
    out[1] = s.cell_height;
    out[2] = s.agent_height;
    out[3] = s.agent_radius;
    out[4] = s.agent_climb;
    out[5] = s.max_slope;
    return out;
}

std::size_t hash_of(const NavGeometry& g, const NavBuildSettings& s) {
    std::size_t h = mix(0, g.corners.data(), g.corners.size());
    std::vector<unsigned char> walk(g.walkable.begin(), g.walkable.end());
    h = mix(h, walk.data(), walk.size());
    float f[6];
    h = mix(h, settings_fields(s, f), 6);
    return mix(h, &s.max_grid, 1);
}

bool same(const Entry& e, std::size_t hash, const NavGeometry& g, const NavBuildSettings& s) {
    float a[6], b[6];
    // The hash rejects most mismatches cheaply; the full comparison guards against collisions.
    // Comparing bytes treats 0 and -0 as different, which costs a rebuild but cannot return a
    // wrong mesh.
    return e.hash == hash && e.settings.max_grid == s.max_grid &&
           std::memcmp(settings_fields(e.settings, a), settings_fields(s, b), sizeof a) == 0 &&
           e.geometry.walkable == g.walkable && e.geometry.corners.size() == g.corners.size() &&
           std::memcmp(e.geometry.corners.data(), g.corners.data(), g.corners.size() * sizeof(glm::vec3)) == 0;
}

}  // namespace

NavMeshPtr cached_nav_mesh(const NavGeometry& geometry, const NavBuildSettings& settings, std::string& error) {
    const std::size_t hash = hash_of(geometry, settings);
    auto& entries = kept();
    for (const Entry& e : entries)
        if (same(e, hash, geometry, settings)) return load_nav_mesh(e.data, error);
    std::vector<unsigned char> data = build_nav_mesh_data(geometry, settings, error);
    if (data.empty()) return nullptr;
    NavMeshPtr mesh = load_nav_mesh(data, error);
    if (!mesh) return nullptr;
    // The oldest build goes first, and a hit does not renew an entry: a ninth distinct input drops
    // the first.
    if (entries.size() >= kKept) entries.pop_front();
    entries.push_back(Entry{hash, geometry, settings, std::move(data)});
    return mesh;
}

void clear_nav_mesh_cache() { kept().clear(); }

}  // namespace sp
