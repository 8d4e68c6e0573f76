/*
 * Finds a navigation mesh for the given geometry and settings, trying the cheapest source first. A
 * request is compared with the builds kept in memory, then looked up by key in the baked folders
 * and the cache folder, and built only when those fail. What was found or built is kept as packed
 * data, from which each caller gets a mesh of its own. While baking, the folders are not read and
 * new builds go to the bake folder. All state is process-wide and has no lock, so calls must not
 * overlap between threads.
 */
#include "engine/nav/nav_mesh_cache.h"

#include <DetourNavMesh.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <fmt/format.h>
#include <fstream>
#include <functional>
#include <random>
#include <string_view>
#include <system_error>

#include <xxhash.h>

#include "engine/core/log.h"

namespace sp {

namespace {

// Each entry holds a whole level's geometry as well as its mesh, so the number is bounded. The
// oldest entry goes first; a hit does not renew its place.
constexpr std::size_t kKept = 8;

// The full input is kept beside its hash so that two inputs with equal hashes are still told
// apart.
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

// Hashes raw bytes, so T must have no padding. The running hash goes into the result, which makes
// the order of calls matter.
template <class T>
std::size_t mix(std::size_t h, const T* p, std::size_t n) {
    std::string_view bytes(reinterpret_cast<const char*>(p), n * sizeof(T));
    return h ^ (std::hash<std::string_view>{}(bytes) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2));
}

// Lays the float settings side by side so they can be hashed and compared as bytes. max_grid is an
// int and is handled separately by each caller. A new setting that affects the mesh must be added
// here or there, or a mesh built with another value would be reused.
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
    // std::vector<bool> packs its flags and has no data(), so they are widened to a byte each.
    std::vector<unsigned char> walk(g.walkable.begin(), g.walkable.end());
    h = mix(h, walk.data(), walk.size());
    float f[6];
    h = mix(h, settings_fields(s, f), 6);
    return mix(h, &s.max_grid, 1);
}

// The hash rejects nearly every mismatch cheaply, and the corner counts are compared before memcmp
// so it never reads past the shorter array. Comparison is by bits: 0.0 and -0.0 differ, which
// costs a rebuild but never gives a wrong mesh.
bool same(const Entry& e, std::size_t hash, const NavGeometry& g, const NavBuildSettings& s) {
    float a[6], b[6];
    return e.hash == hash && e.settings.max_grid == s.max_grid &&
           std::memcmp(settings_fields(e.settings, a), settings_fields(s, b), sizeof a) == 0 &&
           e.geometry.walkable == g.walkable && e.geometry.corners.size() == g.corners.size() &&
           std::memcmp(e.geometry.corners.data(), g.corners.data(), g.corners.size() * sizeof(glm::vec3)) == 0;
}

// ---------------------------------------------------------------- on disk

std::filesystem::path& disk_dir() {
    static std::filesystem::path dir;
    return dir;
}

std::vector<std::filesystem::path>& baked_dirs() {
    static std::vector<std::filesystem::path> dirs;
    return dirs;
}

struct Baking {
    bool on = false;
    std::filesystem::path dir;
    std::vector<std::uint64_t> keys;
};

Baking& baking() {
    static Baking b;
    return b;
}

int& builds() {
    static int n = 0;
    return n;
}

// XXH3: stable from run to run and build to build, unlike std::hash, and fast enough to key a
// whole level's geometry inside a load.
struct Digest {
    // Owned by this object and freed once, which is why copying is deleted.
    XXH3_state_t* state = XXH3_createState();
    Digest() { XXH3_64bits_reset(state); }
    ~Digest() { XXH3_freeState(state); }
    Digest(const Digest&) = delete;
    Digest& operator=(const Digest&) = delete;
    void add(const void* p, std::size_t n) { XXH3_64bits_update(state, p, n); }
    template <class T>
    void add(const T& v) { add(&v, sizeof v); }
    std::uint64_t value() const { return XXH3_64bits_digest(state); }
};
// Bumped whenever the builder's output for the same input changes.
constexpr std::uint32_t kFormat = 2;
constexpr char kMagic[8] = {'S', 'P', 'N', 'A', 'V', 'M', 'S', 'H'};

// Written and read as raw memory: 8 + 4 + 4 + 8 + 8 + 8 = 40 bytes with no padding. Changing the
// layout makes existing files unreadable, so kFormat must change with it.
struct FileHeader {
    char magic[8];
    std::uint32_t format;
    std::uint32_t detour_version;
    std::uint64_t key;
    std::uint64_t size;
    std::uint64_t checksum;
};

std::uint64_t checksum_of(const std::vector<unsigned char>& data) { return XXH3_64bits(data.data(), data.size()); }

// The mesh data filed under `key`, or empty: no file (quietly), or one that does not read back
// whole (with a warning; the next place is tried, and at last it is rebuilt and cached).
std::vector<unsigned char> read_cached(const std::filesystem::path& file, std::uint64_t key, const char* kind) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return {};
    FileHeader h{};
    std::vector<unsigned char> data;
    bool whole = false;
    // The size is checked to be under 1 GiB before the buffer is allocated, so a damaged header
    // cannot ask for a huge one.
    if (in.read(reinterpret_cast<char*>(&h), sizeof h) && std::memcmp(h.magic, kMagic, sizeof kMagic) == 0 &&
        h.format == kFormat && h.detour_version == DT_NAVMESH_VERSION && h.key == key && h.size > 0 &&
        h.size < (std::uint64_t{1} << 30)) {
        data.resize(static_cast<std::size_t>(h.size));
        // Reaching the end of the file right after the data matters too: a file with extra bytes
        // is refused like one cut short.
        whole = in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(data.size())) &&
                in.peek() == std::ifstream::traits_type::eof() && checksum_of(data) == h.checksum;
    }
    if (whole) return data;
    log::warn("navigation: the {} mesh '{}' is damaged or out of date; not using it", kind, file.string());
    return {};
}

void write_cached(const std::filesystem::path& dir, std::uint64_t key, const std::vector<unsigned char>& data) {
    std::error_code ec;
    // A failure here needs no check of its own, since opening the temporary file then fails and
    // gives the warning below.
    std::filesystem::create_directories(dir, ec);
    const std::filesystem::path file = nav_mesh_cache_file(dir, key);
    // A name of its own, so runs writing the same mesh at once never share a half-written file.
    std::random_device rd;
    const std::filesystem::path temp = file.string() + fmt::format(".{}-{:08x}.tmp", getpid(), rd());
    FileHeader h{};
    std::memcpy(h.magic, kMagic, sizeof kMagic);
    h.format = kFormat;
    h.detour_version = DT_NAVMESH_VERSION;
    h.key = key;
    h.size = data.size();
    h.checksum = checksum_of(data);
    bool written = false;
    {
        // The inner scope closes the stream before the rename. The temporary file lies in the same
        // folder as the final one, so the rename replaces the name in one step and readers see the
        // old file or the whole new one.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        written = out && out.write(reinterpret_cast<const char*>(&h), sizeof h) &&
                  out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size())) &&
                  out.flush();
    }
    if (written) std::filesystem::rename(temp, file, ec);
    if (!written || ec) {
        std::filesystem::remove(temp, ec);
        log::warn("navigation: cannot keep the built mesh in '{}'; the next run builds it again", dir.string());
    }
}

}  // namespace

void set_nav_mesh_cache_dir(const std::filesystem::path& dir) { disk_dir() = dir; }
std::filesystem::path nav_mesh_cache_dir() { return disk_dir(); }
void set_baked_nav_mesh_dirs(std::vector<std::filesystem::path> dirs) { baked_dirs() = std::move(dirs); }
const std::vector<std::filesystem::path>& baked_nav_mesh_dirs() { return baked_dirs(); }

void bake_nav_meshes_into(const std::filesystem::path& dir) {
    baking().on = !dir.empty();
    baking().dir = dir;
    // Ending a bake clears the keys as well, so read them before passing an empty folder.
    baking().keys.clear();
    // A mesh kept from before would be served from memory and never written into the bake folder.
    kept().clear();
}
const std::vector<std::uint64_t>& nav_mesh_keys_baked() { return baking().keys; }

std::uint64_t nav_mesh_key(const NavGeometry& g, const NavBuildSettings& s) {
    Digest d;
    const std::uint64_t corners = g.corners.size();
    // The count goes in first, so corner bytes and walkable flags cannot run together into the
    // same stream for different inputs. Changing the order or width of any field gives every input
    // a new key, and existing files are no longer found.
    d.add(corners);
    d.add(g.corners.data(), g.corners.size() * sizeof(glm::vec3));
    std::vector<unsigned char> walk(g.walkable.begin(), g.walkable.end());
    d.add(walk.data(), walk.size());
    float fields[6];
    d.add(settings_fields(s, fields), sizeof fields);
    const std::int32_t grid = s.max_grid;
    d.add(grid);
    return d.value();
}

std::filesystem::path nav_mesh_cache_file(const std::filesystem::path& dir, std::uint64_t key) {
    // Padded to 16 hex digits: key 255 gives navmesh-00000000000000ff.bin.
    return dir / fmt::format("navmesh-{:016x}.bin", key);
}

NavMeshPtr cached_nav_mesh(const NavGeometry& geometry, const NavBuildSettings& settings, std::string& error) {
    const std::size_t hash = hash_of(geometry, settings);
    auto& entries = kept();
    Baking& bake = baking();
    const std::filesystem::path dir = bake.on ? bake.dir : disk_dir();
    const bool on_disk = !dir.empty() || (!bake.on && !baked_dirs().empty());
    // Digesting a whole level takes time, so it is skipped when no folder is in use; the 0 is then
    // never looked up or written.
    const std::uint64_t key = on_disk ? nav_mesh_key(geometry, settings) : 0;
    auto baked_key = [&] {
        if (bake.on && std::find(bake.keys.begin(), bake.keys.end(), key) == bake.keys.end()) bake.keys.push_back(key);
    };
    for (const Entry& e : entries)
        if (same(e, hash, geometry, settings)) {
            // A repeated scene while baking still reports its key, though its mesh was built by an
            // earlier request.
            baked_key();
            return load_nav_mesh(e.data, error);
        }
    std::vector<unsigned char> data;
    NavMeshPtr mesh;
    // Baked with the build first, then what an earlier run cached; a bake builds everything anew.
    if (!bake.on) {
        for (const auto& baked : baked_dirs()) {
            if (mesh) break;
            data = read_cached(nav_mesh_cache_file(baked, key), key, "baked");
            // Data can pass its checksum and still be refused by Detour; mesh then stays null and
            // the next place is tried.
            if (!data.empty()) mesh = load_nav_mesh(data, error);
        }
        if (!mesh && !dir.empty()) {
            data = read_cached(nav_mesh_cache_file(dir, key), key, "cached");
            if (!data.empty()) mesh = load_nav_mesh(data, error);
        }
    }
    if (!mesh) {
        data = build_nav_mesh_data(geometry, settings, error);
        // Counted before the result is checked, so failed builds count too. They are not kept, and
        // the same input is tried again next time.
        ++builds();
        if (data.empty()) return nullptr;
        mesh = load_nav_mesh(data, error);
        if (!mesh) return nullptr;
        if (!dir.empty()) write_cached(dir, key, data);
    }
    baked_key();
    if (entries.size() >= kKept) entries.pop_front();
    // The data is moved away here, so loading and writing it must come first. Meshes read from
    // disk are kept too, which spares the next request the file.
    entries.push_back(Entry{hash, geometry, settings, std::move(data)});
    return mesh;
}

void clear_nav_mesh_cache() { kept().clear(); }
int nav_mesh_builds() { return builds(); }

}  // namespace sp
