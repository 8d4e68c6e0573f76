#pragma once
// An agent walking on the navigation mesh. Its object's position follows the agent; moving the
// object by hand puts the agent there. A destination off the mesh or out of reach leaves the
// agent where it is, with one log line until a destination works again.

#include <glm/glm.hpp>
#include <optional>

#include "engine/core/component.h"

namespace sp {

class NavWorld;

class NavAgent : public Component {
    SP_COMPONENT(NavAgent)
public:
    NavAgent() = default;
    explicit NavAgent(float speed) : speed_(speed) {}
    ~NavAgent() override;

    float speed() const { return speed_; }
    void set_speed(float s);
    float acceleration() const { return acceleration_; }
    void set_acceleration(float a);
    float radius() const { return radius_; }
    float height() const { return height_; }
    void set_size(float radius, float height);
    // Close enough to the destination to count as there.
    float stopping_distance = 0.1f;
    // Turn the object to face where it walks.
    bool update_rotation = true;

    // False when the destination is off the mesh or cannot be reached (the agent stays).
    bool set_destination(const glm::vec3& target);
    std::optional<glm::vec3> destination() const { return destination_; }
    // Stop keeps the destination; resume heads for it again.
    void stop();
    void resume();
    bool is_stopped() const { return stopped_; }
    // On the mesh, in the crowd.
    bool on_mesh() const { return index_ >= 0; }
    // Walking toward a destination it has not reached yet.
    bool has_path() const;
    float remaining_distance() const;
    glm::vec3 velocity() const;
    std::optional<glm::vec3> nearest_point_on_mesh(const glm::vec3& p, float max_distance = 2.0f) const;
    // Puts the agent (and its object) at a point of the mesh.
    bool warp(const glm::vec3& p);

    void on_enable() override;
    void on_disable() override;
    void on_destroy() override;

private:
    friend class NavWorld;
    void complain(const char* what, const glm::vec3& where);

    NavWorld* nav_ = nullptr;
    int index_ = -1;
    float speed_ = 3.5f;
    float acceleration_ = 8.0f;
    float radius_ = 0.4f;
    float height_ = 1.8f;
    std::optional<glm::vec3> destination_;
    bool stopped_ = false;
    bool complained_ = false;
    bool warned_off_mesh_ = false;
    std::uint64_t synced_version_ = ~0ull;
    glm::vec3 synced_position_{0.0f};  // where the crowd last had it
};

}  // namespace sp
