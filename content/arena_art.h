#pragma once
// The arena's dressing, generated from its layout: window openings with sills and lintels, doors
// in their frames, floor ledges, parapets and roof gear on the buildings, crates against their
// walls, a wall round the edge and hills on the horizon. Shadows come from the sun itself.

#include "content/level_data.h"

namespace sp::content {

// A building's facade pieces, as children of the building block (which is scaled to its size);
// `index` picks its surface and roof gear, so neighbours differ.
void dress_building(World& world, Object& building, std::size_t index);

// Crates, the edge wall and the hills, under `parent`.
void build_scenery(World& world, const ArenaSpec& arena, Object& parent);

}  // namespace sp::content
