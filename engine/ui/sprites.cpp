/*
 * A process-wide registry keyed by sprite name, in which adding a name again replaces the earlier
 * entry and a lookup hands out a pointer into the map.
 */
#include "engine/ui/sprites.h"

namespace sp {

Sprites& Sprites::instance() {
    static Sprites s;
    return s;
}

void Sprites::add(SpriteInfo s) {
    std::string name = s.name;
    sprites_[name] = std::move(s);
}

const SpriteInfo* Sprites::find(const std::string& name) const {
    auto it = sprites_.find(name);
    // The pointer survives later additions of other names, since map nodes do not move.
    return it == sprites_.end() ? nullptr : &it->second;
}

std::vector<std::string> Sprites::names() const {
    std::vector<std::string> out;
    for (auto& [n, s] : sprites_) out.push_back(n);
    return out;
}

}  // namespace sp
