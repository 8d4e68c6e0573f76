/*
 * Assembles the player as one object tree inside a single begin_build/end_build bracket: body,
 * lean object, camera and weapons, each below the one before, with the HUD as a separate root. The
 * components on the body come first and stay at hand as references, so later steps can give them
 * the objects they drive, such as the lean object, the crosshair and the flash image. Input,
 * movement and inventory are not linked here; the controller looks them up itself in on_create.
 * The model picked from a gun's stats decides both its mesh and its muzzle.
 */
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
#include "framework/damage_indicator.h"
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

MeshKind gun_model(const WeaponStats& s) {
    // The shot sound names the gun's class.
    if (s.sound == "shot_pistol") return MeshKind::Pistol;
    if (s.sound == "shot_smg") return MeshKind::Smg;
    if (s.sound == "shot_lmg") return MeshKind::Lmg;
    if (s.sound == "shot_sniper") return MeshKind::Sniper;
    // Any other sound name falls through to the rifle, so a gun with a new sound still gets a
    // mesh.
    return MeshKind::Rifle;
}

// The hooks are still empty on return. The start hook runs from the controller's on_start, so the
// caller has to fill it before then.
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
    // This layer is left out of both the controller's rayMask and the movement's groundMask, so
    // the sphere added below neither stops the player's own aim ray nor blocks the body's sweeps.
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
        auto& behaviour = w.add<WeaponBehaviour>();
        behaviour.weaponIndex = s.index;
        if (s.kind == WeaponKind::Grenade) {
            w.set_local_scale(glm::vec3(0.1f));
            w.add<MeshRenderer>().set(MeshKind::Sphere, palette::GrenadeBody);
        } else {
            MeshKind model = gun_model(s);
            // Held a little smaller than life, so the gun frames the view rather than fills it.
            w.set_local_scale(glm::vec3(0.7f));
            // Relative to the Weapons object, so the offsets add up: the gun sits at (0.2, -0.17,
            // 0.62) from the camera.
            w.set_local_position({0.0f, 0.03f, 0.12f});
            auto& look = w.add<MeshRenderer>().set(model, palette::GunBody);
            look.accent = palette::Amber;
            GunMuzzle muzzle = gun_muzzle(model);
            behaviour.muzzlePoint = muzzle.point;
            behaviour.muzzleFlashSize = muzzle.flash_size;
        }
        w.add<AudioSource>().spatial_blend = 0.0f;
    }
    // Last, so it finds every weapon above when it is created.
    weapons.add<WeaponInventory>();

    // Without a HUD the crosshair and indicator references stay null. The controller tests both
    // before use, and hits with a known source then go to the damage flash component.
    if (setup.hud) {
        Object& hud = world.create("PlayerHUD");
        hud.add<Canvas>().order = 5;
        hud.add<RectLayout>().stretch();
        Object& flashImage = world.create("DamageFlashImage", &hud);
        flashImage.add<RectLayout>().stretch();
        auto& red = flashImage.add<Image>();
        // Starts fully transparent and, below, inactive, so nothing tints the view before the
        // first hit.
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
        controller.damageIndicator = &build_damage_indicator(world, hud, cam);
    }
    world.end_build();
    return controller;
}

}  // namespace sp::fw
