#include "framework/player_builder.h"

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/physics/collider.h"
#include "engine/ui/widgets.h"
#include "framework/camera_rig.h"
#include "framework/damage_flash.h"
#include "framework/impact_effects.h"
#include "framework/lean_collider.h"
#include "framework/player_controller.h"
#include "framework/player_input.h"
#include "framework/player_movement.h"
#include "framework/weapon_behaviour.h"
#include "framework/weapon_inventory.h"
#include "framework/weapon_zoom.h"
#include "names/layers.h"
#include "names/tags.h"
#include "names/palette.h"

namespace sp::fw {

PlayerController& build_player(World& world, const PlayerSetup& setup) {
    world.begin_build();
    Object& root = world.create("FPS Player");
    root.set_tag(tags::Player);
    set_layer(root, Layer::Player);
    root.set_position(setup.position);
    root.set_euler({0.0f, setup.yaw, 0.0f});
    auto& input = root.add<PlayerInput>();
    input.readDevices = setup.readDevices;
    auto& movement = root.add<PlayerMovement>();
    auto& flash = root.add<DamageFlash>();
    auto& controller = root.add<PlayerController>();
    root.add<AudioSource>().spatial_blend = 0.0f;

    Object& lean = world.create("Lean", &root);
    set_layer(lean, Layer::PlayerLean);
    lean.add<SphereCollider>(0.25f);
    lean.add<LeanCollider>();
    movement.leanObj = &lean;

    Object& cam = world.create("MainCamera", &lean);
    cam.add<Camera>();
    cam.add<AudioListener>();
    cam.add<CameraRig>().playerObj = &root;
    cam.add<WeaponZoom>();

    Object& weapons = world.create("Weapons", &cam);
    weapons.set_local_position({0.2f, -0.2f, 0.5f});
    weapons.add<ImpactEffects>();
    controller.weaponObj = &weapons;
    const WeaponTable& table = WeaponTable::standard();
    for (const WeaponStats& s : table.weapons) {
        Object& w = world.create(s.name, &weapons);
        w.set_local_scale(s.kind == WeaponKind::Grenade ? glm::vec3(0.1f) : glm::vec3(0.05f, 0.08f, 0.42f));
        w.add<MeshRenderer>().set(s.kind == WeaponKind::Grenade ? MeshKind::Sphere : MeshKind::Box, palette::GunMetal);
        w.add<WeaponBehaviour>().weaponIndex = s.index;
        w.add<AudioSource>().spatial_blend = 0.0f;
    }
    // Last, so it finds every weapon above when it is created.
    weapons.add<WeaponInventory>();

    if (setup.hud) {
        Object& hud = world.create("PlayerHUD");
        hud.add<Canvas>().order = 5;
        hud.add<RectLayout>().stretch();
        Object& flashImage = world.create("DamageFlashImage", &hud);
        flashImage.add<RectLayout>().stretch();
        auto& red = flashImage.add<Image>();
        red.color = palette::with_alpha(palette::Red, 0.0f);
        red.raycast_target = false;
        flashImage.set_active(false);
        flash.flashImage = &flashImage;
        Object& cross = world.create("Crosshair", &hud);
        cross.add<RectLayout>().place(Anchor::Center, 0, 0, 6, 6);
        auto& dot = cross.add<Image>();
        dot.color = palette::with_alpha(palette::Text, 0.9f);
        dot.raycast_target = false;
        controller.crosshairObj = &cross;
    }
    world.end_build();
    return controller;
}

}  // namespace sp::fw
