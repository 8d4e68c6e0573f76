/*
 * Turns hits into arcs that fade on an ellipse around the middle of the view. Hit claims a pooled
 * arc and stores the attacker's position; on_frame then counts its time down and places it again,
 * so the arc follows the viewer's turning until it goes dark. The time left is the state they
 * share: at zero the arc is free.
 */
#include "framework/damage_indicator.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/world.h"
#include "engine/ui/layout.h"
#include "engine/ui/widgets.h"
#include "names/palette.h"

namespace sp::fw {

namespace {
constexpr float kArcWidth = 220.0f;
constexpr float kArcHeight = 64.0f;
constexpr float kHalfW = 640.0f;
constexpr float kHalfH = 360.0f;
}  // namespace

void DamageIndicator::on_create() {
    for (int i = 0; i < kArcs; ++i) {
        // Matches the names build_damage_indicator gives the children; a missing child leaves its
        // slot empty, and Hit passes over it.
        Object* o = object().find_child("DamageArc" + std::to_string(i));
        if (!o) continue;
        arcs_[i].object = o;
        arcs_[i].image = o->get<Image>();
        if (arcs_[i].image) arcs_[i].image->enabled_flag = false;
    }
}

float DamageIndicator::bearing(const glm::vec3& from) const {
    if (!viewer) return 0.0f;
    glm::vec3 to = from - viewer->position();
    glm::vec3 fwd = viewer->forward();
    // Height is dropped, so an attacker straight above or below has no bearing and counts as dead
    // ahead.
    to.y = fwd.y = 0.0f;
    if (glm::length(to) < 1e-4f || glm::length(fwd) < 1e-4f) return 0.0f;
    // Clockwise seen from above is toward the viewer's right.
    glm::vec3 right = viewer->right();
    float ahead = glm::dot(to, glm::normalize(fwd));
    float side = glm::dot(to, glm::normalize(glm::vec3(right.x, 0.0f, right.z)));
    // Both dots carry the length of `to`, which cancels here: 3 to the right and 3 ahead gives 45
    // degrees.
    return glm::degrees(std::atan2(side, ahead));
}

void DamageIndicator::Hit(const glm::vec3& from) {
    Arc* slot = nullptr;
    for (Arc& a : arcs_) {
        if (!a.object) continue;
        if (!slot || a.left < slot->left) slot = &a;  // a free one, else the one closest to gone
    }
    if (!slot) return;
    slot->from = from;
    slot->left = fadeTime;
    if (slot->image) slot->image->enabled_flag = true;
    place(*slot);
}

int DamageIndicator::live() const {
    return static_cast<int>(std::count_if(arcs_.begin(), arcs_.end(), [](const Arc& a) { return a.left > 0.0f; }));
}

void DamageIndicator::place(Arc& a) {
    float angle = bearing(a.from);
    float rad = glm::radians(angle);
    // With the default rim, dead ahead lands at (0, -259.2) and 90 degrees at (499.2, 0).
    float x = std::sin(rad) * kHalfW * rimX;
    float y = -std::cos(rad) * kHalfH * rimY;
    if (auto* layout = a.object->get<RectLayout>()) layout->place(Anchor::Center, x, y, kArcWidth, kArcHeight);
    if (a.image) {
        a.image->rotation = angle;
        // With the defaults, a quarter of the time left gives alpha 0.2125; a fadeTime of zero
        // gives 0 instead of dividing by it.
        a.image->color.a = peakAlpha * std::clamp(fadeTime > 0.0f ? a.left / fadeTime : 0.0f, 0.0f, 1.0f);
    }
}

void DamageIndicator::on_frame() {
    float dt = world().time().delta;
    for (Arc& a : arcs_) {
        if (a.left <= 0.0f || !a.object) continue;
        a.left -= dt;
        if (a.left <= 0.0f) {
            a.left = 0.0f;
            if (a.image) a.image->enabled_flag = false;
            continue;
        }
        place(a);
    }
}

DamageIndicator& build_damage_indicator(World& world, Object& hud, Object& viewer) {
    Object& root = world.create("DamageIndicator", &hud);
    root.add<RectLayout>().stretch();
    for (int i = 0; i < DamageIndicator::kArcs; ++i) {
        Object& arc = world.create("DamageArc" + std::to_string(i), &root);
        arc.add<RectLayout>().place(Anchor::Center, 0, -kHalfH * 0.72f, kArcWidth, kArcHeight);
        auto& img = arc.add<Image>();
        img.sprite = "DamageArc";
        img.color = palette::with_alpha(palette::Red, 0.0f);
        img.raycast_target = false;
        img.rotation = 0.0f;
        img.enabled_flag = false;
    }
    // Added after the arcs, because on_create looks them up among the children.
    auto& indicator = root.add<DamageIndicator>();
    indicator.viewer = &viewer;
    return indicator;
}

}  // namespace sp::fw
