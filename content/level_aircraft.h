#pragma once
// The aircraft of the campaign's levels: generated helicopter and jet models wired to their
// behaviours, the rocket and missile templates, wrecks and explosions.

#include <string>

#include "content/level_data.h"

namespace sp::content {

// Template names.
inline const std::string kHeliRocketTemplate = "HeliRocket";
inline const std::string kFighterMissileTemplate = "FighterMissile";
inline const std::string kRocketExplosionTemplate = "RocketExplosion";
inline const std::string kHelicopterWreckTemplate = "HelicopterWreck";
inline const std::string kJetWreckTemplate = "JetWreck";

void register_aircraft_templates();

// A helicopter under `group` patrolling its waypoints (placed beside the group) and attacking
// `player`.
Object& build_helicopter(World& world, Object& group, const std::string& name, const HeliSpec& spec, Object* player);
Object& build_jet(World& world, Object& group, const std::string& name, const JetSpec& spec, Object* player);

// Every level's aircraft, into the groups build_level_objects made, after their soldiers.
void build_level_aircraft(World& world, const CampaignData& data, const LevelObjects& objects, Object* player);

}  // namespace sp::content
