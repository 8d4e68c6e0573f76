#pragma once
// Widget building shared by the scenes: every call names the object, its anchor and rectangle,
// in the look of the game (dark cards, amber primary buttons, off-white text).

#include <string>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/ui/layout.h"
#include "engine/ui/widgets.h"
#include "names/palette.h"

namespace sp::content {

// The interface's font sizes at the reference resolution: titles, labels, small print.
inline constexpr float kTitle = 40, kLabel = 24, kSmall = 16;

// Scene wiring: a button that shows or hides one object.
class ShowObject : public Component {
    SP_COMPONENT(ShowObject)
public:
    Ref<Object> target;
    bool on = true;
    void Apply() { show(target, on); }
    static void register_operations(OperationTable& t) { SP_OP(t, ShowObject, Apply); }
};

struct Ui {
    World& w;

    Object& box(const std::string& name, Object& parent, Anchor a, float x, float y, float width, float height) const;
    Label& text(const std::string& name, Object& parent, Anchor a, float x, float y, float width, float height,
                const std::string& t, float size = 24, Color c = palette::Text) const;
    Image& fill(const std::string& name, Object& parent, Anchor a, float x, float y, float width, float height,
                Color c, const std::string& sprite = "", float radius = 0) const;
    // A button with a caption; `primary` buttons are amber.
    Button& button(const std::string& name, Object& parent, Anchor a, float x, float y, float width, float height,
                   const std::string& caption, bool primary = false) const;
    // A button dispatched by its own name to `target`'s ButtonClick.
    Button& menu_button(Component& target, const std::string& name, Object& parent, Anchor a, float x, float y,
                        float width, float height, const std::string& caption, bool primary = false) const;
    // A dark card with a title, hidden until its panel opens.
    Object& card(const std::string& name, Object& parent, const std::string& title, Anchor a, float x, float y,
                 float width, float height, bool shown = false) const;
    // A button that also shows or hides one object.
    void toggles(Button& b, Object& target, bool on) const;
};

}  // namespace sp::content
