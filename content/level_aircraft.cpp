#include "content/level_aircraft.h"

#include <algorithm>
#include <cmath>

#include "content/vehicle_art.h"
#include "names/layers.h"
#include "names/palette.h"
#include "names/tags.h"

#include "aircraft/ExplosionEffect.h"
#include "aircraft/F16Behaviour.h"
#include "aircraft/FighterMissileBehaviour.h"
#include "aircraft/HeliBehaviour.h"
#include "aircraft/HeliRocketBehaviour.h"
#include "combat/EnemyDamage.h"
#include "engine/audio/audio_source.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "framework/body_remover.h"
#include "framework/object_pool.h"

namespace sp::content {

using namespace sp::game;
using namespace sp::content::vehicle_art;

namespace {
// Two crossed blades on a hub; the hub is what the helicopter spins.
Object& rotor(World& w, const std::string& name, Object& parent, glm::vec3 at, float span, bool vertical) {
    Object& hub = w.create(name, &parent);
    hub.set_local_position(at);
    for (int i = 0; i < 2; ++i) {
        glm::vec3 blade = vertical ? glm::vec3(0.05f, span, 0.18f) : glm::vec3(span, 0.06f, 0.35f);
        Object& b = shape(w, name + "Blade" + std::to_string(i), &hub, MeshKind::Box, palette::Rotor, {0, 0, 0}, blade);
        b.set_local_euler(vertical ? glm::vec3(i * 90.0f, 0, 0) : glm::vec3(0, i * 90.0f, 0));
    }
    return hub;
}

Object& rocket_body(World& w, const std::string& name, Object* parent, float length) {
    Object& r = w.create(name, parent);
    shape(w, "Body", &r, MeshKind::Rocket, palette::GunMetal, {0, 0, 0}, glm::vec3(length));
    r.find_child("Body")->get<MeshRenderer>()->accent = palette::Marking;
    // A see-through smoke trail streaming behind.
    shape(w, "Trail", &r, MeshKind::Box, palette::SmokeTrail, {0, 0, -length * 2.6f}, {0.12f * length, 0.12f * length, 4.0f * length});
    return r;
}

constexpr float kMissileLifetime = 8.0f;
constexpr float kWreckStay = 12.0f;
constexpr int kMissilesPerPass = 2;

Object& wreck(World& w, Object* parent, MeshKind kind) {
    Object& o = w.create(kind == MeshKind::HelicopterHull ? kHelicopterWreckTemplate : kJetWreckTemplate, parent);
    o.add<MeshRenderer>().set(kind, palette::Wreck).accent = palette::Wreck;
    auto& bang = o.add<ExplosionEffect>();
    bang.radius = 8.0f;
    bang.removeObject = false;
    // The burnt shell falls where the aircraft broke up, smokes a while and clears away.
    o.add<BoxCollider>(kind == MeshKind::HelicopterHull ? glm::vec3(2.4f, 2.2f, 5.0f) : glm::vec3(2.0f, 1.4f, 13.0f));
    o.add<RigidBody>(1500.0f);
    shape(w, "Smoke", &o, MeshKind::Sphere, palette::Smoke, {0, 1.5f, 0}, glm::vec3(4.0f));
    o.add<fw::BodyRemover>().bodyStayTime = kWreckStay;
    return o;
}

// The wreck an aircraft leaves, built hidden with it so that its death builds nothing.
void prepare_wreck(World& w, Object& craft, EnemyDamage& damage, const std::string& wreck_template) {
    damage.deadbody = wreck_template;
    Object& shell = w.instantiate(wreck_template, craft.position(), craft.rotation());
    shell.set_active(false);
    damage.wreck = &shell;
}

// Missiles of one jet in the air at once: two a pass, and a pass takes at least the flight from
// the edge of its shooting range out to the turn-back and in again, so only the passes that fall
// within one missile's lifetime overlap.
int missiles_in_flight(const F16Behaviour& jet) {
    const float pass = jet.speed > 0.0f ? 2.0f * std::max(0.0f, jet.limitDistance - jet.shootRange) / jet.speed : 0.0f;
    const int passes = pass > 0.0f ? static_cast<int>(std::ceil(kMissileLifetime / pass)) + 1 : 4;
    return kMissilesPerPass * passes;
}

// What a level's aircraft use (routes, pools) lies in one object inside the level's group, so it
// is there only while that level is played.
Object& beside(Object& group) {
    const std::string name = group.name() + "_Aircraft";
    if (Object* gear = group.find_child(name)) return *gear;
    return group.world().create(name, &group);
}

// The jet's missiles, built with the mission in its level's group (a missile flies on after the
// jet that fired it is gone).
void give_missile_pool(World& w, Object& group, F16Behaviour& jet) {
    Object& holder = w.create(jet.name() + "_Missiles", &beside(group));
    auto& pool = holder.add<fw::ObjectPool>();
    pool.templateName = kFighterMissileTemplate;
    pool.size = missiles_in_flight(jet);
    jet.missilePool = &pool;
}
// A helicopter's rockets and their bursts, built with the mission in its level's group. A salvo's
// rockets strike within half a second of leaving, so one salvo's worth is seldom all out; a
// burst is gone the frame after it shows.
void give_rocket_pools(World& w, Object& group, HeliBehaviour& heli) {
    auto pool = [&](const char* what, const std::string& templ, int size) -> fw::ObjectPool& {
        auto& p = w.create(heli.object().name() + what, &beside(group)).add<fw::ObjectPool>();
        p.templateName = templ;
        p.size = size;
        return p;
    };
    heli.rocketPool = &pool("_Rockets", kHeliRocketTemplate, HeliBehaviour::kSalvoRockets);
    heli.blastPool = &pool("_Bursts", kRocketExplosionTemplate, 2);
}

// An aircraft's engine: a looping sound heard from the given distance.
void engine_sound(Object& craft, const char* clip, float max_distance) {
    auto& sound = craft.add<AudioSource>();
    sound.set_clip(clip);
    sound.loop = true;
    sound.play_on_enable = true;
    sound.spatial_blend = 1.0f;
    sound.max_distance = max_distance;
}

}  // namespace

void register_aircraft_templates() {
    TemplateRegistry& t = TemplateRegistry::instance();
    t.add(kHeliRocketTemplate, [](World& w, Object* parent) -> Object& {
        Object& r = rocket_body(w, kHeliRocketTemplate, parent, 1.0f);
        // One that meets neither the player nor the ground goes after its lifetime.
        r.add<HeliRocketBehaviour>().explosionParticle = kRocketExplosionTemplate;
        return r;
    });
    t.add(kFighterMissileTemplate, [](World& w, Object* parent) -> Object& {
        Object& m = rocket_body(w, kFighterMissileTemplate, parent, 2.0f);
        m.add<FighterMissileBehaviour>();
        m.add<MissileWarhead>().lifetime = kMissileLifetime;
        return m;
    });
    t.add(kRocketExplosionTemplate, [](World& w, Object* parent) -> Object& {
        Object& o = w.create(kRocketExplosionTemplate, parent);
        o.add<ExplosionEffect>();
        return o;
    });
    t.add(kHelicopterWreckTemplate, [](World& w, Object* parent) -> Object& { return wreck(w, parent, MeshKind::HelicopterHull); });
    t.add(kJetWreckTemplate, [](World& w, Object* parent) -> Object& { return wreck(w, parent, MeshKind::Jet); });
}

Object& build_helicopter(World& w, Object& group, const std::string& name, const HeliSpec& spec, Object* player) {
    Object& heli = w.create(name, &group);
    set_layer(heli, Layer::Soldiers);
    heli.set_position(spec.position);
    heli.set_euler({0.0f, spec.yaw, 0.0f});
    auto& look = heli.add<MeshRenderer>().set(MeshKind::HelicopterHull, palette::HeliGreen);
    look.accent = palette::GunMetal;
    heli.add<BoxCollider>(glm::vec3(2.4f, 2.2f, 5.0f), glm::vec3(0, 0, 0.6f));
    heli.add<BoxCollider>(glm::vec3(0.8f, 1.6f, 6.0f), glm::vec3(0, 0.5f, -4.2f));  // tail boom and fin
    engine_sound(heli, "rotor_loop", 250.0f);

    auto& b = heli.add<HeliBehaviour>();
    b.speed = spec.speed;
    b.playerPos = player;
    b.heliMissile = kHeliRocketTemplate;
    b.propeller = &rotor(w, "propeller", heli, {0, 1.4f, 0.5f}, 11.0f, false);
    b.backPropeller = &rotor(w, "backPropeller", heli, {0.2f, 1.0f, -6.4f}, 1.8f, true);
    Object& launch = w.create("Shooot_Pos", &heli);
    launch.set_local_position({0.0f, -1.6f, 3.0f});
    b.Shooot_Pos = &launch;
    Object* route = &beside(group);
    for (std::size_t i = 0; i < spec.waypoints.size(); ++i) {
        Object& wp = w.create(name + "_wayPoints" + std::to_string(i), route);
        wp.set_position({spec.waypoints[i].x, spec.position.y, spec.waypoints[i].y});
        b.wayPoints.emplace_back(&wp);
    }

    give_rocket_pools(w, group, b);

    auto& damage = heli.add<EnemyDamage>();
    damage.hitpoints = static_cast<float>(spec.hitPoints);
    prepare_wreck(w, heli, damage, kHelicopterWreckTemplate);
    return heli;
}

Object& build_jet(World& w, Object& group, const std::string& name, const JetSpec& spec, Object* player) {
    Object& jet = w.create(name, &group);
    set_layer(jet, Layer::Soldiers);
    jet.set_position(spec.position);
    auto& look = jet.add<MeshRenderer>().set(MeshKind::Jet, palette::JetGrey);
    look.accent = palette::Marking;
    engine_sound(jet, "jet_whoosh", 400.0f);

    auto& b = jet.add<F16Behaviour>();
    b.speed = spec.speed;
    b.playerPos = player;
    b.bullet_MiniRocket = kFighterMissileTemplate;
    Object& launch = w.create("MissileLanuchPos", &jet);
    launch.set_local_position({0.0f, -1.4f, 4.0f});  // under the nose, clear of the airframe
    b.MissileLanuchPos = &launch;
    give_missile_pool(w, group, b);
    if (spec.hitPoints) {
        jet.add<BoxCollider>(glm::vec3(2.0f, 1.4f, 13.0f));
        jet.add<BoxCollider>(glm::vec3(12.0f, 0.3f, 4.0f), glm::vec3(0, 0, -1.0f));  // wings
        auto& damage = jet.add<EnemyDamage>();
        damage.hitpoints = static_cast<float>(*spec.hitPoints);
        prepare_wreck(w, jet, damage, kJetWreckTemplate);
    }
    return jet;
}

void build_level_aircraft(World& w, const CampaignData& data, const LevelObjects& objects, Object* player) {
    for (std::size_t i = 0; i < data.levels.size() && i < objects.groups.size(); ++i) {
        const LevelAircraft& a = data.levels[i].aircraft;
        Object& group = *objects.groups[i];
        std::string prefix = group.name();
        for (std::size_t k = 0; k < a.helicopters.size(); ++k)
            build_helicopter(w, group, prefix + "_Helicopter" + std::to_string(k), a.helicopters[k], player);
        for (std::size_t k = 0; k < a.jets.size(); ++k)
            build_jet(w, group, prefix + "_Jet" + std::to_string(k), a.jets[k], player);
    }
}

}  // namespace sp::content
