#pragma once
// The player's profile on show (picture, flag, name), wherever a scene places it, and the
// sprite names the profile keeps: chosen once, never renamed, since the store holds them.

#include <string>
#include <vector>

#include "content/ui_builder.h"
#include "frontend/PlayerProfileScript.h"

namespace sp::content {

const std::vector<std::string>& profile_pictures();  // Picture0 ... Picture11
const std::vector<std::string>& profile_flags();     // Flag0 ... Flag11; Flag0 is the default

// A badge at (x, y) of `parent`: the stored picture, flag and name. `name` is the label the
// badge shows the name on (the caller may keep it too).
game::PlayerProfileScript& build_profile_badge(const Ui& ui, Object& parent, Anchor a, float x, float y,
                                               const std::string& authoredName, Label** name = nullptr);

}  // namespace sp::content
