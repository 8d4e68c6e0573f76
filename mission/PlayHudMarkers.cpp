/*
 * Places a marker image above the head of each hostile soldier that the camera can see. Marker
 * slots match the soldier registry by index, and each frame a slot passes through cheap tests
 * first (faction, distance, screen bounds) before a ray is spent on its line of sight. The ray's
 * answer is kept in the slot and reused between checks, while the position is worked out anew
 * every frame. The builder makes the marker children that the component later finds by name.
 */
#include "mission/PlayHudMarkers.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/world.h"
#include "engine/graphics/camera.h"
#include "engine/physics/physics_world.h"
#include "engine/ui/layout.h"
#include "engine/ui/widgets.h"
#include "framework/soldier_brain.h"
#include "framework/soldier_registry.h"
#include "names/layers.h"
#include "names/palette.h"

namespace sp::game {

namespace {
constexpr float kMarkerSize = 22.0f;
}

void EnemyMarkers::on_create() {
    for (int i = 0; i < kMarkers; ++i) {
        Object* m = object().find_child("EnemyMarker" + std::to_string(i));
        slots_[i].marker = m;
        slots_[i].image = m ? m->get<Image>() : nullptr;
        if (slots_[i].image) slots_[i].image->enabled_flag = false;
    }
}

int EnemyMarkers::shown() const {
    int n = 0;
    for (const Slot& s : slots_)
        if (s.marker && s.image && s.image->enabled_flag) ++n;
    return n;
}

void EnemyMarkers::show(Slot& s, bool on) {
    if (s.marker && s.image) s.image->enabled_flag = on;
}

bool EnemyMarkers::sight_clear(const fw::SoldierBrain& soldier) const {
    PhysicsWorld* physics = PhysicsWorld::of(world());
    // Without physics or a camera, sight counts as blocked, so the marker stays hidden.
    if (!physics || !camera) return false;
    glm::vec3 from = camera->object().position();
    glm::vec3 to = soldier.object().position() + glm::vec3(0.0f, soldier.eyeHeight, 0.0f);
    glm::vec3 d = to - from;
    float len = glm::length(d);
    // Also keeps the division by the length below from dividing by zero.
    if (len < 1e-3f) return true;
    // Walls and cover only: the soldier's own body (or another's) does not hide the marker.
    return !physics->raycast(from, d / len, len, mask_of({Layer::Props})).has_value();
}

void EnemyMarkers::on_frame() {
    fw::SoldierRegistry* reg = registry.get();
    Camera* cam = camera.get();
    std::size_t n = reg ? reg->Npcs.size() : 0;
    // A hidden camera is treated like an empty registry: every marker goes off and the frame ends.
    if (!cam || !cam->object().shown()) n = 0;
    const double now = world().time().time;
    const glm::vec3 eye = cam ? cam->object().position() : glm::vec3(0.0f);
    if (n == 0) {
        for (Slot& s : slots_) show(s, false);
        return;
    }
    const Rect view = ui_safe_screen();
    const Rect parent = rect_of(object());
    // One view-projection for every soldier this frame.
    const glm::mat4 vp = cam->projection(view.w / std::max(1.0f, view.h)) * cam->view();
    int checks = 0;
    for (int i = 0; i < kMarkers; ++i) {
        Slot& s = slots_[i];
        fw::SoldierBrain* b = static_cast<std::size_t>(i) < n ? reg->Npcs[i].get() : nullptr;
        if (!b || b->factionNum == fw::kPlayerFaction || !b->active_and_enabled()) {
            s.soldier.reset();
            show(s, false);
            continue;
        }
        if (s.soldier.get() != b) {
            // A new soldier in this slot: he is checked at once.
            s.soldier = b;
            s.checkedAt = -1.0e9;
        }
        glm::vec3 head = b->object().position() + glm::vec3(0.0f, headHeight, 0.0f);
        glm::vec3 off = head - eye;
        // Squared lengths are compared, which gives the same answer without a square root.
        if (glm::dot(off, off) <= minDistance * minDistance) {
            show(s, false);
            continue;
        }
        glm::vec4 clip = vp * glm::vec4(head, 1.0f);
        glm::vec2 ndc = clip.w > 0.0f ? glm::vec2(clip) / clip.w : glm::vec2(2.0f);
        if (std::abs(ndc.x) > 1.0f || std::abs(ndc.y) > 1.0f) {
            show(s, false);
            continue;
        }
        // Screen y runs down while projected y runs up, hence the flip. In a 1920 by 1080 view,
        // (0.5, 0.5) lands at x 1440, y 270.
        const glm::vec2 at{(ndc.x * 0.5f + 0.5f) * view.w, (0.5f - ndc.y * 0.5f) * view.h};
        // Rays are rationed: a slot waits out recheckTime between its checks, and one frame casts
        // no more than checksPerFrame. Until its turn comes, the slot's last answer stands.
        if (now - s.checkedAt >= recheckTime && checks < checksPerFrame) {
            s.clear = sight_clear(*b);
            s.checkedAt = now;
            ++checks;
        }
        if (!s.clear) {
            show(s, false);
            continue;
        }
        // The offsets put the bottom centre of the marker on the head point, relative to the
        // parent's corner. With view and parent both at the origin, the point (1440, 270) gives a
        // top left of (1429, 248).
        if (auto* layout = s.marker ? s.marker->get<RectLayout>() : nullptr)
            layout->place(Anchor::TopLeft, view.x + at.x - parent.x - kMarkerSize * 0.5f,
                          view.y + at.y - parent.y - kMarkerSize, kMarkerSize, kMarkerSize);
        show(s, true);
    }
}

EnemyMarkers& build_enemy_markers(World& world, Object& hud, fw::SoldierRegistry* registry, Camera* camera) {
    Object& root = world.create("EnemyMarkers", &hud);
    root.add<RectLayout>().stretch();
    // These names must match the ones on_create looks up, and the children are made before the
    // component is added so that they can be found.
    for (int i = 0; i < EnemyMarkers::kMarkers; ++i) {
        Object& m = world.create("EnemyMarker" + std::to_string(i), &root);
        m.add<RectLayout>().place(Anchor::TopLeft, 0, 0, kMarkerSize, kMarkerSize);
        auto& img = m.add<Image>();
        img.sprite = "EnemyMarker";
        img.color = palette::Red;
        img.raycast_target = false;
        img.enabled_flag = false;
    }
    auto& markers = root.add<EnemyMarkers>();
    markers.registry = registry;
    markers.camera = camera;
    return markers;
}

}  // namespace sp::game
