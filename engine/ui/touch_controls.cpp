#include "engine/ui/touch_controls.h"

#include <algorithm>

#include "engine/core/object.h"
#include "engine/ui/ui_system.h"

namespace sp {

namespace {
// The zones are given for the 1280x720 reference; a wider or taller screen stretches them, so the
// look pad stays the right half and the stick's zone the lower left on every screen.
Rect on_screen(const Rect& zone) {
    Rect s = ui_screen();
    glm::vec2 k(s.w / kReferenceWidth, s.h / kReferenceHeight);
    return Rect{zone.x * k.x, zone.y * k.y, zone.w * k.x, zone.h * k.y};
}
}  // namespace

namespace {

Object& widget(World& world, Object& parent, const std::string& name, Anchor anchor, float x, float y, float w, float h) {
    Object& o = world.create(name, &parent);
    o.add<RectLayout>().place(anchor, x, y, w, h);
    return o;
}

Button& round_button(World& world, Object& parent, const std::string& name, const std::string& icon, Anchor anchor,
                     float x, float y, float size) {
    Object& o = widget(world, parent, name, anchor, x, y, size, size);
    o.add<Image>().sprite = "ButtonRound";
    Object& glyph = world.create(name + "Icon", &o);
    glyph.add<RectLayout>().stretch(size * 0.2f);
    Image& img = glyph.add<Image>();
    img.sprite = icon;
    // With the icon out of the hit test, a tap on it lands on the button object underneath.
    img.raycast_target = false;
    return o.add<Button>();
}

}  // namespace

void TouchControls::build_widgets() {
    World& w = world();
    Object& self = object();
    Object& base = widget(w, self, "Joystick", Anchor::BottomLeft, 70, 70, 220, 220);
    Image& base_img = base.add<Image>();
    base_img.sprite = "JoystickBase";
    base_img.raycast_target = false;  // the joystick reads raw touches; a widget must not take them
    Object& knob = widget(w, base, "JoystickKnob", Anchor::Center, 0, 0, 96, 96);
    Image& knob_img = knob.add<Image>();
    knob_img.sprite = "JoystickKnob";
    knob_img.raycast_target = false;
    joystick.reset(&base);
    joystick_knob.reset(&knob);

    fire_buttons.clear();
    fire_buttons.emplace_back(&round_button(w, self, "FireButton", "IconFire", Anchor::BottomRight, 70, 80, 150));
    fire_buttons.emplace_back(&round_button(w, self, "FireButton2", "IconFire", Anchor::BottomRight, 240, 50, 110));
    reload_button.reset(&round_button(w, self, "ReloadButton", "IconReload", Anchor::BottomRight, 70, 254, 96));
    jump_button.reset(&round_button(w, self, "JumpButton", "IconJump", Anchor::BottomRight, 190, 230, 96));
    // Above jump, in the right thumb's cluster: narrow screens keep it clear of the centre hints.
    crouch_button.reset(&round_button(w, self, "CrouchButton", "IconCrouch", Anchor::BottomRight, 194, 350, 88));
    switch_button.reset(&round_button(w, self, "SwitchWeaponButton", "IconSwitch", Anchor::Bottom, 180, 30, 88));
    // Left of crouch and jump, still under the right thumb, and above the centre hints.
    run_button.reset(&round_button(w, self, "RunButton", "IconRun", Anchor::BottomRight, 300, 300, 88));

    for (auto& b : fire_buttons) b->bind(*this, "TapFire");
    jump_button->bind(*this, "TapJump");
    crouch_button->bind(*this, "TapCrouch");
    reload_button->bind(*this, "TapReload");
    switch_button->bind(*this, "TapSwitch");
    run_button->bind(*this, "ToggleRun");
}

void TouchControls::register_operations(OperationTable& t) {
    SP_OP(t, TouchControls, TapFire);
    SP_OP(t, TouchControls, TapJump);
    SP_OP(t, TouchControls, TapCrouch);
    SP_OP(t, TouchControls, TapReload);
    SP_OP(t, TouchControls, TapSwitch);
    SP_OP(t, TouchControls, ToggleRun);
}

void TouchControls::ToggleRun() {
    run_on_ = !run_on_;
    ran_forward_ = false;
    show_run_state();
}

void TouchControls::show_run_state() {
    state_.run_on = run_on_;
    Button* b = run_button.get();
    if (!b) return;
    // The icon lights up while running is on.
    if (Object* icon = b->object().find_child("RunButtonIcon"))
        if (auto* img = icon->get<Image>()) img->color = run_on_ ? Color::hex(0xffb000) : Color::hex(0xf2f2f2);
}

// The pressed flag can outlast a button that is hidden or made non-interactable mid-press, so both
// are checked again here. An empty reference counts as not held, which lets content remove a
// button.
bool TouchControls::held(const Ref<Button>& b) const {
    const Button* button = b.get();
    return button && button->pressed && button->interactable && button->active_and_enabled();
}

// Call this once per frame: mouse edges come from comparing with mouse_was_down_, which it then
// updates. Up to down gives Began, down to down Moved, down to up Ended. Locking the cursor
// mid-press also makes `down` false, and that gives Cancelled instead.
std::vector<TouchControls::PointerEvent> TouchControls::pointer_events(Input& in) {
    std::vector<PointerEvent> out;
    for (const Touch& t : in.touches()) out.push_back({t.id, t.phase, t.position});
    // With the cursor free, the mouse is one more finger (pointer -1, as the UI routes it).
    bool down = !in.cursor_locked && in.mouse_held(0);
    glm::vec2 m = in.mouse_position();
    if (down && !mouse_was_down_) out.push_back({UiSystem::kMousePointer, TouchPhase::Began, m});
    else if (down) out.push_back({UiSystem::kMousePointer, TouchPhase::Moved, m});
    else if (mouse_was_down_) out.push_back({UiSystem::kMousePointer, in.cursor_locked ? TouchPhase::Cancelled : TouchPhase::Ended, m});
    mouse_was_down_ = down;
    return out;
}

void TouchControls::set_joystick(glm::vec2 position) {
    Object* base = joystick.get();
    glm::vec2 centre = base ? rect_of(*base).center() : on_screen(joystick_zone).center();
    glm::vec2 offset = (position - centre) / std::max(1.0f, joystick_radius);
    float len = glm::length(offset);
    if (len > 1.0f) offset /= len, len = 1.0f;
    if (Object* knob = joystick_knob.get())
        if (auto* l = knob->get<RectLayout>()) {
            glm::vec2 size = l->offset_max - l->offset_min;
            l->place(Anchor::Center, offset.x * joystick_radius, offset.y * joystick_radius, size.x, size.y);
        }
    // Inside the dead zone the stick rests; beyond it the value rises from 0 so there is no jump.
    glm::vec2 v(0.0f);
    if (len > joystick_dead_zone) v = offset / len * ((len - joystick_dead_zone) / (1.0f - joystick_dead_zone));
    state_.move = {v.x, -v.y};
    state_.joystick_held = true;
}

void TouchControls::release_joystick(Input& in) {
    state_.move = {0.0f, 0.0f};
    state_.joystick_held = false;
    if (Object* knob = joystick_knob.get())
        if (auto* l = knob->get<RectLayout>()) {
            glm::vec2 size = l->offset_max - l->offset_min;
            l->place(Anchor::Center, 0, 0, size.x, size.y);
        }
    // Axes this component did not write are left alone, so values from other sources survive.
    if (writing_axes_) {
        in.set_axis("Horizontal", 0.0f);
        in.set_axis("Vertical", 0.0f);
        writing_axes_ = false;
    }
}

void TouchControls::track(const PointerEvent& e, const UiSystem* ui, glm::vec2& look_pixels) {
    auto it = std::find_if(tracked_.begin(), tracked_.end(), [&](const Tracked& t) { return t.id == e.id; });
    if (e.phase == TouchPhase::Began) {
        if (it != tracked_.end()) tracked_.erase(it);  // a reused id starts afresh
        if (ui && ui->claimed(e.id)) return;
        bool stick_free = std::none_of(tracked_.begin(), tracked_.end(), [](const Tracked& t) { return t.role == Role::Joystick; });
        if (stick_free && on_screen(joystick_zone).contains(e.position)) {
            tracked_.push_back({e.id, Role::Joystick, e.position});
            set_joystick(e.position);
        } else if (on_screen(look_zone).contains(e.position)) {
            tracked_.push_back({e.id, Role::Look, e.position});
        }
        return;
    }
    if (it == tracked_.end()) return;
    // A cancelled pointer's last position means nothing (a locked mouse reports none at all).
    if (e.phase != TouchPhase::Cancelled) {
        if (it->role == Role::Look) look_pixels += e.position - it->last;
        else set_joystick(e.position);
    }
    it->last = e.position;
    if (e.phase == TouchPhase::Ended || e.phase == TouchPhase::Cancelled) tracked_.erase(it);
}

void TouchControls::update(World& world, const UiSystem* ui) {
    Input& in = world.input();
    bool running = playing && world.time().scale > 0.0f;
    if (mouse_look) {
        if (running) {
            in.cursor_locked = true;
            in.cursor_visible = false;
            locked_cursor_ = true;
        } else if (locked_cursor_) {
            in.cursor_locked = false;
            in.cursor_visible = true;
            locked_cursor_ = false;
        }
    }

    state_.look_x = state_.look_y = 0.0f;
    bool had_stick = state_.joystick_held;
    glm::vec2 look_pixels(0.0f);
    for (const PointerEvent& e : pointer_events(in)) track(e, ui, look_pixels);
    bool has_stick = std::any_of(tracked_.begin(), tracked_.end(), [](const Tracked& t) { return t.role == Role::Joystick; });
    if (has_stick) {
        in.set_axis("Horizontal", state_.move.x);
        in.set_axis("Vertical", state_.move.y);
        writing_axes_ = true;
    } else if (had_stick || writing_axes_) {
        release_joystick(in);
    }

    state_.look_x = look_pixels.x * look_degrees_per_pixel;
    state_.look_y = -look_pixels.y * look_degrees_per_pixel;
    if (in.cursor_locked) {
        state_.look_x += in.mouse_delta().x * mouse_degrees_per_pixel;
        state_.look_y -= in.mouse_delta().y * mouse_degrees_per_pixel;
    }
    float dt = world.time().unscaled_delta;
    state_.look_x += in.axis("LookX") * stick_degrees_per_second * dt;
    state_.look_y += in.axis("LookY") * stick_degrees_per_second * dt;

    bool fire = in.axis("Fire") > 0.5f || (in.cursor_locked && in.mouse_held(0));
    for (auto& b : fire_buttons) fire = fire || held(b);
    // The jump button also holds the "Jump" axis, so what reads it (the car's hand brake) works on
    // touch as it does on Space or a gamepad.
    bool jump_touch = held(jump_button);
    if (jump_touch) {
        in.set_axis("Jump", 1.0f);
        writing_jump_ = true;
    } else if (writing_jump_) {
        in.set_axis("Jump", 0.0f);
        writing_jump_ = false;
    }
    bool jump = jump_touch || in.button("Jump");
    bool crouch = held(crouch_button) || in.key("C") || in.key("Left Ctrl") || in.button("Crouch");
    bool reload = held(reload_button) || in.key("R") || in.button("Reload");
    bool swap = held(switch_button) || in.key("Q") || in.button("SwitchWeapon");
    // Held now and not before; or, never seen held, clicked since the last frame.
    auto pressed = [](bool now, bool before, bool tapped) { return now ? !before : tapped && !before; };
    state_.fire_held = fire;
    state_.fire_pressed = pressed(fire, was_fire_, taps_.fire);
    state_.jump_pressed = pressed(jump, was_jump_, taps_.jump) || in.key_pressed("Space") || in.button_pressed("Jump");
    state_.crouch_pressed = pressed(crouch, was_crouch_, taps_.crouch) || in.key_pressed("C") ||
                            in.key_pressed("Left Ctrl") || in.button_pressed("Crouch");
    state_.reload_pressed = pressed(reload, was_reload_, taps_.reload) || in.key_pressed("R") || in.button_pressed("Reload");
    state_.switch_weapon_pressed =
        pressed(swap, was_switch_, taps_.swap) || in.key_pressed("Q") || in.button_pressed("SwitchWeapon");
    was_fire_ = fire, was_jump_ = jump, was_crouch_ = crouch, was_reload_ = reload, was_switch_ = swap;
    taps_ = Taps{};

    if (run_on_) {
        if (in.axis("Vertical") > 0.1f) ran_forward_ = true;
        else if (ran_forward_) run_on_ = ran_forward_ = false, show_run_state();
    }
    state_.run_on = run_on_;
}

void TouchControls::on_disable() {
    Input& in = world().input();
    tracked_.clear();
    release_joystick(in);
    if (writing_jump_) {
        in.set_axis("Jump", 0.0f);
        writing_jump_ = false;
    }
    if (locked_cursor_) {
        in.cursor_locked = false;
        in.cursor_visible = true;
        locked_cursor_ = false;
    }
    state_ = ControlState{};
    was_fire_ = was_jump_ = was_crouch_ = was_reload_ = was_switch_ = false;
    taps_ = Taps{};
    run_on_ = ran_forward_ = false;
    show_run_state();
    mouse_was_down_ = false;
}

void TouchControlsSystem::before_frame(World& world) {
    const UiSystem* ui = world.system<UiSystem>();
    world.for_each_component<TouchControls>([&](TouchControls& tc) {
        if (tc.active_and_enabled()) tc.update(world, ui);
    });
}

void install_touch_controls(World& world) {
    if (!world.system<UiSystem>()) world.add_system(std::make_unique<UiSystem>());
    if (!world.system<TouchControlsSystem>()) world.add_system(std::make_unique<TouchControlsSystem>());
}

}  // namespace sp
