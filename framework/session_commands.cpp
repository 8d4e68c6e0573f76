/*
 * Lets session scripts hit objects, hurt the player and turn the view, and reports the state of
 * the player, camera and soldiers. The damage command builds a Hit like a weapon's and sends it
 * through dispatch_player_hit, so the game's rules apply to it, while look feeds the same input
 * component the devices fill. Bad arguments and missing targets or players surface as ScriptError.
 * Nothing here runs until install_session_commands has registered it.
 */
#include "framework/session_commands.h"

#include <nlohmann/json.hpp>
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "engine/core/world.h"
#include "engine/graphics/camera.h"
#include "engine/session/registry.h"
#include "framework/camera_rig.h"
#include "framework/player_controller.h"
#include "framework/player_hit.h"
#include "framework/player_input.h"
#include "framework/soldier_brain.h"
#include "framework/weapon_behaviour.h"

namespace sp::fw {

namespace {
using json = nlohmann::json;
using session::CommandContext;
using session::ScriptError;

PlayerController& require_player(const CommandContext& c) {
    PlayerController* p = c.world.find_component<PlayerController>(true);
    if (!p) throw ScriptError("\"" + c.command.value("do", "") + "\" needs the player, and this scene has none");
    return *p;
}

void damage(CommandContext& c) {
    float amount = static_cast<float>(session::require_number(c, "amount"));
    bool byPlayer = session::optional_flag(c, "player", true);
    bool explosion = session::optional_flag(c, "explosion", false);
    std::optional<float> distance;
    if (c.command.contains("distance")) {
        double d = session::require_number(c, "distance", 0.0, 100000.0);
        // The range check above lets 0 through, but at 0 the shot would start inside the target
        // and have no direction.
        if (!(d > 0.0)) throw ScriptError("\"distance\" must be above 0");
        distance = static_cast<float>(d);
    }
    PlayerController* player = c.world.find_component<PlayerController>(true);
    // Delivered from where the player's shots come from: the main camera and the weapon in hand.
    glm::vec3 eye(0.0f);
    // The camera comes first, then the player's own position; with neither, shots come from the
    // world origin.
    if (CameraRig* rig = CameraRig::main(c.world)) eye = rig->object().position();
    else if (player) eye = player->object().position();
    for (Object* o : session::resolve_targets(c)) {
        glm::vec3 from = eye;
        if (distance) {
            // From the player's side of the target, at that range, for the rules that measure it.
            glm::vec3 back = eye - o->position();
            // With the eye at the origin, a target at (0, 0, 10) and a distance of 4, back is (0,
            // 0, -1) and the shot starts at (0, 0, 6). An eye on top of the target has no
            // direction to normalize, so -z stands in.
            back = glm::length(back) > 1e-4f ? glm::normalize(back) : glm::vec3(0.0f, 0.0f, -1.0f);
            from = o->position() + back * *distance;
        }
        Hit hit;
        hit.damage = amount;
        hit.attackerPos = from;
        glm::vec3 to = o->position() - from;
        hit.direction = glm::length(to) > 1e-4f ? glm::normalize(to) : glm::vec3(0.0f, 0.0f, 1.0f);
        // The attacker is the weapon's object, not the player's.
        if (WeaponBehaviour::current) hit.attacker = &WeaponBehaviour::current->object();
        hit.isPlayer = byPlayer;
        hit.isExplosion = explosion;
        hit.object = o;
        hit.point = o->position();
        hit.normal = -hit.direction;
        // With "player" false the null skips the shot rules, but delivery by layer still happens.
        // The first target that takes nothing ends the command; targets before it keep their
        // damage.
        if (!dispatch_player_hit(byPlayer ? player : nullptr, hit))
            throw ScriptError("\"" + o->name() + "\" (layer " + std::to_string(o->layer()) + ") takes no weapon hits");
    }
}

void hurt_player(CommandContext& c) {
    float amount = static_cast<float>(session::require_number(c, "amount"));
    PlayerController& player = require_player(c);
    Hit hit;
    hit.damage = amount;
    hit.object = &player.object();
    // Delivered directly, because dispatch_player_hit only serves the soldier and prop layers and
    // the player is on neither.
    deliver_hit(player.object(), hit);
}

void look(CommandContext& c) {
    float x = static_cast<float>(session::require_number(c, "x"));
    float y = static_cast<float>(session::require_number(c, "y"));
    int frames = session::require_frames(c, "frames");
    PlayerInput* input = c.world.find_component<PlayerInput>(true);
    if (!input) throw ScriptError("\"look\" needs the player, and this scene has none");
    // The input may be destroyed while the frames run, so each call checks the Ref first.
    Ref<PlayerInput> alive(input);
    c.frames(frames, [&] {
        // The full x and y are fed on each call, not shared out: x = 2 over 30 frames adds up to
        // 60 degrees before sensitivity.
        if (alive) alive->FeedLook(x, y);
    });
}

// Parts that do not exist are left out rather than set to null: no "player" without a controller,
// no "weapon" without one in hand, no "yaw" or "pitch" without a camera rig.
json snapshot(World& w) {
    json out = json::object();
    if (PlayerController* p = w.find_component<PlayerController>(true)) {
        json player = {{"health", p->hitPoints}, {"dead", p->dead()}, {"deaths", p->deaths()},
                       {"position", {p->object().position().x, p->object().position().y, p->object().position().z}}};
        if (WeaponBehaviour* wpn = WeaponBehaviour::current.get())
            player["weapon"] = {{"name", wpn->name()},        {"bulletsLeft", wpn->bulletsLeft},
                                {"ammo", wpn->ammo},          {"reloading", wpn->reloading},
                                {"shotsFired", wpn->shotsFired}};
        out["player"] = player;
    }
    if (CameraRig* rig = CameraRig::main(w)) {
        // Where the view points: yaw about the up axis (0 looks along +z), pitch up positive.
        glm::vec3 f = rig->object().forward();
        out["yaw"] = glm::degrees(std::atan2(f.x, f.z));
        // Rounding can push f.y just past 1, where asin gives NaN, hence the clamp.
        out["pitch"] = glm::degrees(std::asin(std::clamp(f.y, -1.0f, 1.0f)));
    }
    // The 3D view's rectangle in window pixels; the aim ray meets the screen at its centre.
    Rect view = scene_view_rect();
    out["view"] = {view.x, view.y, view.w, view.h};
    json soldiers = json::array();
    for (SoldierBrain* b : w.find_components<SoldierBrain>(true)) {
        glm::vec3 pos = b->object().position();
        soldiers.push_back({{"object", b->name()},
                            {"enabled", b->active_and_enabled()},
                            {"state", brain_state_name(b->state)},
                            {"target", b->target ? json(b->target->name()) : json(nullptr)},
                            {"fireCalls", b->fireCalls},
                            {"position", {pos.x, pos.y, pos.z}}});
        // A reference into the array, valid only until the next push_back, so the entry is
        // finished within this pass.
        json& entry = soldiers.back();
        glm::vec3 f = b->object().forward();
        entry["yaw"] = glm::degrees(std::atan2(f.x, f.z));
        // Only soldiers with a route get "post" and "patrol", so readers must test for the keys.
        if (!b->patrolRoute.empty()) {
            entry["post"] = {b->post.x, b->post.y, b->post.z};
            json route = json::array();
            for (const glm::vec3& p : b->patrolRoute) route.push_back({p.x, p.y, p.z});
            entry["patrol"] = route;
        }
    }
    out["soldiers"] = soldiers;
    return out;
}
}  // namespace

void install_session_commands() {
    auto& r = session::Registry::instance();
    // Each command is listed with the fields it takes; a field added to a handler belongs in its
    // list too.
    r.add_command("damage", {{"object", "component", "tag", "all", "amount", "player", "explosion", "distance"}, damage});
    r.add_command("hurt_player", {{"amount"}, hurt_player});
    r.add_command("look", {{"x", "y", "frames"}, look});
    r.add_section("framework", snapshot);
}

}  // namespace sp::fw
