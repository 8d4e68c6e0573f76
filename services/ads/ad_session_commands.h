#pragma once
// Scripted-session commands for ads ("ads", "ad_close", "ad_result", "ad_request") and the
// snapshot's "ads" section.

#include <nlohmann/json.hpp>

#include "engine/core/world.h"

namespace sp::game {

void install_ad_session_commands();

// The "ads" section: every call into the kits, the manager's sequence requests, what is on
// screen and the fill settings.
nlohmann::json ads_snapshot(World& world);

}  // namespace sp::game
