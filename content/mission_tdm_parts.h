#pragma once
// The pieces build_team_deathmatch puts together.

namespace sp {
class World;
}
namespace sp::game {
class GameController;
}

namespace sp::content {

void build_team_environments(World& world, game::GameController& gc);
// `env`: the environment the start panel names.
void build_team_screens(World& world, game::GameController& gc, int env);

}  // namespace sp::content
