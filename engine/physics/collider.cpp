/*
 * Connects collider components to the physics world and gives boxes, spheres, capsules and meshes
 * their geometry. Enabling adds a collider to PhysicsWorld; disabling, destroying or deleting it
 * removes it, and the setters here report changes to physics when the collider is in it.
 * make_shape yields a Bullet shape with the scale applied but without the centre offset, while
 * append_world_triangles yields world-space triangles with the centre included. For the latter,
 * spheres and capsules are replaced by a box around them.
 */
#include "engine/physics/collider.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/physics/physics_internal.h"
#include "engine/physics/physics_world.h"

namespace sp {

namespace {

glm::vec3 abs3(const glm::vec3& v) { return glm::abs(v); }

// Owns the triangle data that Bullet's mesh shape only points at.
class OwningMeshShape : public btBvhTriangleMeshShape {
public:
    // The base class is initialised before mesh_, so mesh.get() is read while the parameter still
    // holds the pointer, and only then is it moved.
    explicit OwningMeshShape(std::unique_ptr<btTriangleMesh> mesh)
        : btBvhTriangleMeshShape(mesh.get(), true), mesh_(std::move(mesh)) {}

private:
    std::unique_ptr<btTriangleMesh> mesh_;
};

}  // namespace

Collider::Collider() {
    // Ids count up from 1 in order of construction, so no collider gets id 0.
    static std::uint64_t next = 1;
    id_ = next++;
}

Collider::~Collider() {
    if (physics_) physics_->remove(*this);
}

void Collider::on_enable() {
    if (auto* p = PhysicsWorld::of(world())) p->add(*this);
}
void Collider::on_disable() {
    if (physics_) physics_->remove(*this);
}
void Collider::on_destroy() {
    if (physics_) physics_->remove(*this);
}

void Collider::set_trigger(bool on) {
    if (trigger_ == on) return;
    trigger_ = on;
    if (physics_) physics_->trigger_changed(*this);
}

void Collider::set_center(const glm::vec3& c) {
    center_ = c;
    shape_changed();
}

int Collider::layer() const { return object().layer(); }

RigidBody* Collider::attached_rigid_body() const {
    if (!physics_) return nullptr;
    // slot_ is read after the flush, not before it. An owner takes precedence over a
    // trigger_owner; with neither, the collider has no body.
    physics_->flush();
    if (!slot_) return nullptr;
    if (slot_->owner) return slot_->owner->body;
    return slot_->trigger_owner ? slot_->trigger_owner->body : nullptr;
}

void Collider::refresh() {
    if (physics_) physics_->trigger_changed(*this);
}

void Collider::shape_changed() {
    if (physics_) physics_->shape_changed(*this);
}

void Collider::append_box_triangles(const glm::vec3& c, const glm::vec3& h, std::vector<glm::vec3>& out) const {
    glm::vec3 p[8];
    // The bits of i choose the signs: bit 0 for x, bit 1 for y, bit 2 for z. Corner 5 (binary 101)
    // is +x, -y, +z; the face table below relies on this numbering.
    for (int i = 0; i < 8; ++i)
        p[i] = object().transform_point(c + glm::vec3(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z));
    // Two triangles per face, wound outward.
    static const int faces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    // A box gives 6 faces of 2 triangles, 36 points in all. The winding matters to navigation,
    // whose slope test takes a triangle's up direction from it: the top face points up and can be
    // walkable, the underside cannot.
    for (auto& f : faces) {
        out.insert(out.end(), {p[f[0]], p[f[1]], p[f[2]]});
        out.insert(out.end(), {p[f[0]], p[f[2]], p[f[3]]});
    }
}

// ---------------------------------------------------------------- box

std::unique_ptr<btCollisionShape> BoxCollider::make_shape(const glm::vec3& scale) const {
    // Bullet takes half sizes. The absolute value handles mirrored scales (size 2 with scale -3
    // gives 3), and the floor of 1e-3 keeps a flat box from having zero thickness.
    glm::vec3 half = glm::max(abs3(size_ * scale) * 0.5f, glm::vec3(1e-3f));
    return std::make_unique<btBoxShape>(detail::to_bt(half));
}

float BoxCollider::volume(const glm::vec3& scale) const {
    glm::vec3 s = abs3(size_ * scale);
    return s.x * s.y * s.z;
}

void BoxCollider::append_world_triangles(std::vector<glm::vec3>& out) const {
    // The size goes in unscaled, because append_box_triangles sends the corners through the
    // object's transform.
    append_box_triangles(center(), size_ * 0.5f, out);
}

// ---------------------------------------------------------------- sphere

namespace {
float max_abs(const glm::vec3& s) { return std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)}); }
}  // namespace

std::unique_ptr<btCollisionShape> SphereCollider::make_shape(const glm::vec3& scale) const {
    // The largest axis decides, so an unevenly scaled sphere stays round: radius 0.5 with scale
    // (1, 2, 3) becomes 1.5.
    return std::make_unique<btSphereShape>(std::max(1e-3f, radius_ * max_abs(scale)));
}

float SphereCollider::volume(const glm::vec3& scale) const {
    float r = radius_ * max_abs(scale);
    return 4.0f / 3.0f * glm::pi<float>() * r * r * r;
}

void SphereCollider::append_world_triangles(std::vector<glm::vec3>& out) const {
    // Navigation sees the enclosing cube, so a sphere of radius 0.5 blocks a full 1 m square.
    append_box_triangles(center(), glm::vec3(radius_), out);
}

// ---------------------------------------------------------------- capsule

std::unique_ptr<btCollisionShape> CapsuleCollider::make_shape(const glm::vec3& scale) const {
    float r = std::max(1e-3f, radius_ * std::max(std::abs(scale.x), std::abs(scale.z)));
    // The height includes both caps: 2 m with radius 0.5 leaves a straight part of 1 m. A height
    // below twice the radius leaves 0, which makes a sphere.
    float h = std::abs(height_ * scale.y);
    // Bullet measures the straight part between the two cap centres.
    return std::make_unique<btCapsuleShape>(r, std::max(0.0f, h - 2.0f * r));
}

float CapsuleCollider::volume(const glm::vec3& scale) const {
    float r = radius_ * std::max(std::abs(scale.x), std::abs(scale.z));
    float h = std::max(0.0f, std::abs(height_ * scale.y) - 2.0f * r);
    // A cylinder of height h plus two half-sphere caps, which together make one sphere.
    return glm::pi<float>() * r * r * (h + 4.0f / 3.0f * r);
}

void CapsuleCollider::append_world_triangles(std::vector<glm::vec3>& out) const {
    // The half height is at least the radius, matching a capsule too short to have a straight
    // part.
    append_box_triangles(center(), glm::vec3(radius_, std::max(height_ * 0.5f, radius_), radius_), out);
}

// ---------------------------------------------------------------- mesh

void MeshCollider::set_mesh(std::vector<glm::vec3> vertices, std::vector<int> indices) {
    vertices_ = std::move(vertices);
    indices_ = std::move(indices);
    shape_changed();
}

std::unique_ptr<btCollisionShape> MeshCollider::make_shape(const glm::vec3& scale) const {
    auto mesh = std::make_unique<btTriangleMesh>();
    int n = static_cast<int>(vertices_.size());
    // Indices are read in threes and a leftover one or two are ignored: 8 indices give 2
    // triangles. Bad indices are caught here rather than in set_mesh, which accepts any list.
    for (std::size_t i = 0; i + 2 < indices_.size(); i += 3) {
        int a = indices_[i], b = indices_[i + 1], c = indices_[i + 2];
        if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) {
            log::warn("MeshCollider on '{}': triangle {} names a missing vertex; skipped", name(), i / 3);
            continue;
        }
        mesh->addTriangle(detail::to_bt(vertices_[a] * scale), detail::to_bt(vertices_[b] * scale),
                          detail::to_bt(vertices_[c] * scale));
    }
    // With no usable triangle there is no shape, so callers must be ready for null.
    if (mesh->getNumTriangles() == 0) return nullptr;
    return std::make_unique<OwningMeshShape>(std::move(mesh));
}

void MeshCollider::append_world_triangles(std::vector<glm::vec3>& out) const {
    int n = static_cast<int>(vertices_.size());
    for (std::size_t i = 0; i + 2 < indices_.size(); i += 3) {
        int a = indices_[i], b = indices_[i + 1], c = indices_[i + 2];
        // Drops the same triangles as make_shape but without logging, so both describe the same
        // surface.
        if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) continue;
        // The centre is added before the transform, so the offset turns and moves with the object.
        out.push_back(object().transform_point(center() + vertices_[a]));
        out.push_back(object().transform_point(center() + vertices_[b]));
        out.push_back(object().transform_point(center() + vertices_[c]));
    }
}

}  // namespace sp
