#pragma once
// Navigation for one scene, on Recast and Detour. Install once per world:
//   world.add_system(std::make_unique<sp::NavWorld>());
// When a scene has loaded it builds a navigation mesh from the scene's static solid colliders:
// those on or under a NavSurface are walkable, the rest are obstacles. Agents walk on a Detour
// crowd every frame of game time (so they stand still while the time scale is 0).

#include <array>
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/world.h"
#include "engine/nav/nav_mesh_builder.h"

class dtCrowd;
struct dtCrowdAgent;
class dtNavMeshQuery;
class dtQueryFilter;

namespace sp {

class NavAgent;

class NavWorld : public WorldSystem {
public:
    explicit NavWorld(NavBuildSettings settings = {});
    ~NavWorld() override;
    NavWorld(const NavWorld&) = delete;
    NavWorld& operator=(const NavWorld&) = delete;

    static NavWorld* of(const World& w) { return w.system<NavWorld>(); }

    const NavBuildSettings& settings() const { return settings_; }
    void set_settings(const NavBuildSettings& s) { settings_ = s; }
    // Builds from the world's current colliders (scene loads do this on their own). False, with a
    // log line, when there is nothing to walk on.
    bool build(World& world);
    void clear();
    bool has_mesh() const { return mesh_ != nullptr; }

    // The closest point of the mesh within max_distance of p (horizontally and vertically).
    std::optional<glm::vec3> nearest_point(const glm::vec3& p, float max_distance = 2.0f) const;
    // Whether a walk from a to b ends at b (both snapped to the mesh).
    bool reachable(const glm::vec3& a, const glm::vec3& b) const;

    void on_scene_unloading(World&) override { clear(); }
    void on_scene_loaded(World& w) override { build(w); }
    void before_frame(World& w) override;

    // Used by NavAgent.
    void add(NavAgent& a);
    void remove(NavAgent& a);
    void place(NavAgent& a);     // (re)enter the crowd at the object's position
    void unplace(NavAgent& a);   // leave the crowd
    bool steer(NavAgent& a);     // head for the agent's destination; false when it cannot
    void halt(NavAgent& a);      // drop the current move target
    void retune(NavAgent& a);    // speed and size changed
    dtCrowd* crowd() const { return crowd_; }

    // Leaves agents that stand still with nobody near out of the crowd's update (they come back
    // the moment anything could move them); off, every agent is worked out every frame.
    bool rest_still_agents = true;
    // Agents the last update left in the crowd's update (the others rest), for tests and figures.
    int agents_updated() const { return updated_; }

private:
    // An agent standing still with nobody near would be worked out by the crowd to stand still
    // again: it is left out of the update (it still counts as an obstacle) until something
    // touches it or another agent comes near.
    struct Rest {
        float pos[3] = {0.0f, 0.0f, 0.0f};  // before the update it took part in
        bool still_before = false;           // no target, no velocity before that update
        bool at_rest = false;                // and the update changed nothing
        bool parked = false;                 // left out of the current update
    };
    void stir(int index);  // something changed an agent: it takes part in the next update
    void park_resting();
    void note_rest();

    unsigned long long poly_near(const glm::vec3& p, float reach, glm::vec3* snapped) const;
    // Recast's surface sits about one cell above the geometry; objects stand on the geometry.
    glm::vec3 to_world(const glm::vec3& mesh_point) const { return mesh_point - glm::vec3(0.0f, settings_.cell_height, 0.0f); }

    NavBuildSettings settings_;
    NavMeshPtr mesh_;
    dtNavMeshQuery* query_ = nullptr;
    dtCrowd* crowd_ = nullptr;
    std::unique_ptr<dtQueryFilter> filter_;
    std::vector<NavAgent*> agents_;
    mutable std::vector<unsigned int> path_;  // scratch for path checks (Detour polygon refs)
    static constexpr int kMaxAgents = 128;
    std::array<Rest, kMaxAgents> rest_{};
    std::array<dtCrowdAgent*, kMaxAgents> slots_{};  // the crowd's agents, by index
    std::vector<int> movers_, parked_;  // scratch of park_resting, sized at construction
    int updated_ = 0;
    unsigned updates_ = 0;  // crowd updates since the mesh was built
};

}  // namespace sp
