/*
 * Paints the game's interface pictures in code: portraits, flags, weapon silhouettes, icons,
 * buttons and badges. One table pairs a sprite name and pixel size with a painter, and both public
 * functions read that table, so the list of names and the registered sprites agree. Registration
 * wraps the painters, and pixels are made when a wrapper is called with a buffer. Most painters
 * lay shapes out on a fixed design grid scaled by canvas width, and since later shapes cover
 * earlier ones, the order of the drawing calls matters.
 */
#include "engine/graphics/generated_sprites.h"

#include <cmath>
#include <functional>

#include "engine/graphics/pixel_canvas.h"

namespace sp {

namespace {

using glm::vec2;
using Painter = std::function<void(PixelCanvas&)>;

const Color kText = Color::hex(0xf2f2f2);
const Color kCard = Color::hex(0x14171c);
const Color kAmber = Color::hex(0xffb000);
const Color kGreen = Color::hex(0x3fbf5f);
const Color kRed = Color::hex(0xe0453a);

Color with_alpha(Color c, float a) {
    c.a = a;
    return c;
}
Color shade(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

// ------------------------------------------------------------------ profile pictures

void picture(PixelCanvas& c, int i) {
    // The index picks background, skin, kit and headgear on different cycles, which keeps twelve
    // portraits distinct. Picture 7 gets background 7, skin 7 % 4 = 3, kit (7 / 3) % 4 = 2 and
    // headgear 7 % 3 = 1, the cap.
    static const unsigned backgrounds[] = {0x3f6fbf, 0x3fbf5f, 0xe0453a, 0xffb000, 0x7a5cc7, 0x2f9f9f,
                                           0xbf3f8f, 0x6f8f3f, 0x9f6f3f, 0x3f8fdf, 0xdf7f3f, 0x5f6f7f};
    static const unsigned skins[] = {0xf1c9a5, 0xd9a27a, 0xa8744f, 0x70492f};
    static const unsigned gear[] = {0x5b6b3a, 0x2b2d30, 0x8a7a55, 0x3a4a6a};
    float s = c.width() / 128.0f;
    auto P = [s](float x, float y) { return vec2(x * s, y * s); };
    c.circle(P(64, 64), 62 * s, Color::hex(backgrounds[i % 12]));
    c.circle(P(64, 64), 50 * s, shade(Color::hex(backgrounds[i % 12]), 1.15f));
    Color skin = Color::hex(skins[i % 4]);
    Color kit = Color::hex(gear[(i / 3) % 4]);
    // Drawn to y 140 on a 128-unit canvas, so the body runs off the bottom edge instead of ending
    // inside the picture.
    c.rect(P(26, 92), P(102, 140), kit, 26 * s);  // shoulders
    c.rect(P(54, 78), P(74, 96), shade(skin, 0.9f), 4 * s);
    c.circle(P(64, 62), 22 * s, skin);
    switch (i % 3) {
        case 0:  // helmet
            c.rect(P(40, 36), P(88, 58), kit, 18 * s);
            c.rect(P(38, 52), P(90, 58), shade(kit, 0.8f), 3 * s);
            break;
        case 1:  // cap
            c.rect(P(43, 38), P(85, 54), kit, 12 * s);
            c.rect(P(60, 50), P(94, 56), shade(kit, 0.8f), 3 * s);
            break;
        default:  // beret and headset
            c.circle(P(58, 44), 20 * s, kRed);
            c.rect(P(40, 44), P(86, 52), shade(kRed, 0.8f), 4 * s);
            c.arc(P(64, 62), 27 * s, 4 * s, 180, 360, Color::hex(0x2b2d30));
            c.circle(P(40, 66), 6 * s, Color::hex(0x2b2d30));
            break;
    }
    // The beret's circle reaches down to y 64, the height of the eyes, so the eyes are painted
    // after the headgear.
    c.circle(P(56, 64), 2.6f * s, Color::hex(0x202020));
    c.circle(P(72, 64), 2.6f * s, Color::hex(0x202020));
    c.ring(P(64, 64), 62 * s, 3 * s, with_alpha(kText, 0.9f));
}

// ------------------------------------------------------------------ flags

void flag(PixelCanvas& c, int i) {
    static const unsigned palettes[][3] = {{0x2f6f9f, 0xf2f2f2, 0xe0453a}, {0x3fbf5f, 0xf2f2f2, 0xffb000},
                                           {0xe0453a, 0xffb000, 0x202020}, {0x202020, 0xe0453a, 0xffb000},
                                           {0x2f6f9f, 0xffb000, 0xf2f2f2}, {0x3f8f4f, 0xe0453a, 0xf2f2f2}};
    // Flags 0 to 5 pair layout and palette one to one; the second six reuse the layouts with the
    // palette moved on by three. Flag 7 has layout 1 and palette (7 + 3) % 6 = 4, where flag 1 has
    // palette 1.
    const unsigned* p = palettes[(i + (i / 6) * 3) % 6];
    Color a = Color::hex(p[0]), b = Color::hex(p[1]), k = Color::hex(p[2]);
    float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
    switch (i % 6) {
        case 0:  // three bands across
            c.rect({0, 0}, {w, h / 3}, a);
            c.rect({0, h / 3}, {w, 2 * h / 3}, b);
            c.rect({0, 2 * h / 3}, {w, h}, k);
            break;
        case 1:  // three bands down
            c.rect({0, 0}, {w / 3, h}, a);
            c.rect({w / 3, 0}, {2 * w / 3, h}, b);
            c.rect({2 * w / 3, 0}, {w, h}, k);
            break;
        case 2:  // a disc on a field
            c.rect({0, 0}, {w, h}, a);
            c.circle({w / 2, h / 2}, h * 0.28f, k);
            break;
        case 3:  // an off-centre cross
            c.rect({0, 0}, {w, h}, a);
            c.rect({w * 0.3f, 0}, {w * 0.42f, h}, b);
            c.rect({0, h * 0.42f}, {w, h * 0.58f}, b);
            break;
        case 4:  // diagonal halves
            c.rect({0, 0}, {w, h}, a);
            c.polygon({{w, 0}, {w, h}, {0, h}}, k);
            c.line({0, h}, {w, 0}, h * 0.12f, b);
            break;
        default:  // a chevron at the hoist
            c.rect({0, 0}, {w, h / 2}, a);
            c.rect({0, h / 2}, {w, h}, b);
            c.polygon({{0, 0}, {w * 0.4f, h / 2}, {0, h}}, k);
            break;
    }
    // Second-half flags carry a star so twelve stay distinct.
    if (i >= 6) {
        vec2 centre(w * 0.78f, h * 0.25f);
        std::vector<vec2> star;
        for (int k2 = 0; k2 < 10; ++k2) {
            float r = (k2 % 2 ? 0.4f : 1.0f) * h * 0.16f;
            // Canvas y grows downward, so -90 degrees points up and the first tip stands at the
            // top; ten steps of 36 degrees close the circle.
            float ang = glm::radians(-90.0f + 36.0f * k2);
            star.push_back(centre + vec2(std::cos(ang), std::sin(ang)) * r);
        }
        c.polygon(star, kText);
    }
}

// ------------------------------------------------------------------ weapons

struct GunShape {
    float barrel;      // length of barrel beyond the body, pixels at 256 wide
    int magazine;      // 0 straight, 1 curved, 2 box, 3 none
    bool scope, handle, bipod, stock;
    // The two assault rifle rows in entries() leave this out and get 90.
    float body = 90.0f;
};

// Builds a side view on a 256-unit grid: the stock ends at the body's left edge, x 70, and the
// body's length moves the barrel, handguard and bipod along with it.
void gun(PixelCanvas& c, const GunShape& g) {
    float s = c.width() / 256.0f;
    auto P = [s](float x, float y) { return vec2(x * s, y * s); };
    Color metal = Color::hex(0xe6e6e6), dark = Color::hex(0xa9adb3);
    float body_x0 = 70, body_x1 = body_x0 + g.body;
    // Stock.
    if (g.stock) c.polygon({P(10, 38), P(body_x0, 36), P(body_x0, 56), P(14, 66), P(8, 62)}, dark);
    else c.line(P(20, 44), P(body_x0, 44), 5 * s, dark);
    c.rect(P(body_x0, 34), P(body_x1, 54), metal, 4 * s);  // receiver
    // The cap keeps the muzzle inside the canvas: the heavy machine gun would end at 70 + 104 +
    // 104 = 278 and is cut at 250.
    c.rect(P(body_x1, 40), P(std::min(250.0f, body_x1 + g.barrel), 47), metal, 2 * s);
    // Starts 8 units inside the receiver and covers the rear part of the barrel, so it has to be
    // drawn after both.
    c.rect(P(body_x1 - 8, 36), P(body_x1 + g.barrel * 0.45f, 52), dark, 3 * s);  // handguard
    c.polygon({P(body_x0 + 8, 54), P(body_x0 + 24, 54), P(body_x0 + 18, 76), P(body_x0 + 6, 76)}, metal);  // grip
    // Measured from the fixed left edge, not the body's length: the widest magazine ends at x 132,
    // still under the shortest body, which ends at 140.
    float mx = body_x0 + 36;
    switch (g.magazine) {
        case 0: c.rect(P(mx, 54), P(mx + 14, 84), dark, 2 * s); break;
        case 1: c.polygon({P(mx, 54), P(mx + 15, 54), P(mx + 26, 82), P(mx + 12, 86)}, dark); break;
        case 2: c.rect(P(mx - 4, 54), P(mx + 26, 74), dark, 3 * s); break;
        default: break;
    }
    if (g.scope) {
        c.rect(P(body_x0 + 14, 18), P(body_x0 + 66, 28), metal, 5 * s);
        c.rect(P(body_x0 + 30, 27), P(body_x0 + 38, 35), metal);
    }
    // The handle takes the same space above the receiver as the scope; no row of the gun table
    // sets both.
    if (g.handle) {
        c.rect(P(body_x0 + 14, 22), P(body_x0 + 54, 27), metal, 2 * s);
        c.rect(P(body_x0 + 18, 26), P(body_x0 + 23, 35), metal);
        c.rect(P(body_x0 + 46, 26), P(body_x0 + 51, 35), metal);
    }
    if (g.bipod) {
        float bx = body_x1 + g.barrel * 0.7f;
        c.line(P(bx, 47), P(bx - 10, 84), 4 * s, dark);
        c.line(P(bx, 47), P(bx + 10, 84), 4 * s, dark);
    }
}

void pistol(PixelCanvas& c) {
    float s = c.width() / 256.0f;
    auto P = [s](float x, float y) { return vec2(x * s, y * s); };
    Color metal = Color::hex(0xe6e6e6), dark = Color::hex(0xa9adb3);
    c.rect(P(80, 26), P(190, 46), metal, 4 * s);
    c.polygon({P(90, 44), P(124, 44), P(114, 86), P(86, 86)}, dark);
    c.ring(P(130, 52), 10 * s, 3 * s, metal);
}

void grenade(PixelCanvas& c) {
    float s = c.width() / 256.0f;
    auto P = [s](float x, float y) { return vec2(x * s, y * s); };
    c.circle(P(128, 56), 30 * s, Color::hex(0x8a9a5b));
    for (int k = -1; k <= 1; ++k) c.line(P(104, 56 + k * 12.0f), P(152, 56 + k * 12.0f), 2 * s, Color::hex(0x5d6a3a));
    c.rect(P(116, 16), P(140, 30), Color::hex(0xa9adb3), 3 * s);
    // The end angle runs past 360 instead of wrapping to 60, which keeps it above the start and
    // gives a 240 degree sweep.
    c.arc(P(150, 22), 12 * s, 3 * s, 180, 420, Color::hex(0xe6e6e6));
}

// ------------------------------------------------------------------ icons

void lock_icon(PixelCanvas& c) {
    float s = c.width() / 64.0f;
    auto P = [s](float x, float y) { return vec2(x * s, y * s); };
    // The legs below continue the arc downward: their outer left edge, x 17, is the centre 32 less
    // the radius 15, and they are 6 units wide like the stroke. The body, drawn after them, hides
    // their lower ends.
    c.arc(P(32, 26), 15 * s, 6 * s, 180, 360, kText);
    c.rect(P(17, 24), P(23, 32), kText);
    c.rect(P(41, 24), P(47, 32), kText);
    c.rect(P(12, 30), P(52, 58), kAmber, 6 * s);
    c.circle(P(32, 41), 5 * s, kCard);
    c.rect(P(30, 42), P(34, 51), kCard, 1 * s);
}

void coin(PixelCanvas& c) {
    float s = c.width() / 64.0f;
    vec2 m(32 * s, 32 * s);
    c.circle(m, 30 * s, shade(kAmber, 0.78f));
    c.circle(m, 25 * s, kAmber);
    c.ring(m, 19 * s, 2.5f * s, shade(kAmber, 0.8f));
    c.rect(vec2(28, 20) * s, vec2(36, 44) * s, shade(kAmber, 0.8f), 3 * s);
}

void crosshair(PixelCanvas& c) {
    float s = c.width() / 64.0f;
    Color outline = with_alpha(Color::hex(0x101010), 0.6f);
    // The whole dark outline is laid down before the light strokes, so no outline can cover a
    // light stroke. The dark pass is wider, 5 units against 2.5, and stays visible as a rim.
    for (int pass = 0; pass < 2; ++pass) {
        float t = pass == 0 ? 5.0f : 2.5f;
        Color col = pass == 0 ? outline : kText;
        c.line(vec2(32, 6) * s, vec2(32, 22) * s, t * s, col);
        c.line(vec2(32, 42) * s, vec2(32, 58) * s, t * s, col);
        c.line(vec2(6, 32) * s, vec2(22, 32) * s, t * s, col);
        c.line(vec2(42, 32) * s, vec2(58, 32) * s, t * s, col);
        c.circle(vec2(32, 32) * s, (pass == 0 ? 3.5f : 2.0f) * s, col);
    }
}

// Four diagonal ticks around the crosshair's centre: a shot that landed.
void hit_marker(PixelCanvas& c) {
    float s = c.width() / 64.0f;
    Color outline = with_alpha(Color::hex(0x101010), 0.6f);
    for (int pass = 0; pass < 2; ++pass) {
        float t = pass == 0 ? 6.0f : 3.5f;
        Color col = pass == 0 ? outline : Color::hex(0xffffff);
        // Each tick runs outward along a diagonal: for d = (1, 1) from (42, 42) to (54, 54),
        // leaving the centre free for the crosshair.
        for (vec2 d : {vec2(1, 1), vec2(1, -1), vec2(-1, 1), vec2(-1, -1)})
            c.line((vec2(32, 32) + d * 10.0f) * s, (vec2(32, 32) + d * 22.0f) * s, t * s, col);
    }
}

// A band along the top of a wide circle, white so the image's colour tints it: the damage
// indicator's arc, which the HUD turns toward the attacker.
void damage_arc(PixelCanvas& c) {
    float s = c.width() / 256.0f;
    vec2 centre = vec2(128, 330) * s;
    // The centre lies far below the 64-unit-high canvas, so only the top of the circle is seen:
    // with radius 300 it peaks at y 30 and, 20 degrees to either side of straight up, falls to
    // about y 48. The wider, fainter arc goes first as a soft border.
    c.arc(centre, 300 * s, 26 * s, -114, -66, with_alpha(Color::hex(0xffffff), 0.35f));
    c.arc(centre, 300 * s, 14 * s, -110, -70, Color::hex(0xffffff));
}

// A small downward chevron over a far soldier's head, white with a dark rim; tinted red.
void enemy_marker(PixelCanvas& c) {
    float s = c.width() / 32.0f;
    Color rim = with_alpha(Color::hex(0x101010), 0.7f);
    c.polygon({vec2(2, 4) * s, vec2(30, 4) * s, vec2(16, 28) * s}, rim);
    c.polygon({vec2(6, 7) * s, vec2(26, 7) * s, vec2(16, 24) * s}, Color::hex(0xffffff));
}

// Shared by the star and the badges. r is the tip radius in canvas pixels and inner a fraction of
// it, so callers scale r but not inner. Tips and notches alternate in order round the centre,
// which gives polygon one closed outline.
std::vector<vec2> star_points(vec2 centre, float r, float inner) {
    std::vector<vec2> pts;
    for (int k = 0; k < 10; ++k) {
        float rr = k % 2 ? r * inner : r;
        float a = glm::radians(-90.0f + 36.0f * k);
        pts.push_back(centre + vec2(std::cos(a), std::sin(a)) * rr);
    }
    return pts;
}

void star(PixelCanvas& c) {
    float s = c.width() / 64.0f;
    // Centred at y 34 because a star reaches further up than down: its tips span y 5 to about
    // 57.5, close to the middle of the 64-unit canvas.
    c.polygon(star_points(vec2(32, 34) * s, 29 * s, 0.45f), kAmber);
}

void check(PixelCanvas& c) {
    float s = c.width() / 64.0f;
    c.circle(vec2(32, 32) * s, 30 * s, kGreen);
    c.line(vec2(18, 33) * s, vec2(28, 43) * s, 7 * s, kText);
    c.line(vec2(28, 43) * s, vec2(47, 22) * s, 7 * s, kText);
}

void button_face(PixelCanvas& c, Color fill, Color border) {
    float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
    // The border is the full face with a smaller fill on top. Its 3 pixels are not scaled, and the
    // fill's corner radius is cut by the same 3 so the edge keeps an even width round the corners;
    // at height 88 the radii are 22.88 and 19.88.
    c.rect({0, 0}, {w, h}, border, h * 0.26f);
    c.rect({3, 3}, {w - 3, h - 3}, fill, h * 0.26f - 3);
    c.rect({3, 3}, {w - 3, h * 0.5f}, with_alpha(Color::hex(0xffffff), 0.08f), h * 0.22f);  // soft top light
}

void round_button(PixelCanvas& c) {
    float r = c.width() * 0.5f;
    c.circle({r, r}, r - 1, with_alpha(kCard, 0.55f));
    c.ring({r, r}, r - 1, r * 0.07f, with_alpha(kText, 0.55f));
}

void joystick_base(PixelCanvas& c) {
    float r = c.width() * 0.5f;
    c.circle({r, r}, r - 1, with_alpha(kCard, 0.3f));
    c.ring({r, r}, r - 1, r * 0.04f, with_alpha(kText, 0.5f));
    c.ring({r, r}, r * 0.55f, r * 0.02f, with_alpha(kText, 0.2f));
}

void joystick_knob(PixelCanvas& c) {
    float r = c.width() * 0.5f;
    c.circle({r, r}, r - 1, with_alpha(kText, 0.55f));
    c.ring({r, r}, r - 1, r * 0.08f, with_alpha(kText, 0.85f));
}

// Chooses the strokes by sprite name on a 96-unit grid. A name without a branch paints nothing and
// raises no error, so a new icon needs both a branch here and its name in the list in entries().
void icon(PixelCanvas& c, const std::string& which) {
    float s = c.width() / 96.0f;
    auto P = [s](float x, float y) { return vec2(x * s, y * s); };
    Color w = kText;
    float t = 7 * s;
    if (which == "IconFire") {
        c.ring(P(48, 48), 30 * s, 6 * s, w);
        c.circle(P(48, 48), 8 * s, w);
        for (vec2 d : {vec2(0, -1), vec2(0, 1), vec2(-1, 0), vec2(1, 0)}) c.line(P(48, 48) + d * 22.0f * s, P(48, 48) + d * 40.0f * s, 6 * s, w);
    } else if (which == "IconJump") {
        c.line(P(24, 54), P(48, 30), t, w);
        c.line(P(48, 30), P(72, 54), t, w);
        c.line(P(26, 74), P(70, 74), t, w);
    } else if (which == "IconCrouch") {
        c.line(P(24, 40), P(48, 64), t, w);
        c.line(P(48, 64), P(72, 40), t, w);
        c.line(P(26, 78), P(70, 78), t, w);
    } else if (which == "IconReload") {
        // A 270 degree sweep leaves a quarter open, and the arrowhead sits at the -60 degree end,
        // near (63, 24).
        c.arc(P(48, 50), 30 * s, 7 * s, -60, 210, w);
        c.polygon({P(62, 12), P(80, 34), P(54, 36)}, w);
    } else if (which == "IconSwitch") {
        c.line(P(20, 36), P(70, 36), t, w);
        c.polygon({P(66, 22), P(84, 36), P(66, 50)}, w);
        c.line(P(26, 62), P(76, 62), t, w);
        c.polygon({P(30, 48), P(12, 62), P(30, 76)}, w);
    } else if (which == "IconRun") {
        // Two chevrons pointing ahead: faster forward.
        c.line(P(24, 50), P(48, 26), t, w);
        c.line(P(48, 26), P(72, 50), t, w);
        c.line(P(24, 74), P(48, 50), t, w);
        c.line(P(48, 50), P(72, 74), t, w);
    } else if (which == "IconPause") {
        c.rect(P(28, 22), P(42, 74), w, 3 * s);
        c.rect(P(54, 22), P(68, 74), w, 3 * s);
    } else if (which == "IconBack" || which == "ArrowLeft") {
        c.line(P(60, 20), P(32, 48), t + 2 * s, w);
        c.line(P(32, 48), P(60, 76), t + 2 * s, w);
    } else if (which == "ArrowRight") {
        c.line(P(36, 20), P(64, 48), t + 2 * s, w);
        c.line(P(64, 48), P(36, 76), t + 2 * s, w);
    }
}

// The autofire switch: three rounds in a row on a round face, lit amber when on.
void autofire(PixelCanvas& c, bool on, bool clicked) {
    float s = c.width() / 96.0f;
    vec2 m(48 * s, 48 * s);
    // The on state swaps the colours, dark rounds on an amber face, and a click darkens only the
    // face.
    Color face = on ? kAmber : with_alpha(kCard, 0.7f);
    if (clicked) face = shade(face, 0.75f);
    c.circle(m, 46 * s, face);
    c.ring(m, 46 * s, 3 * s, with_alpha(kText, on ? 0.9f : 0.6f));
    Color round = on ? kCard : kText;
    for (int k = -1; k <= 1; ++k) {
        float x = 48 + k * 18.0f;
        c.rect(vec2(x - 5, 40) * s, vec2(x + 5, 68) * s, round, 2 * s);
        c.polygon({vec2(x - 5, 40) * s, vec2(x, 26) * s, vec2(x + 5, 40) * s}, round);
    }
}

void badge(PixelCanvas& c, int i) {
    static const unsigned colours[] = {0xffb000, 0xc0c0c8, 0xcd7f32, 0x3fbf5f, 0x3f8fdf, 0x7a5cc7, 0xe0453a};
    float s = c.width() / 96.0f;
    // Colour repeats every 7 and the star count every 3, so badges differ until index 21. Badge 8
    // takes colour 1 and has 1 + 8 % 3 = 3 stars.
    Color col = Color::hex(colours[i % 7]);
    std::vector<vec2> shield = {vec2(14, 10) * s, vec2(82, 10) * s, vec2(82, 46) * s, vec2(48, 88) * s, vec2(14, 46) * s};
    c.polygon(shield, shade(col, 0.7f));
    std::vector<vec2> inner = {vec2(20, 16) * s, vec2(76, 16) * s, vec2(76, 44) * s, vec2(48, 79) * s, vec2(20, 44) * s};
    c.polygon(inner, col);
    int stars = 1 + i % 3;
    for (int k = 0; k < stars; ++k) {
        // Centres the row on x 48: two stars stand at 38 and 58, three at 28, 48 and 68.
        float x = 48 + (k - (stars - 1) * 0.5f) * 20.0f;
        c.polygon(star_points(vec2(x, 40) * s, (stars == 1 ? 18.0f : 10.0f) * s, 0.45f), kText);
    }
}

// The painter holds its own copies of what it needs, so it can be copied out and used after the
// table is gone.
struct Entry {
    std::string name;
    int w, h;
    Painter paint;
};

// Builds the table afresh on each call; no painter runs here. Numbered names come from a prefix
// and the loop index, so changing a loop's count changes which names exist.
std::vector<Entry> entries() {
    std::vector<Entry> e;
    for (int i = 0; i < 12; ++i) e.push_back({"Picture" + std::to_string(i), 128, 128, [i](PixelCanvas& c) { picture(c, i); }});
    for (int i = 0; i < 12; ++i) e.push_back({"Flag" + std::to_string(i), 96, 64, [i](PixelCanvas& c) { flag(c, i); }});
    const GunShape guns[6] = {
        {34, 0, false, false, false, false, 70},  // compact submachine gun
        {70, 1, false, false, false, true},       // assault rifle, curved magazine
        {76, 0, false, true, false, true},        // assault rifle with carry handle
        {96, 2, false, false, true, true, 100},   // light machine gun
        {120, 3, true, false, false, true, 80},   // sniper rifle
        {104, 2, true, false, true, true, 104},   // heavy machine gun
    };
    // The shape is captured by value because guns is a local array that ends with this function.
    for (int i = 0; i < 6; ++i) e.push_back({"Weapon" + std::to_string(i), 256, 96, [g = guns[i]](PixelCanvas& c) { gun(c, g); }});
    e.push_back({"WeaponPistol", 256, 96, pistol});
    e.push_back({"WeaponGrenade", 256, 96, grenade});
    e.push_back({"Lock", 64, 64, lock_icon});
    e.push_back({"Coin", 64, 64, coin});
    e.push_back({"Crosshair", 64, 64, crosshair});
    e.push_back({"HitMarker", 64, 64, hit_marker});
    e.push_back({"Star", 64, 64, star});
    e.push_back({"Check", 64, 64, check});
    e.push_back({"ButtonPrimary", 256, 88, [](PixelCanvas& c) { button_face(c, kAmber, shade(kAmber, 0.8f)); }});
    e.push_back({"ButtonSecondary", 256, 88, [](PixelCanvas& c) { button_face(c, Color::hex(0x2a2f38), Color::hex(0x4a5160)); }});
    e.push_back({"ButtonRound", 128, 128, round_button});
    e.push_back({"JoystickBase", 256, 256, joystick_base});
    e.push_back({"JoystickKnob", 128, 128, joystick_knob});
    for (const char* n : {"IconFire", "IconJump", "IconCrouch", "IconReload", "IconSwitch", "IconRun", "IconPause", "IconBack", "ArrowLeft", "ArrowRight"})
        e.push_back({n, 96, 96, [which = std::string(n)](PixelCanvas& c) { icon(c, which); }});
    e.push_back({"DamageArc", 256, 64, damage_arc});
    e.push_back({"EnemyMarker", 32, 32, enemy_marker});
    e.push_back({"AutoOn", 96, 96, [](PixelCanvas& c) { autofire(c, true, false); }});
    e.push_back({"AutoOff", 96, 96, [](PixelCanvas& c) { autofire(c, false, false); }});
    e.push_back({"ClickedOn", 96, 96, [](PixelCanvas& c) { autofire(c, true, true); }});
    e.push_back({"ClickedOff", 96, 96, [](PixelCanvas& c) { autofire(c, false, true); }});
    for (int i = 0; i < 13; ++i) e.push_back({"Badge" + std::to_string(i), 96, 96, [i](PixelCanvas& c) { badge(c, i); }});
    return e;
}

}  // namespace

const std::vector<std::string>& generated_sprite_names() {
    // Filled on the first call and then shared, so the returned reference stays valid until the
    // program's statics are destroyed; the language makes this initialisation thread-safe.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (auto& e : entries()) n.push_back(e.name);
        return n;
    }();
    return names;
}

void register_generated_sprites(Sprites& sprites) {
    for (auto& e : entries()) {
        SpriteInfo info;
        info.name = e.name;
        info.width = e.w;
        info.height = e.h;
        // The painter is copied because the table is gone once the loop ends. It draws at the size
        // it is called with, not the size stored above, which is why painters read their measures
        // from the canvas.
        info.paint = [paint = e.paint](std::vector<std::uint8_t>& rgba, int w, int h) {
            PixelCanvas canvas(rgba, w, h);
            paint(canvas);
        };
        sprites.add(std::move(info));
    }
}

}  // namespace sp
