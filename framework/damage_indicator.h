#pragma once
// Where the hits come from: each hit with a known source lights an arc at the screen's edge,
// turned toward the attacker and kept turned as the player looks round, fading over a second.
// The arcs are a fixed pool of children that stay in the interface; a live arc has its image
// enabled (the oldest is reused), so hits never reshape the interface's tree.

#include <array>
#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace sp {
class Image;
}

namespace sp::fw {

class DamageIndicator : public Component {
    SP_COMPONENT(DamageIndicator)
public:
    static constexpr int kArcs = 6;

    Ref<Object> viewer;    // whose facing "straight ahead" is (the camera)
    float fadeTime = 1.0f;
    float peakAlpha = 0.85f;
    // The ellipse the arcs sit on, as shares of the half-screen (reference pixels).
    float rimX = 0.78f;
    float rimY = 0.72f;

    // A hit from `from`: lights an arc toward it.
    void Hit(const glm::vec3& from);
    // The bearing of `from` as the viewer sees it: degrees clockwise from straight ahead, -180 to 180.
    float bearing(const glm::vec3& from) const;
    int live() const;

    void on_create() override;
    void on_frame() override;

private:
    struct Arc {
        Ref<Object> object;
        Image* image = nullptr;
        glm::vec3 from{0.0f};
        float left = 0.0f;
    };
    std::array<Arc, kArcs> arcs_{};
    void place(Arc& a);
};

// Builds the indicator under `hud` (a stretched canvas object), with its pool of arcs.
DamageIndicator& build_damage_indicator(World& world, Object& hud, Object& viewer);

}  // namespace sp::fw
