#pragma once
// Builds the standard player: the object named "FPS Player" (tag "Player", layer 9) with its
// controller, input, movement and damage indicator; the lean object (layer 20) carrying the main
// camera with its camera control; the weapons below the camera, one per weapon-table entry; and
// a small HUD (crosshair, damage flash). Scene builders call it and then fill the hooks.

#include <glm/glm.hpp>

#include "engine/graphics/mesh_renderer.h"
#include "framework/weapon_stats.h"

namespace sp {
class World;
}

namespace sp::fw {

class PlayerController;

struct PlayerSetup {
    glm::vec3 position{0.0f, 0.9f, 0.0f};  // the middle of the standing body
    float yaw = 0.0f;                      // degrees
    bool readDevices = true;               // off for players driven only by code
    bool hud = true;
};

PlayerController& build_player(World& world, const PlayerSetup& setup = {});

// The generated model of a gun's class.
MeshKind gun_model(const WeaponStats& stats);

}  // namespace sp::fw
