#pragma once
// Points an ad manager's reward payouts at the mission's statics and reward counter. Every
// scene that creates an ad manager links it, since whichever copy is created first is the one
// that lives for the run.

namespace sp::game {
class AdManager;
}

namespace sp::content {
void link_ad_rewards(game::AdManager& ads);
}
