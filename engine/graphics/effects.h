#pragma once
// Short-lived effects: muzzle flashes, tracers, impact puffs, explosions and the red flash at the
// screen edge when the player is hit. They live a fixed span of game time, so they stand still
// while the game is paused; the window back end draws them, headless runs only keep the list.

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/world.h"
#include "engine/ui/widgets.h"

namespace sp {

enum class EffectKind { MuzzleFlash, Tracer, ImpactPuff, Explosion, HitFlash };

struct Effect {
    EffectKind kind = EffectKind::MuzzleFlash;
    glm::vec3 position{0.0f};
    glm::vec3 end{0.0f};  // tracers: the far end
    float size = 1.0f;    // metres: flash and puff width, explosion radius, tracer width
    double start = 0.0;   // game time
    float duration = 0.1f;
    Color tint = Color::hex(0xffffff);  // puffs: the colour of what was struck
    float strength = 1.0f;              // flashes: 1 for the flame, less for the glow around it
    std::uint64_t frame = 0;            // the frame it was made in
    bool one_frame = false;             // drawn in the frame it was made in, gone with the next
};

// How an effect looks at a moment of its life.
struct EffectLook {
    Color color;
    float size = 0.0f;
    float progress = 0.0f;  // 0 at the start, 1 at the end
};

class Effects : public WorldSystem {
public:
    static constexpr std::size_t kMaxEffects = 512;

    // Room for the most effects at once, so a firefight never grows the list.
    explicit Effects(World& world) : world_(world) { effects_.reserve(kMaxEffects); }
    // The world's effects, installed on first use so game code never has to check.
    static Effects& of(World& world);

    // The flame at a barrel's end, `size` metres across for the gun that fired, with the glow it
    // throws around it; both are lit for the one frame of the shot.
    void muzzle_flash(const glm::vec3& position, float size = 0.35f);
    void tracer(const glm::vec3& from, const glm::vec3& to, float width = 0.04f);
    // A puff of what was struck: grey by default, the colour of sand or plaster when given.
    void impact_puff(const glm::vec3& position, float size = 0.5f, Color tint = kSmokeGrey);
    static constexpr Color kSmokeGrey{0.61f, 0.61f, 0.61f, 1.0f};
    void explosion(const glm::vec3& position, float radius = 4.0f);
    void hit_flash();

    const std::vector<Effect>& active() const { return effects_; }
    static EffectLook look(const Effect& e, double now);

    void after_frame(World&) override;
    void on_scene_unloading(World&) override { effects_.clear(); }

private:
    void add(Effect e);
    World& world_;
    std::vector<Effect> effects_;
};

}  // namespace sp
