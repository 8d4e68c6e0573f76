/*
 * Adds the car, the hazards and the decorative movers to an arena that has already been built.
 * Each builder creates objects under the arena, adds behaviours to them and joins those behaviours
 * by pointer to one another and to the player, camera and HUD objects handed in through
 * FurnitureLinks. The player and HUD may be null, and the pieces that need them are then left out.
 * HUD pieces and the cut-in camera start hidden, with a reference given to the behaviour
 * concerned. The "Water" object must exist before the hazard is built.
 */
#include "content/arena_furniture.h"

#include "content/material_table.h"
#include "content/vehicle_art.h"
#include "names/layers.h"
#include "names/palette.h"
#include "names/tags.h"

#include "aircraft/CarController.h"
#include "aircraft/CarSeat.h"
#include "aircraft/LevelFailedOnWater.h"
#include "aircraft/WarningCheck.h"
#include "aircraft/movers.h"
#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/wheel_collider.h"
#include "engine/ui/widgets.h"
#include "framework/player_controller.h"
#include "mission/OjbectiveCanvas.h"

namespace sp::content {

using namespace sp::game;
using namespace sp::content::vehicle_art;

namespace {
// Shared by the wheel colliders, the height of the wheel models and the tyre size, so what is
// drawn matches what rolls.
constexpr float kWheelRadius = 0.36f;

// A trigger box; triggers on static objects hear bodies that move through them.
Object& zone(World& w, const std::string& name, Object& parent, glm::vec3 at, glm::vec3 size) {
    // `at` is the middle of the box, not its base: a height of 4.5 with a size of 9 covers y from
    // 0 to 9.
    Object& o = w.create(name, &parent);
    o.set_position(at);
    o.add<BoxCollider>(size).set_trigger(true);
    return o;
}

}  // namespace

Object& build_car(World& w, Object& parent, glm::vec3 at, float yaw, const FurnitureLinks& links) {
    Object& car = w.create("Car", &parent);
    car.set_position(at);
    car.set_euler({0.0f, yaw, 0.0f});
    auto& paint = car.add<MeshRenderer>().set(MeshKind::CarBody, palette::CarRed);
    paint.accent = palette::Cabin;
    paint.material = material("metal");
    // The lower box covers y from 0.35 to 1.01 and the cabin box from 1.00 to 1.56, so they
    // overlap slightly and leave no gap between them.
    car.add<BoxCollider>(glm::vec3(1.8f, 0.66f, 4.2f), glm::vec3(0, 0.68f, 0));
    car.add<BoxCollider>(glm::vec3(1.6f, 0.56f, 2.2f), glm::vec3(0, 1.28f, -0.25f));
    car.add<RigidBody>(1200.0f);
    auto& cc = car.add<CarController>();
    Object& com = w.create("centreofmass", &car);
    // Level with the underside of the lower box, well below the body's middle at 0.68; a low
    // centre of mass makes a car harder to roll over.
    com.set_local_position({0.0f, 0.35f, 0.1f});
    cc.centreofmass = &com;

    // The member pointers let one loop fill the controller's separate wheel and model fields. Left
    // is negative x and front is positive z.
    struct Corner {
        const char* name;
        float x, z;
        Ref<WheelCollider> CarController::*wheel;
        Ref<Object> CarController::*model;
    };
    const Corner corners[] = {
        {"WheelFL", -0.86f, 1.35f, &CarController::WheelFL, &CarController::WheelFLtrans},
        {"WheelFR", 0.86f, 1.35f, &CarController::WheelFR, &CarController::WheelFRtrans},
        {"WheelRL", -0.86f, -1.35f, &CarController::WheelRL, &CarController::WheelRLtrans},
        {"WheelRR", 0.86f, -1.35f, &CarController::WheelRR, &CarController::WheelRRtrans},
    };
    for (const Corner& c : corners) {
        Object& mount = w.create(c.name, &car);
        // The mount is at 0.61, which is 0.25 above the model's centre at 0.36 and so within the
        // 0.3 suspension distance set below.
        mount.set_local_position({c.x, kWheelRadius + 0.25f, c.z});
        auto& wheel = mount.add<WheelCollider>(kWheelRadius);
        wheel.set_suspension_distance(0.3f);
        cc.*c.wheel = &wheel;
        // The model turns about its own x axis; the tyre inside lies across it.
        Object& model = w.create(std::string(c.name) + "trans", &car);
        // The model hangs from the car and not from the mount, so turning or moving it leaves the
        // collider where it is.
        model.set_local_position({c.x, kWheelRadius, c.z});
        Object& tyre = shape(w, std::string(c.name) + "Tyre", &model, MeshKind::Cylinder, palette::Tyre, {0, 0, 0},
                             {2 * kWheelRadius, 0.28f, 2 * kWheelRadius});
        // Lays the cylinder's long axis along x: 0.28 becomes the tyre's width and 0.72 its
        // diameter.
        tyre.set_local_euler({0.0f, 0.0f, 90.0f});
        // At 0.3 the hub is slightly wider than the 0.28 tyre, so it shows on both sides, and its
        // narrow bar shape makes the turning visible.
        shape(w, std::string(c.name) + "Hub", &model, MeshKind::Box, palette::Cabin, {0, 0, 0}, {0.3f, 0.12f, 0.5f});
        cc.*c.model = &model;
    }

    auto& seat = car.add<CarSeat>();
    seat.car = &cc;
    Object& chair = w.create("DriverSeat", &car);
    // Left of the middle and inside the cabin box, whose height runs from 1.00 to 1.56.
    chair.set_local_position({-0.4f, 1.45f, -0.2f});
    seat.seat = &chair;
    // The lookup's result is stored unchecked, so the player must already have his controller when
    // the car is built.
    if (links.player) seat.player = links.player->get<fw::PlayerController>();
    if (links.hud) {
        Object& btn = w.create("EnterCarBtn", links.hud);
        btn.add<RectLayout>().place(Anchor::BottomRight, 200, 500, 180, 88);
        auto& bg = btn.add<Image>();
        bg.color = palette::CardTranslucent;
        bg.corner_radius = 12;
        // The handler is named by a string, so a rename in CarSeat has to be repeated here by
        // hand.
        btn.add<Button>().bind(seat, "ToggleCar");
        auto& l = add_caption(btn, "EnterCarBtnText", "ENTER CAR");
        l.font_size = 24;
        l.color = palette::Amber;
        btn.set_active(false);
        seat.enterButton = &btn;
        seat.enterLabel = &l;
    }
    return car;
}

namespace {

// The water drowns the player; near its shore a red warning says so before he wades in.
void build_water_hazard(World& w, Object& arena, const FurnitureLinks& links) {
    // Found by the name build_arena gives it. Without such a child there is neither hazard nor
    // notice, and no error is raised.
    Object* water = arena.find_child("Water");
    if (!water) return;
    auto& hazard = water->add<LevelFailedOnWater>();
    if (links.player) hazard.player = links.player->get<fw::PlayerController>();
    // Without a HUD the hazard itself stays and just has no warning to show.
    if (!links.hud) return;
    Object& notice = w.create("WaterWarning", links.hud);
    notice.add<RectLayout>().place(Anchor::Bottom, 0, 224, 480, 48);
    auto& back = notice.add<Image>();  // a dark strip, so the red reads over the water's blue
    back.color = palette::with_alpha(palette::Card, 0.8f);
    back.corner_radius = 10;
    // Keeps the strip from taking touches meant for controls beneath it.
    back.raycast_target = false;
    auto& text = add_caption(notice, "WaterWarningText", "DEEP WATER AHEAD: TURN BACK");
    text.font_size = 24;
    text.color = palette::Red;
    notice.set_active(false);
    hazard.warning = &notice;
}

// A jet that crosses the sky once as the mission opens, while the briefing is up: as it passes
// the warning zone the view cuts to a camera on the ground watching it, with a warning sound.
void build_fly_by(World& w, Object& arena, const FurnitureLinks& links) {
    Object& plane = w.create("PlaneC", &arena);
    plane.set_tag(tags::PlaneC);
    // Yaw 90 points the jet along +x, at the same height and z as the middle of the warning zone.
    // The zone starts at x = -70, 150 units ahead of the jet's centre, so moving either one
    // changes when the cut comes.
    plane.set_position({-220.0f, 70.0f, -20.0f});
    plane.set_euler({0.0f, 90.0f, 0.0f});
    plane.add<MeshRenderer>().set(MeshKind::Jet, palette::JetGrey).accent = palette::Marking;
    plane.add<BoxCollider>(glm::vec3(12.0f, 2.0f, 14.0f));
    // The zone hears bodies, so the jet needs one; being kinematic, it is not pulled down by
    // gravity.
    plane.add<RigidBody>(1.0f).set_kinematic(true);
    plane.add<Plane>();

    Object& cut_in = w.create("WarningCamera", &arena);
    cut_in.set_position({-10.0f, 6.0f, -75.0f});
    cut_in.look_at({0.0f, 70.0f, -20.0f});
    cut_in.add<Camera>();
    // Inactive from the start, so the player's own camera keeps the view until the cut.
    cut_in.set_active(false);

    Object& warning = zone(w, "WarningZone", arena, {0.0f, 70.0f, -20.0f}, {140.0f, 30.0f, 40.0f});
    auto& siren = warning.add<AudioSource>();
    siren.set_clip("jet_whoosh");
    // Not positional, so the sound does not fade with the distance to a zone 70 units up.
    siren.spatial_blend = 0.0f;
    auto& check = warning.add<WarningCheck>();
    check.cam1 = links.mainCamera;
    check.cam2 = &cut_in;
    check.onlyWhileShown = links.briefing;
    // Once it has gone by, a notice tells the player what it was.
    auto& canvas = warning.add<OjbectiveCanvas>();
    canvas.Camera = &cut_in;
    if (links.hud) {
        Object& notice = w.create("AirWarning", links.hud);
        notice.add<RectLayout>().place(Anchor::Top, 0, 150, 640, 48);
        auto& text = notice.add<Label>();
        text.text = "ENEMY AIRCRAFT IN THE AREA";
        text.font_size = 24;
        text.color = palette::Amber;
        notice.add<AircraftNotice>().seconds = 4.0f;
        AircraftNotice::prepare(w);
        notice.set_active(false);
        canvas.Canvas = &notice;
    }
}

// Entering the yard by the first building arms the climbing trigger on its wall.
void build_climb(World& w, Object& arena) {
    // This box starts at z = 32 and the yard's ends at z = 31, over the same stretch of x, so a
    // player coming from the yard side passes the enabler first.
    Object& wall = zone(w, "EdgeClimbTrigger", arena, {-50.0f, 4.5f, 32.5f}, {18.0f, 9.0f, 1.0f});
    auto* climb = wall.get<BoxCollider>();
    // Switches off the collider alone; the object stays active, and the enabler gets this same
    // collider to arm.
    climb->set_enabled(false);
    Object& yard = zone(w, "EdgeClimbEnabler", arena, {-50.0f, 1.0f, 28.0f}, {18.0f, 2.0f, 6.0f});
    yard.add<EdgeClimbTriggerActivate>().triggerToActivate = climb;
}

void build_movers(World& w, Object& arena) {
    // A radar on the second building's roof.
    shape(w, "RadarMast", &arena, MeshKind::Cylinder, palette::Concrete, {-15.0f, 8.0f, 65.0f}, {0.3f, 2.0f, 0.3f});
    // Mast and dish are placed by fixed numbers, not from the building's data, so they must be
    // moved by hand if that building moves.
    Object& dish = shape(w, "Radar", &arena, MeshKind::Box, palette::Cabin, {-15.0f, 9.2f, 65.0f}, {2.4f, 0.9f, 0.2f});
    auto& spin = dish.add<SimpleRotator>();
    spin.direction = {0.0f, 6.0f, 0.0f};

    // A light aircraft crossing far above, its propeller spinning.
    Object& plane = w.create("Plane0", &arena);
    // Yaw -30 heads it towards -x and +z, passing about x = 35 at z = 0. At height 140 it stays
    // clear of the warning zone, whose top is at 85.
    plane.set_position({150.0f, 140.0f, -200.0f});
    plane.set_euler({0.0f, -30.0f, 0.0f});
    plane.add<Plane>();
    shape(w, "Plane0Body", &plane, MeshKind::Jet, palette::LightPlane, {0, 0, 0}, glm::vec3(0.6f));
    Object& prop = shape(w, "Plane0Propeller", &plane, MeshKind::Box, palette::GunMetal, {0, 0, 4.4f}, {0.1f, 2.2f, 0.15f});
    prop.add<WingsRotate>();

    // Paragliders drifting down over the far side.
    for (int i = 0; i < 2; ++i) {
        Object& p = w.create("Paraglaider" + std::to_string(i), &arena);
        // The two start at x = -70 and x = 60, at heights 260 and 300, so they do not come down
        // side by side.
        p.set_position({-70.0f + i * 130.0f, 260.0f + i * 40.0f, 120.0f});
        p.add<Paraglaider>();
        shape(w, "Canopy", &p, MeshKind::Sphere, i == 0 ? palette::Amber : palette::Marking, {0, 6, 0}, {7.0f, 1.2f, 2.6f});
        shape(w, "Pilot", &p, MeshKind::Box, palette::Rotor, {0, 0, 0}, {0.5f, 1.2f, 0.4f});
    }
}
}  // namespace

void build_arena_furniture(World& w, Object& arena, const FurnitureLinks& links) {
    // The ground's top is at y = 0, so the car starts 0.1 above it and settles on its wheels
    // instead of beginning inside the floor.
    build_car(w, arena, {-22.0f, 0.1f, -92.0f}, 90.0f, links);
    build_water_hazard(w, arena, links);
    build_fly_by(w, arena, links);
    build_climb(w, arena);
    build_movers(w, arena);
}

}  // namespace sp::content
