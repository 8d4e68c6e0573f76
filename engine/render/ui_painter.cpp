/*
 * Turns the widget tree into ImGui draw-list geometry, in window points. paint walks the shared
 * draw order, place works out one Placed per object (rectangle, clip, mirroring, scale), and
 * image, slider, input_field and label draw from it. Everything is appended to dl_, so the order
 * of calls is the stacking order, and the hit flash, drawn first, lies under the widgets.
 * Positions are scaled by k_, one factor per axis, while sizes that must keep their shape use u_.
 */
#include "engine/render/ui_painter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <imgui.h>
#include <imgui_internal.h>
#include <span>
#include <string_view>

#include "engine/core/world.h"
#include "engine/graphics/effects.h"
#include "engine/render/sprite_textures.h"
#include "engine/render/ui_fonts.h"
#include "engine/ui/ui_system.h"

namespace sp {

namespace {

constexpr float kPi = 3.14159265358979f;

// `alpha` multiplies the colour's own alpha, so a 0.9 colour drawn at 0.5 comes out at 0.45.
ImU32 col(const Color& c, float alpha = 1.0f) {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, std::clamp(c.a * alpha, 0.0f, 1.0f)));
}
ImVec2 iv(glm::vec2 v) { return {v.x, v.y}; }
Color scaled(Color c, float k) { return {std::min(1.0f, c.r * k), std::min(1.0f, c.g * k), std::min(1.0f, c.b * k), c.a}; }
Color lighter(Color c, float t) { return {c.r + (1 - c.r) * t, c.g + (1 - c.g) * t, c.b + (1 - c.b) * t, c.a}; }

// A scale-about-centre chain as one map p -> s * p + t.
struct Affine {
    glm::vec2 s{1.0f}, t{0.0f};
    glm::vec2 operator()(glm::vec2 p) const { return s * p + t; }
};

// Where a radial fill's edge crosses the rectangle: angle 0 at the top, growing clockwise.
glm::vec2 rim_point(float angle, glm::vec2 c, glm::vec2 half) {
    // y grows downwards, so -cos points up at angle 0. Of the distances to the vertical and
    // horizontal sides the smaller is the side met first; a direction parallel to one gets 1e9, so
    // it loses. With half (50, 20) a quarter turn gives c + (50, 0).
    glm::vec2 d(std::sin(angle), -std::cos(angle));
    float tx = std::abs(d.x) > 1e-6f ? half.x / std::abs(d.x) : 1e9f;
    float ty = std::abs(d.y) > 1e-6f ? half.y / std::abs(d.y) : 1e9f;
    return c + d * std::min(tx, ty);
}

}  // namespace

UiPainter::UiPainter(ImDrawList* list, UiFonts& fonts, SpriteTextures& sprites, glm::vec2 window, double seconds)
    : dl_(list), fonts_(fonts), sprites_(sprites), window_(window), seconds_(seconds) {
    // With a 1280 x 720 ui_screen() a 1920 x 720 window gives k_ (1.5, 1) and u_ 1: the layout
    // widens, but text and corners do not.
    k_ = window / glm::vec2(ui_screen().w, ui_screen().h);
    u_ = std::min(k_.x, k_.y);
}

UiPainter::Placed UiPainter::place(const Object& o) const {
    // Everything below stays in reference pixels until k_ is applied at the end.
    Rect r = rect_of(o);
    Placed p;
    // Scroll views clip everything inside them (the layout itself slides their content).
    for (const Object* a = o.parent(); a; a = a->parent()) {
        // The walk starts at the parent, so a scroll view does not clip its own picture, only what
        // is inside it.
        const ScrollView* sv = a->get<ScrollView>();
        if (!sv || !sv->enabled()) continue;
        Rect view = rect_of(*a);
        glm::vec2 cmin{view.x, view.y}, cmax{view.x + view.w, view.y + view.h};
        // Nested views intersect. Views that do not overlap leave clip_max below clip_min, which
        // paint takes as nothing to show.
        if (p.clipped) {
            p.clip_min = glm::max(p.clip_min, cmin);
            p.clip_max = glm::min(p.clip_max, cmax);
        } else {
            p.clip_min = cmin, p.clip_max = cmax, p.clipped = true;
        }
    }
    // Scales apply about each object's own centre, the object's first, then its parents'.
    Affine m;
    for (const Object* a = &o; a; a = a->parent()) {
        glm::vec3 s3 = a->local_scale();
        glm::vec2 s(s3.x, s3.y);
        if (s == glm::vec2(1.0f)) continue;
        glm::vec2 c = rect_of(*a).center();
        // The new map is s * (m(p) - c) + c, multiplied out to keep the s * p + t form. Scaling by
        // 2 about 100 gives t = 2 * (0 - 100) + 100 = -100, so 100 stays put and 110 goes to 120.
        m = Affine{s * m.s, s * (m.t - c) + c};
    }
    glm::vec2 a = m(glm::vec2(r.x, r.y)), b = m(glm::vec2(r.x + r.w, r.y + r.h));
    // A negative scale swaps the corners. The flags remember that for the texture coordinates,
    // since min and max below put the rectangle back in order.
    p.flip_x = a.x > b.x;
    p.flip_y = a.y > b.y;
    p.min = glm::min(a, b) * k_;
    p.max = glm::max(a, b) * k_;
    p.clip_min *= k_;
    p.clip_max *= k_;
    p.scale = std::min(std::abs(m.s.x), std::abs(m.s.y));
    // Taken before k_, so it keeps the unstretched proportions that image restores for sprites.
    p.reference_size = glm::abs(b - a);
    return p;
}

void UiPainter::paint(const World& world) {
    hit_flash(world);
    for (Object* o : ui_draw_order(world)) {
        Placed p = place(*o);
        if (p.clipped) {
            // Skipped before anything is pushed, so each PushClipRect still meets its PopClipRect.
            if (p.clip_max.x <= p.clip_min.x || p.clip_max.y <= p.clip_min.y) continue;
            dl_->PushClipRect(iv(p.clip_min), iv(p.clip_max), true);
        }
        // An object may carry several of these. The picture goes first and the label last, so a
        // button's text lies on its own image.
        if (auto* img = o->get<Image>(); img && img->enabled() && img->enabled_flag) image(*o, *img, p);
        if (auto* s = o->get<Slider>(); s && s->enabled()) slider(*s, p);
        if (auto* f = o->get<InputField>(); f && f->enabled()) input_field(*o, *f, p);
        if (auto* l = o->get<Label>(); l && l->enabled() && l->enabled_flag && !l->text.empty()) label(*l, p);
        if (p.clipped) dl_->PopClipRect();
    }
}

void UiPainter::hit_flash(const World& world) {
    const Effects* fx = world.system<Effects>();
    if (!fx) return;
    // The strongest flash sets the tint; several at once do not add up.
    float strongest = 0.0f;
    for (const Effect& e : fx->active())
        if (e.kind == EffectKind::HitFlash) strongest = std::max(strongest, Effects::look(e, world.time().time).color.a);
    if (strongest <= 0.0f) return;
    Color red = Color::hex(0xe0453a);
    // `clear` is the same red at zero alpha, so the fade changes only in opacity and does not
    // darken on its way.
    ImU32 edge = col(red, strongest), clear = col(red, 0.0f);
    float band = std::min(window_.x, window_.y) * 0.18f;
    float w = window_.x, h = window_.y;
    // Corner colours run clockwise from the top left. The four bands overlap in the window's
    // corners, where the tint is therefore stronger.
    dl_->AddRectFilledMultiColor({0, 0}, {w, band}, edge, edge, clear, clear);
    dl_->AddRectFilledMultiColor({0, h - band}, {w, h}, clear, clear, edge, edge);
    dl_->AddRectFilledMultiColor({0, 0}, {band, h}, edge, clear, clear, edge);
    dl_->AddRectFilledMultiColor({w - band, 0}, {w, h}, clear, edge, edge, clear);
}

void UiPainter::image(const Object& o, const Image& img, const Placed& p) {
    Color c = img.color;
    glm::vec2 mn = p.min, mx = p.max;
    // Buttons show their state on their own picture.
    if (const Button* b = o.get<Button>()) {
        // A disabled button ignores pressed and hovered, and pressed wins over hovered.
        if (!b->interactable) c = Color{c.r * 0.6f, c.g * 0.6f, c.b * 0.6f, c.a * 0.6f};
        else if (b->pressed) {
            c = scaled(c, 0.75f);
            glm::vec2 centre = (mn + mx) * 0.5f;
            mn = centre + (mn - centre) * 0.96f;
            mx = centre + (mx - centre) * 0.96f;
        } else if (b->hovered) c = lighter(c, 0.15f);
    }
    // Leaving before the sprite lookup means a fully transparent picture does not cause its
    // texture to be painted and uploaded.
    if (c.a <= 0.0f) return;
    const SpriteTexture* tex = img.sprite.empty() ? nullptr : sprites_.get(img.sprite);
    if (tex) {
        // A window of another shape than the reference stretches the layout, but pictures keep
        // their proportions: round buttons stay round. They sit centred in their rectangle.
        glm::vec2 centre = (mn + mx) * 0.5f;
        // reference_size * u_ is the undistorted size, and the ratio carries over the 0.96 of a
        // pressed button. A 100 x 100 picture with k_ (1.5, 1) has a 150 x 100 rectangle and is
        // drawn 100 x 100 in its middle. The 1e-6 keeps an empty rectangle from dividing by zero.
        glm::vec2 want = glm::min(p.reference_size * u_ * ((mx - mn) / glm::max(p.max - p.min, glm::vec2(1e-6f))), mx - mn);
        mn = centre - want * 0.5f;
        mx = centre + want * 0.5f;
    }
    float fill = img.filled ? std::clamp(img.fill_amount, 0.0f, 1.0f) : 1.0f;
    if (fill <= 0.0f) return;
    float rounding = img.corner_radius * u_ * p.scale;
    glm::vec2 uv0(p.flip_x ? 1.0f : 0.0f, p.flip_y ? 1.0f : 0.0f), uv1(p.flip_x ? 0.0f : 1.0f, p.flip_y ? 0.0f : 1.0f);
    ImU32 tint = col(c);

    if (fill < 1.0f && img.fill_method == FillMethod::Radial) {
        // Without a sprite the font atlas is bound and every vertex samples its white pixel, so a
        // plain fill takes the same path as a picture.
        ImTextureID id = tex ? reinterpret_cast<ImTextureID>(static_cast<intptr_t>(tex->id)) : ImGui::GetIO().Fonts->TexID;
        glm::vec2 centre = (mn + mx) * 0.5f, half = (mx - mn) * 0.5f;
        // At most 65 steps of the sweep and the four corners: kept on the stack, not the heap.
        std::array<float, 72> sweep;
        std::size_t count = 0;
        float end = fill * 2.0f * kPi;
        // A quarter fill takes 16 steps, so 17 angles. At a full sweep's 64 steps the samples and
        // corners come to 69, inside the array's 72.
        int steps = std::max(2, static_cast<int>(std::ceil(fill * 64)));
        for (int i = 0; i <= steps; ++i) sweep[count++] = end * i / steps;
        // Add the corners the sweep passes so the edge stays on the rectangle.
        for (float corner : {std::atan2(half.x, half.y), kPi - std::atan2(half.x, half.y), kPi + std::atan2(half.x, half.y),
                             2 * kPi - std::atan2(half.x, half.y)})
            if (corner < end) sweep[count++] = corner;
        std::span<float> angles(sweep.data(), count);
        // The corners were appended after the samples, and the triangles below join neighbouring
        // angles, so the order must be restored.
        std::sort(angles.begin(), angles.end());
        ImVec2 white = dl_->_Data->TexUvWhitePixel;
        // Coordinates come from the place in the whole rectangle, so a partial fill uncovers the
        // picture rather than squeezing it.
        auto uv_of = [&](glm::vec2 q) {
            if (!tex) return white;
            glm::vec2 t = (q - mn) / glm::max(mx - mn, glm::vec2(1e-6f));
            return ImVec2(uv0.x + (uv1.x - uv0.x) * t.x, uv0.y + (uv1.y - uv0.y) * t.y);
        };
        dl_->PushTextureID(id);
        int n = static_cast<int>(angles.size());
        // A fan round the centre: n rim points make n - 1 triangles. The counts must match the
        // writes below exactly.
        dl_->PrimReserve((n - 1) * 3, n + 1);
        // Read after PrimReserve, which may start a new vertex offset and reset the index, and
        // before the writes, which advance it.
        ImDrawIdx base = static_cast<ImDrawIdx>(dl_->_VtxCurrentIdx);
        dl_->PrimWriteVtx(iv(centre), uv_of(centre), tint);
        for (float a : angles) {
            glm::vec2 q = rim_point(a, centre, half);
            dl_->PrimWriteVtx(iv(q), uv_of(q), tint);
        }
        for (int i = 0; i < n - 1; ++i) {
            dl_->PrimWriteIdx(base);
            dl_->PrimWriteIdx(static_cast<ImDrawIdx>(base + 1 + i));
            dl_->PrimWriteIdx(static_cast<ImDrawIdx>(base + 2 + i));
        }
        dl_->PopTextureID();
        return;
    }
    if (fill < 1.0f) {
        if (img.fill_method == FillMethod::Horizontal) {
            // Rectangle and texture are cut by the same share, so the picture is cropped and not
            // squashed: 200 points at 0.25 leave 50, with u ending at 0.25. Starting from uv0
            // keeps this right for mirrored pictures.
            mx.x = mn.x + (mx.x - mn.x) * fill;
            uv1.x = uv0.x + (uv1.x - uv0.x) * fill;
        } else {  // vertical: fills from the bottom up
            mn.y = mx.y - (mx.y - mn.y) * fill;
            uv0.y = uv1.y + (uv0.y - uv1.y) * fill;
        }
    }
    if (!tex) {
        dl_->AddRectFilled(iv(mn), iv(mx), tint, rounding);
        return;
    }
    ImTextureID id = reinterpret_cast<ImTextureID>(static_cast<intptr_t>(tex->id));
    // Positive degrees turn clockwise on screen because y points down: at 90, (1, 0) goes to (0,
    // 1), below the centre. Corner rounding is not applied to a turned picture.
    if (img.rotation && *img.rotation != 0.0f) {
        // Turned about its centre: the corners go round, the picture with them.
        glm::vec2 centre = (mn + mx) * 0.5f, half = (mx - mn) * 0.5f;
        float a = *img.rotation * kPi / 180.0f, c = std::cos(a), s = std::sin(a);
        auto turn = [&](glm::vec2 q) { return iv(centre + glm::vec2(q.x * c - q.y * s, q.x * s + q.y * c)); };
        dl_->AddImageQuad(id, turn({-half.x, -half.y}), turn({half.x, -half.y}), turn({half.x, half.y}),
                          turn({-half.x, half.y}), iv(uv0), ImVec2(uv1.x, uv0.y), iv(uv1), ImVec2(uv0.x, uv1.y), tint);
        return;
    }
    if (rounding > 0.0f) dl_->AddImageRounded(id, iv(mn), iv(mx), iv(uv0), iv(uv1), tint, rounding);
    else dl_->AddImage(id, iv(mn), iv(mx), iv(uv0), iv(uv1), tint);
}

namespace {

// Calls `line` with each line `text` is shown as: its paragraphs, each broken to `width` when
// `wrap` is set, trailing spaces dropped. Walking twice (count, then draw) keeps a frame's text
// off the heap.
template <class Line>
void for_each_line(const ImFont& font, float px, float width, bool wrap, std::string_view all, Line&& line) {
    std::size_t start = 0;
    // `<=` lets a text ending in a newline yield its last, empty line, and an empty text yield one
    // line.
    while (start <= all.size()) {
        std::size_t nl = all.find('\n', start);
        std::string_view para = all.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
        const char* s = para.data();
        const char* e = para.data() + para.size();
        if (s == e) line(std::string_view{});
        while (s < e) {
            const char* cut = e;
            if (wrap && width > 0.0f && font.CalcTextSizeA(px, FLT_MAX, 0.0f, s, e).x > width) {
                // The wrap function wants a scale rather than a size, hence px over the font's own
                // size.
                cut = font.CalcWordWrapPositionA(px / font.FontSize, s, e, width);
                if (cut <= s) {  // one word wider than the box: break inside it
                    // Taking at least one character guarantees progress. Bytes of the form
                    // 10xxxxxx continue a UTF-8 character, so they are taken along and no
                    // character is split.
                    cut = s + 1;
                    while (cut < e && (static_cast<unsigned char>(*cut) & 0xC0) == 0x80) ++cut;
                }
            }
            std::string_view shown(s, static_cast<std::size_t>(cut - s));
            while (!shown.empty() && shown.back() == ' ') shown.remove_suffix(1);
            line(shown);
            s = cut;
            while (s < e && *s == ' ') ++s;
        }
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }
}

}  // namespace

void UiPainter::text_block(const std::string& text, float size, TextAlign align, Color color, glm::vec2 mn, glm::vec2 mx, bool wrap) {
    ImFont* font = fonts_.pick(size);
    if (!font) return;
    float px = size * u_;
    float width = mx.x - mn.x;
    int count = 0;
    // Both passes must get the same arguments, or the height counted here would not fit the lines
    // drawn.
    for_each_line(*font, px, width, wrap, text, [&](std::string_view) { ++count; });
    float step = px * 1.12f;
    // The last line adds only its own height: three lines at px 20 take 2 * 22.4 + 20 = 64.8. Text
    // taller than its box spills equally above and below.
    float total = step * (count - 1) + px;
    float y = (mn.y + mx.y) * 0.5f - total * 0.5f;
    float shadow = std::max(1.0f, 1.5f * u_);
    ImU32 fg = col(color), bg = col(Color{0.0f, 0.0f, 0.0f, color.a}, 0.45f);
    for_each_line(*font, px, width, wrap, text, [&](std::string_view line) {
        if (!line.empty()) {
            const char* b = line.data();
            const char* e = b + line.size();
            float w = font->CalcTextSizeA(px, FLT_MAX, 0.0f, b, e).x;
            float x = align == TextAlign::Left ? mn.x : (align == TextAlign::Right ? mx.x - w : (mn.x + mx.x - w) * 0.5f);
            dl_->AddText(font, px, ImVec2(x + shadow, y + shadow), bg, b, e);
            dl_->AddText(font, px, ImVec2(x, y), fg, b, e);
        }
        // Empty lines advance too, so blank lines keep their space.
        y += step;
    });
}

void UiPainter::label(const Label& l, const Placed& p) {
    // Only p.scale is applied here, since text_block multiplies by u_ itself.
    text_block(l.text, l.font_size * p.scale, l.align, l.color, p.min, p.max, true);
}

void UiPainter::slider(const Slider& s, const Placed& p) {
    float alpha = s.interactable ? 1.0f : 0.5f;
    float h = p.max.y - p.min.y;
    float cy = (p.min.y + p.max.y) * 0.5f;
    // A slider 40 points high at u_ 1 gets a bar of 11.2 and a knob of radius 18; the minimums
    // keep a flat one usable.
    float bar = std::max(6.0f * u_, h * 0.28f);
    float t = std::clamp(s.normalized(), 0.0f, 1.0f);
    float x = p.min.x + (p.max.x - p.min.x) * t;
    dl_->AddRectFilled({p.min.x, cy - bar / 2}, {p.max.x, cy + bar / 2}, col(Color::hex(0x2a2f38, 0.9f), alpha), bar / 2);
    if (x > p.min.x) dl_->AddRectFilled({p.min.x, cy - bar / 2}, {x, cy + bar / 2}, col(Color::hex(0xffb000), alpha), bar / 2);
    float knob = std::max(10.0f * u_, h * 0.45f);
    dl_->AddCircleFilled({x, cy}, knob, col(Color::hex(0xf2f2f2), alpha), 32);
    dl_->AddCircle({x, cy}, knob, col(Color::hex(0xffb000), alpha), 32, std::max(1.5f, 2.5f * u_));
}

void UiPainter::input_field(const Object& o, const InputField& f, const Placed& p) {
    float r = 10.0f * u_ * p.scale;
    // An Image on the same object has already been painted by paint and serves as the background.
    if (!o.get<Image>()) dl_->AddRectFilled(iv(p.min), iv(p.max), col(Color::hex(0x0e1014, 0.9f)), r);
    Color border = f.focused ? Color::hex(0xffb000) : Color::hex(0x4a5160);
    dl_->AddRect(iv(p.min), iv(p.max), col(border, f.interactable ? 1.0f : 0.5f), r, 0, std::max(1.0f, 2.0f * u_));
    float pad = 14.0f * u_ * p.scale;
    glm::vec2 mn(p.min.x + pad, p.min.y), mx(p.max.x - pad, p.max.y);
    bool empty = f.text.empty();
    const std::string& shown = empty ? f.placeholder : f.text;
    float size = 24.0f * p.scale;
    // Field text is not wrapped, so this clip cuts off what runs past the border.
    dl_->PushClipRect(iv(p.min), iv(p.max), true);
    if (!shown.empty())
        text_block(shown, size, TextAlign::Left, empty ? Color::hex(0xf2f2f2, 0.45f) : Color::hex(0xf2f2f2), mn, mx, false);
    // The caret shows for the first 0.55 of every second.
    if (f.focused && std::fmod(seconds_, 1.0) < 0.55) {
        ImFont* font = fonts_.pick(size);
        float w = empty || !font ? 0.0f : font->CalcTextSizeA(size * u_, FLT_MAX, 0.0f, f.text.c_str()).x;
        // The caret follows the typed text but stops at the right padding when the text is longer
        // than the field. Over a placeholder it stands at the left.
        float x = std::min(mx.x, mn.x + w + 2.0f * u_);
        float half = size * u_ * 0.55f, cy = (p.min.y + p.max.y) * 0.5f;
        dl_->AddLine({x, cy - half}, {x, cy + half}, col(Color::hex(0xffb000)), std::max(1.5f, 2.0f * u_));
    }
    dl_->PopClipRect();
}

}  // namespace sp
