#pragma once
// A test world with physics installed and builders for the small layouts the tests use.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/physics/install.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "tests/support/test_world.h"

namespace sp::testing {

struct PhysicsTest : ::testing::Test {
    TestWorld w;
    PhysicsWorld& physics = install_physics(*w);

    Object& box(const std::string& name, const glm::vec3& at, const glm::vec3& size = glm::vec3(1.0f), int layer = 0,
                Object* parent = nullptr) {
        Object& o = w->create(name, parent);
        o.set_layer(layer);
        o.set_position(at);
        o.add<BoxCollider>(size);
        return o;
    }
    Object& ground(float y = 0.0f, float half = 20.0f) {
        return box("ground", {0.0f, y - 0.5f, 0.0f}, {2 * half, 1.0f, 2 * half});
    }
    RigidBody& body(Object& o, float mass = 1.0f) { return o.add<RigidBody>(mass); }
    // Runs whole physics steps by running frames of exactly one step.
    void steps(int n) {
        float saved = w.dt;
        w.dt = Time::kFixedStep;
        w.frames(n);
        w.dt = saved;
    }
};

// Writes every physics event it receives as "hook:other object name".
struct EventLog : Component {
    SP_COMPONENT(EventLog)
public:
    std::vector<std::string> lines;
    std::vector<Contact> contacts;
    void on_trigger_enter(Collider& c) override { lines.push_back("enter:" + c.name()); }
    void on_trigger_stay(Collider& c) override { lines.push_back("stay:" + c.name()); }
    void on_trigger_exit(Collider& c) override { lines.push_back("exit:" + c.name()); }
    void on_contact(const Contact& c) override {
        lines.push_back("contact:" + c.collider->name());
        contacts.push_back(c);
    }
};

}  // namespace sp::testing
