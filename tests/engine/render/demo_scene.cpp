/*
 * Fills a world with one of two fixed showcase scenes: a mission view with a HUD and running
 * effects, or a menu laid over the same arena. Both builders call prepare first, then place the
 * camera, the arena and the figures, and finally hang the interface under a canvas. The small
 * helpers each create one object and mostly return the part they added, so callers can adjust it
 * in place. Scores, clock and ammo are constant texts and nothing here updates them; only the
 * firefight component changes the scene over time.
 */
#include "tests/engine/render/demo_scene.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/effects.h"
#include "engine/graphics/generated_sprites.h"
#include "engine/graphics/lighting.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/ui/touch_controls.h"
#include "engine/ui/widgets.h"

namespace sp {

namespace {

const Color kSand = Color::hex(0xc8b27d);
const Color kConcrete = Color::hex(0x9a9a92);
const Color kBuilding = Color::hex(0xb5a58a);
const Color kRoof = Color::hex(0x7d705b);
const Color kWater = Color::hex(0x2f6f9f);
const Color kKhaki = Color::hex(0xa3946b);
const Color kSquad = Color::hex(0x3f6fbf);
const Color kText = Color::hex(0xf2f2f2);
const Color kAmber = Color::hex(0xffb000);
// The second argument is the opacity, so the arena stays faintly visible through the card.
const Color kCard = Color::hex(0x14171c, 0.85f);

// Keeps a firefight going so every frame shows some effects.
class DemoFirefight : public Component {
    SP_COMPONENT(DemoFirefight)
public:
    // Fires at once, so there are effects from the start, and sets both timers that on_frame then
    // compares against.
    void on_start() override { burst(); }
    void on_frame() override {
        double t = world().time().time;
        // The next time is counted from now, not from the time that was due. A long frame
        // therefore gives one burst and no backlog: if a shot was due at 1.05 and the frame comes
        // at 1.30, it fires once and the next is due at 1.35.
        if (t >= next_shot_) burst();
        if (t >= next_blast_) {
            Effects::of(world()).explosion({16, 1.0f, 48}, 4.0f);
            next_blast_ = t + 1.6;
        }
    }

private:
    void burst() {
        Effects& fx = Effects::of(world());
        // These points are tied to the scene by hand. The muzzle is just in front of the soldier
        // "Enemy" at (-2, 0, 22), the tracer ends near the camera, and the puff at z 13.7 is on
        // the far end of "Cover", whose centre is at 14 and which is 0.6 deep. Moving any of those
        // means changing these numbers too.
        glm::vec3 muzzle(-1.85f, 1.22f, 21.3f);
        fx.muzzle_flash(muzzle, 0.45f);
        fx.tracer(muzzle, {1.2f, 1.5f, 3.0f});
        fx.impact_puff({-3.2f, 1.0f, 13.7f}, 0.7f);
        next_shot_ = world().time().time + 0.05;
        // Zero means no blast has happened yet. The first burst sets it to a later time, so this
        // branch runs once and on_frame takes over the 1.6 second rhythm.
        if (next_blast_ == 0.0) {
            fx.explosion({16, 1.0f, 48}, 4.0f);
            next_blast_ = world().time().time + 1.6;
        }
    }
    double next_shot_ = 0.0, next_blast_ = 0.0;
};

// The demo menu's buttons only say which one was pressed.
class DemoMenu : public Component {
    SP_COMPONENT(DemoMenu)
public:
    // A press is only logged, so the menu looks the same before and after it.
    void ButtonClick(const std::string& name) { log::info("demo: {} pressed", name); }
    static void register_operations(OperationTable& t) { SP_OP(t, DemoMenu, ButtonClick); }
};

// Makes one visible object and nothing more: no collider or body is added. pos is the centre of
// the box, so callers raise it by half the height to stand it on the ground. Only yaw can be given
// here, and a tilted object needs set_euler afterwards.
Object& solid(World& w, const char* name, MeshKind kind, Color c, glm::vec3 pos, glm::vec3 scale = {1, 1, 1},
              float yaw = 0.0f, Color accent = Color::hex(0xe0453a)) {
    Object& o = w.create(name);
    o.set_position(pos);
    o.set_local_scale(scale);
    o.set_euler({0, yaw, 0});
    MeshRenderer& r = o.add<MeshRenderer>();
    r.mesh = kind;
    r.color = c;
    r.accent = accent;
    return o;
}

// base is the middle of the footprint at ground level. For base (24, 0, 52) and size (12, 6, 10),
// the walls are centred at y 3 and the roof slab at 6.2, running from 6.0 to 6.4 and standing out
// 0.3 on each side. The door goes on the -Z side, which faces the camera.
void building(World& w, const char* name, glm::vec3 base, glm::vec3 size) {
    solid(w, name, MeshKind::Box, kBuilding, base + glm::vec3(0, size.y / 2, 0), size);
    solid(w, (std::string(name) + "Roof").c_str(), MeshKind::Box, kRoof, base + glm::vec3(0, size.y + 0.2f, 0),
          {size.x + 0.6f, 0.4f, size.z + 0.6f});
    // The extra 0.01 with a thickness of 0.05 puts the door's face 0.035 in front of the wall.
    // Flush with it, the two surfaces would flicker.
    solid(w, (std::string(name) + "Door").c_str(), MeshKind::Box, Color::hex(0x5a4a38), base + glm::vec3(0, 1.1f, -size.z / 2 - 0.01f),
          {1.4f, 2.2f, 0.05f});
}

void camera_and_sun(World& w, glm::vec3 eye, glm::vec3 look_at) {
    Object& cam = w.create("Main Camera");
    cam.set_position(eye);
    // Has to follow set_position, because the direction to the target depends on where the camera
    // stands.
    cam.look_at(look_at);
    cam.add<Camera>().field_of_view = 62.0f;
    Object& sun = w.create("Sun");
    sun.set_euler({50, -35, 0});
    sun.add<DirectionalLight>();
}

void arena(World& w) {
    solid(w, "Ground", MeshKind::Plane, kSand, {0, 0, 60}, {240, 1, 240});
    // Raised 0.03 above the ground plane, as two planes at the same height would fight over the
    // same pixels.
    solid(w, "Water", MeshKind::Plane, kWater, {-38, 0.03f, 62}, {36, 1, 26});
    building(w, "Building", {24, 0, 52}, {12, 6, 10});
    building(w, "Building2", {-16, 0, 96}, {14, 8, 10});
    building(w, "Building3", {44, 0, 100}, {10, 5, 12});
    // The cover pieces are 1.2 high and centred at 0.6, so they rest on the ground. The crates and
    // barrels follow the same half-height rule, for example 0.45 for a crate of 0.9.
    solid(w, "Cover", MeshKind::Box, kConcrete, {-3.5f, 0.6f, 14}, {5, 1.2f, 0.6f});
    solid(w, "Cover2", MeshKind::Box, kConcrete, {7, 0.6f, 24}, {4, 1.2f, 0.6f}, 25);
    solid(w, "Cover3", MeshKind::Box, kConcrete, {-11, 0.6f, 32}, {6, 1.2f, 0.6f}, -15);
    solid(w, "Cover4", MeshKind::Box, kConcrete, {3, 0.6f, 40}, {8, 1.2f, 0.6f});
    solid(w, "Crate", MeshKind::Box, Color::hex(0x8b6b43), {4.2f, 0.6f, 10.5f}, {1.2f, 1.2f, 1.2f}, 12);
    solid(w, "Crate2", MeshKind::Box, Color::hex(0x8b6b43), {5.1f, 0.45f, 11.6f}, {0.9f, 0.9f, 0.9f}, -8);
    solid(w, "Barrel", MeshKind::Cylinder, Color::hex(0xb0412f), {-6.5f, 0.55f, 12}, {0.7f, 1.1f, 0.7f});
    solid(w, "Barrel2", MeshKind::Cylinder, Color::hex(0x6b7049), {-7.3f, 0.55f, 12.6f}, {0.7f, 1.1f, 0.7f});
    // Centred at 0.4, which is less than half its height of 1.6, so the rock is partly sunk into
    // the ground.
    solid(w, "Rock", MeshKind::Sphere, Color::hex(0x8f8676), {-20, 0.4f, 24}, {3, 1.6f, 2.4f});
}

// ---------------------------------------------------------------- UI helpers

Object& ui(World& w, const std::string& name, Object& parent, Anchor a, float x, float y, float wd, float h) {
    // The object becomes a child of parent, so its place is relative to that parent. Callers give
    // positive offsets at the right and bottom edges as well, so there they count inward from the
    // anchored edge.
    Object& o = w.create(name, &parent);
    o.add<RectLayout>().place(a, x, y, wd, h);
    return o;
}

Label& text(World& w, const std::string& name, Object& parent, Anchor a, float x, float y, float wd, float h,
            const std::string& s, float size, TextAlign align = TextAlign::Center, Color c = kText) {
    Label& l = ui(w, name, parent, a, x, y, wd, h).add<Label>();
    l.text = s;
    l.font_size = size;
    l.align = align;
    l.color = c;
    return l;
}

Image& picture(World& w, const std::string& name, Object& parent, Anchor a, float x, float y, float wd, float h,
               const std::string& sprite, Color c = Color{}) {
    Image& img = ui(w, name, parent, a, x, y, wd, h).add<Image>();
    img.sprite = sprite;
    img.color = c;
    return img;
}

Button& button(World& w, const std::string& name, Object& parent, Anchor a, float x, float y, float wd, float h,
               const std::string& caption, bool primary, Component& target) {
    Object& o = ui(w, name, parent, a, x, y, wd, h);
    // primary switches three things together: the sprite, the caption size (40 or 24) and the
    // caption colour, which is dark on the primary sprite and light on the other.
    o.add<Image>().sprite = primary ? "ButtonPrimary" : "ButtonSecondary";
    Button& b = o.add<Button>();
    b.bind_by_name(target);
    Label& l = w.create(name + "Text", &o).add<Label>();
    l.text = caption;
    l.font_size = primary ? 40.0f : 24.0f;
    l.color = primary ? Color::hex(0x14171c) : kText;
    return b;
}

Object& canvas(World& w, const char* name, int order) {
    Object& o = w.create(name);
    o.add<Canvas>().order = order;
    return o;
}

void prepare(World& w) {
    // The sprite registry is shared by all worlds, so the generated set is registered only when
    // missing, with one name standing for the whole set. Touch controls are installed for each
    // world. Both must come before the widgets that use them.
    if (!Sprites::instance().has("ButtonPrimary")) register_generated_sprites();
    install_touch_controls(w);
}

}  // namespace

void build_demo_mission(World& w) {
    prepare(w);
    // The camera stands at the origin at eye height and looks along +Z, which is why nearly
    // everything in the arena has a positive z.
    camera_and_sun(w, {0, 1.7f, 0}, {0, 1.2f, 30});
    arena(w);
    // The firefight's muzzle flash is placed for this soldier, so the two positions belong
    // together.
    solid(w, "Enemy", MeshKind::Soldier, kKhaki, {-2, 0, 22}, {1, 1, 1}, 172);
    solid(w, "Enemy1", MeshKind::Soldier, kKhaki, {6.5f, 0, 17}, {1, 1, 1}, 205);
    solid(w, "Enemy4", MeshKind::Soldier, kKhaki, {-7.5f, 0, 15.5f}, {1, 1, 1}, 160);
    solid(w, "Enemy2", MeshKind::Soldier, kKhaki, {-12, 0, 36}, {1, 1, 1}, 150);
    solid(w, "Enemy3", MeshKind::Soldier, kKhaki, {20, 0, 44}, {1, 1, 1}, 230);
    solid(w, "SquadMate", MeshKind::Soldier, kSquad, {3.2f, 0, 7}, {1, 1, 1}, 10, Color::hex(0x9fc5ff));
    Object& heli = solid(w, "Helicopter", MeshKind::Helicopter, Color::hex(0x5f6648), {-9, 13, 58}, {1, 1, 1}, 155,
                         Color::hex(0x2b2d30));
    // set_euler replaces all three angles, so the yaw of 155 is repeated here while pitch and roll
    // are added. The jet below is tilted in the same way.
    heli.set_euler({6, 155, -4});
    Object& jet = solid(w, "Jet", MeshKind::Jet, Color::hex(0x8d96a0), {34, 34, 118}, {1, 1, 1}, -115);
    jet.set_euler({-6, -115, 18});
    solid(w, "Car", MeshKind::Car, Color::hex(0xc94f3a), {12, 0, 15}, {1, 1, 1}, 62, Color::hex(0xd8d8d0));
    w.create("Firefight").add<DemoFirefight>();

    Object& hud = canvas(w, "HUD", 0);
    TouchControls& controls = hud.add<TouchControls>();
    controls.build_widgets();
    Object& pause = ui(w, "PauseBtn", hud, Anchor::TopLeft, 24, 24, 88, 88);
    pause.add<Image>().sprite = "ButtonRound";
    pause.add<Button>();
    // The icon covers the middle of the button. Taken out of touch tests, it leaves presses to the
    // button beneath. The crosshair, health bar and weapon picture are excluded too, since they
    // are only for display.
    picture(w, "PauseIcon", pause, Anchor::Center, 0, 0, 52, 52, "IconPause").raycast_target = false;
    text(w, "FrameRate", hud, Anchor::TopLeft, 26, 118, 140, 22, "60 FPS", 16, TextAlign::Left);
    text(w, "Clock", hud, Anchor::Top, 0, 24, 240, 48, "02:45", 40);
    text(w, "Objective", hud, Anchor::Top, 0, 76, 700, 32, "Eliminate every enemy in the area", 24);
    text(w, "EnemiesLeft", hud, Anchor::TopRight, 28, 26, 300, 34, "Enemies 6", 24, TextAlign::Right);
    text(w, "Kills", hud, Anchor::TopRight, 28, 62, 300, 34, "Kills 2", 24, TextAlign::Right, kAmber);
    // Health above the joystick: a dark track with a green fill.
    Image& track = picture(w, "HealthBar", hud, Anchor::BottomLeft, 70, 312, 220, 18, "", Color::hex(0x14171c, 0.7f));
    // Half of the track's height of 18, which makes its ends fully round.
    track.corner_radius = 9;
    track.raycast_target = false;
    // At 214 by 12 inside a track of 220 by 18, starting 3 from the left, the fill leaves an even
    // margin of 3 on every side. A fill amount of 0.72 shows about 154 of the 214 units.
    Image& health = picture(w, "HealthFill", track.object(), Anchor::Left, 3, 0, 214, 12, "", Color::hex(0x3fbf5f));
    health.filled = true;
    health.fill_amount = 0.72f;
    health.raycast_target = false;
    picture(w, "Crosshair", hud, Anchor::Center, 0, 0, 48, 48, "Crosshair").raycast_target = false;
    text(w, "RunHint", hud, Anchor::Center, 0, 150, 420, 34, "Tap to run fast", 24);
    Image& gun = picture(w, "ShowSelectedGun", hud, Anchor::Bottom, 0, 44, 210, 78, "Weapon1");
    gun.raycast_target = false;
    gun.object().set_local_scale({-1, 1, 1});  // the HUD shows the weapon pointing left
    text(w, "Ammo", hud, Anchor::Bottom, 0, 16, 210, 28, "30 / 120", 24);
    Object& autofire = ui(w, "AutoFire", hud, Anchor::BottomRight, 70, 364, 96, 96);
    autofire.add<Image>().sprite = "AutoOff";
    autofire.add<Button>();
}

void build_demo_menu(World& w) {
    prepare(w);
    camera_and_sun(w, {0, 1.9f, 0}, {0, 2.4f, 20});
    arena(w);
    for (int i = 0; i < 5; ++i) {
        std::string n = "Squad" + std::to_string(i);
        // Five soldiers 2.4 apart from x -4.8 to 4.8, with every second one 0.8 further back. The
        // yaw runs from 164 to 196 in steps of 8 around 180, which faces the camera, so the outer
        // ones turn slightly inward.
        solid(w, n.c_str(), MeshKind::Soldier, kSquad, {-4.8f + i * 2.4f, 0, 9.5f + (i % 2) * 0.8f}, {1, 1, 1},
              180 + (i - 2) * 8.0f, Color::hex(0x9fc5ff));
    }
    solid(w, "Helicopter", MeshKind::Helicopter, Color::hex(0x5f6648), {7, 7, 30}, {1, 1, 1}, 215, Color::hex(0x2b2d30));
    solid(w, "Car", MeshKind::Car, Color::hex(0xc94f3a), {-9, 0, 16}, {1, 1, 1}, 120, Color::hex(0xd8d8d0));

    // Created before the interface, because the level tiles and the three bottom buttons are bound
    // to this component as they are made.
    DemoMenu& menu = w.create("MainUI").add<DemoMenu>();
    Object& root = canvas(w, "MenuCanvas", 0);
    Image& shade = ui(w, "Shade", root, Anchor::TopLeft, 0, 0, 1280, 720).add<Image>();
    shade.color = Color::hex(0x0b0d10, 0.35f);
    // The shade spans the whole 1280 by 720 layout, so it must not take part in touch tests or it
    // could catch presses meant for the scene's widgets.
    shade.raycast_target = false;
    Image& card = ui(w, "Card", root, Anchor::Center, 0, 0, 780, 470).add<Image>();
    card.color = kCard;
    card.corner_radius = 24;
    // Everything from here on hangs under the card, so positions are relative to the card's edges
    // and move along with it.
    Object& c = card.object();
    text(w, "Title", c, Anchor::Top, 0, 26, 560, 54, "STRIKEPOINT", 40);
    text(w, "Progress", c, Anchor::Top, 0, 80, 560, 30, "Campaign 3 / 18", 24, TextAlign::Center, Color::hex(0xf2f2f2, 0.7f));
    picture(w, "CoinIcon", c, Anchor::TopRight, 100, 32, 40, 40, "Coin").raycast_target = false;
    text(w, "TotalCoins", c, Anchor::TopRight, 30, 32, 64, 40, "5000", 24, TextAlign::Right, kAmber);

    // A strip of level tiles wider than the card, scrolled sideways.
    Object& strip = ui(w, "LevelStrip", c, Anchor::Top, 0, 124, 700, 112);
    ScrollView& view = strip.add<ScrollView>();
    // Eighteen tiles at 116 each, a 100 wide tile plus a gap of 16, make 2088. The strip shows 700
    // of that, which leaves 1388 to scroll. This width, content_width and the loop's count must
    // change together.
    Object& content = ui(w, "Levels", strip, Anchor::TopLeft, 0, 0, 18 * 116.0f, 112);
    view.content.reset(&content);
    view.content_width = 18 * 116.0f;
    for (int i = 0; i < 18; ++i) {
        Object& tile = ui(w, "Level" + std::to_string(i + 1), content, Anchor::TopLeft, 6 + i * 116.0f, 6, 100, 100);
        Image& face = tile.add<Image>();
        // The first three levels count as open and get a blue face and a number, while the rest
        // are dark with a lock. This matches the "Campaign 3 / 18" text, which is written
        // separately. Locked tiles are bound to the menu too, so a press on them is handled like
        // any other.
        face.color = i < 3 ? Color::hex(0x2f6f9f) : Color::hex(0x2a2f38);
        face.corner_radius = 16;
        tile.add<Button>().bind_by_name(menu);
        if (i < 3) text(w, "Number" + std::to_string(i + 1), tile, Anchor::Center, 0, 0, 100, 100, std::to_string(i + 1), 40);
        else picture(w, "Lock" + std::to_string(i + 1), tile, Anchor::Center, 0, 0, 46, 46, "Lock").raycast_target = false;
    }

    text(w, "SensitivityLabel", c, Anchor::TopLeft, 48, 262, 200, 40, "Sensitivity", 24, TextAlign::Left);
    Slider& slider = ui(w, "SensitivitySlider", c, Anchor::TopLeft, 260, 266, 360, 32).add<Slider>();
    slider.min_value = 1;
    slider.max_value = 10;
    // The range is set first, so that 4 falls within it. The "4" in the label below is a text of
    // its own, and a new start value has to be entered in both places.
    slider.set_value_silently(4);
    text(w, "SensitivityValue", c, Anchor::TopLeft, 640, 262, 90, 40, "4", 24, TextAlign::Left, kAmber);
    text(w, "NameLabel", c, Anchor::TopLeft, 48, 318, 200, 44, "Name", 24, TextAlign::Left);
    InputField& name = ui(w, "NameField", c, Anchor::TopLeft, 260, 316, 360, 48).add<InputField>();
    name.placeholder = "Type a name";
    name.character_limit = 16;

    // The buttons are centred at -250, 0 and 250 with widths of 200, 250 and 200, so the gaps
    // between them are 25. The outer edges are at 350, inside the card's half width of 390.
    button(w, "ShopBtn", c, Anchor::Bottom, -250, 30, 200, 64, "Shop", false, menu);
    button(w, "PlayBtn", c, Anchor::Bottom, 0, 26, 250, 74, "PLAY", true, menu);
    button(w, "SettingsBtn", c, Anchor::Bottom, 250, 30, 200, 64, "Settings", false, menu);
}

}  // namespace sp
