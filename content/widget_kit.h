#pragma once
// The interface pieces every scene builds alike: a placed box, a text, a filled image and a
// captioned button, so menus, briefings and result cards look and behave as one game.

#include <string>

#include "engine/ui/layout.h"
#include "engine/ui/widgets.h"

namespace sp {
class World;
class Object;
}  // namespace sp

namespace sp::content::kit {

inline constexpr float kButtonCaption = 24;
inline constexpr float kButtonRadius = 12;

Object& box(World& w, const std::string& name, Object& parent, Anchor a, float x, float y, float width, float height);
Label& text(World& w, const std::string& name, Object& parent, Anchor a, float x, float y, float width, float height,
            const std::string& words, float size, Color color);
Image& fill(Object& o, Color color, float radius = 0, const std::string& sprite = "");
// A rounded button with its caption filling it; primary buttons are amber. The caller binds it.
Button& button(World& w, const std::string& name, Object& parent, Anchor a, float x, float y, float width, float height,
               const std::string& caption, bool primary);

}  // namespace sp::content::kit
