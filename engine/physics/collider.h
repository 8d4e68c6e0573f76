#pragma once
// Colliders: the solid or trigger shapes of an object. A collider moves with the nearest rigid body
// at or above its object (several colliders under one body form one compound body); with no body
// it is static and follows its object's transform. Its layer is its object's layer.

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/physics/physics_types.h"

class btCollisionShape;

namespace sp {

namespace detail { struct ColliderSlot; }
class PhysicsWorld;

class Collider : public Component {
public:
    Collider();
    ~Collider() override;
    // Unique for the process; pairs of colliders are keyed by it.
    std::uint64_t id() const { return id_; }

    bool is_trigger() const { return trigger_; }
    void set_trigger(bool on);
    // Offset of the shape from the object's origin, in the object's local space.
    glm::vec3 center() const { return center_; }
    void set_center(const glm::vec3& c);
    int layer() const;
    // The body this collider moves with, or null while it is static or not in a physics world.
    RigidBody* attached_rigid_body() const;
    // Re-reads ownership and scale, e.g. after moving the object under another body.
    void refresh();

    // World-space triangles of the solid shape (three corners each), for navigation building.
    virtual void append_world_triangles(std::vector<glm::vec3>& out) const = 0;

    void on_enable() override;
    void on_disable() override;
    void on_destroy() override;

protected:
    // A scaled Bullet shape for this collider's settings.
    virtual std::unique_ptr<btCollisionShape> make_shape(const glm::vec3& scale) const = 0;
    // Local-space volume estimate, used to place the centre of mass of compound bodies.
    virtual float volume(const glm::vec3& scale) const = 0;
    // Call after any setting that changes the shape.
    void shape_changed();
    // Corners of an object-local box, as world triangles.
    void append_box_triangles(const glm::vec3& local_center, const glm::vec3& half, std::vector<glm::vec3>& out) const;

private:
    friend class PhysicsWorld;
    PhysicsWorld* physics_ = nullptr;
    detail::ColliderSlot* slot_ = nullptr;
    std::uint64_t id_;
    bool trigger_ = false;
    glm::vec3 center_{0.0f};
};

class BoxCollider : public Collider {
    SP_COMPONENT(BoxCollider)
public:
    BoxCollider() = default;
    explicit BoxCollider(const glm::vec3& size, const glm::vec3& center = glm::vec3(0.0f)) : size_(size) { set_center(center); }
    glm::vec3 size() const { return size_; }
    void set_size(const glm::vec3& s) { size_ = s; shape_changed(); }
    void append_world_triangles(std::vector<glm::vec3>& out) const override;

protected:
    std::unique_ptr<btCollisionShape> make_shape(const glm::vec3& scale) const override;
    float volume(const glm::vec3& scale) const override;

private:
    glm::vec3 size_{1.0f};
};

class SphereCollider : public Collider {
    SP_COMPONENT(SphereCollider)
public:
    SphereCollider() = default;
    explicit SphereCollider(float radius) : radius_(radius) {}
    float radius() const { return radius_; }
    void set_radius(float r) { radius_ = r; shape_changed(); }
    void append_world_triangles(std::vector<glm::vec3>& out) const override;

protected:
    std::unique_ptr<btCollisionShape> make_shape(const glm::vec3& scale) const override;
    float volume(const glm::vec3& scale) const override;

private:
    float radius_ = 0.5f;
};

// Upright capsule: height is the full length including both caps.
class CapsuleCollider : public Collider {
    SP_COMPONENT(CapsuleCollider)
public:
    CapsuleCollider() = default;
    CapsuleCollider(float radius, float height) : radius_(radius), height_(height) {}
    float radius() const { return radius_; }
    float height() const { return height_; }
    void set_radius(float r) { radius_ = r; shape_changed(); }
    void set_height(float h) { height_ = h; shape_changed(); }
    void append_world_triangles(std::vector<glm::vec3>& out) const override;

protected:
    std::unique_ptr<btCollisionShape> make_shape(const glm::vec3& scale) const override;
    float volume(const glm::vec3& scale) const override;

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
};

// Static triangle mesh for level geometry. On a moving body it is left out (with a warning).
class MeshCollider : public Collider {
    SP_COMPONENT(MeshCollider)
public:
    MeshCollider() = default;
    MeshCollider(std::vector<glm::vec3> vertices, std::vector<int> indices) { set_mesh(std::move(vertices), std::move(indices)); }
    // Object-local vertices and three indices per triangle.
    void set_mesh(std::vector<glm::vec3> vertices, std::vector<int> indices);
    const std::vector<glm::vec3>& vertices() const { return vertices_; }
    const std::vector<int>& indices() const { return indices_; }
    void append_world_triangles(std::vector<glm::vec3>& out) const override;

protected:
    std::unique_ptr<btCollisionShape> make_shape(const glm::vec3& scale) const override;
    float volume(const glm::vec3& scale) const override { return 0.0f; }

private:
    std::vector<glm::vec3> vertices_;
    std::vector<int> indices_;
};

}  // namespace sp
