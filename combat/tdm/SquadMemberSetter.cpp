/*
 * Gives the captain its followers once, at creation, leaving out references that are empty by
 * then.
 */
#include "combat/tdm/SquadMemberSetter.h"

#include "squad/squad_captain.h"

namespace sp::game {

void SquadMemberSetter::on_create() {
    if (!captain) return;
    std::vector<squad::SquadFollower*> list;
    for (auto& m : squadMembers)
        if (m) list.push_back(m.get());
    captain->SetMembers(list);
}

}  // namespace sp::game
