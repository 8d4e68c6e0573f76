#pragma once
// Bullet tracers, impact puffs, bullet marks and spent shell casings. The component sits on the
// player's weapon object; soldiers' gunfire uses the same one (found through the player
// controller). Marks and casings come from pools filled when play starts, so a firefight builds
// nothing: the oldest mark gives way to the newest.

#include <array>
#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace sp {
class Collider;
class MeshRenderer;
}

namespace sp::fw {

class PlayerController;

class ImpactEffects : public Component {
    SP_COMPONENT(ImpactEffects)
public:
    static constexpr int kMarks = 48;
    static constexpr int kCasings = 24;
    // The player's own gun shows a tracer on the first round and every third after it.
    static constexpr int kPlayerTracerEvery = 3;

    float tracerLength = 9.0f;  // metres of streak drawn per shot
    int tracersDrawn = 0;
    int impactsDrawn = 0;
    int marksLeft = 0;
    int casingsEjected = 0;

    // A streak from `start` along `direction`; a positive `tracerDist` pushes its start that far
    // ahead (a negative one starts it at the muzzle). The scene has no water volumes, so the
    // under-water distance is taken for the callers' sake and not used. Every call is a round
    // fired, so it also throws the round's casing clear of the gun.
    void Tracer(const glm::vec3& direction, const glm::vec3& start, float tracerDist, float tracerDistUnderwater,
                bool shotByPlayer);
    // A puff where a shot or blow struck, in the colour of what it struck; a melee blow leaves a
    // smaller one. Shots that strike the still scenery (walls, ground) leave a mark there.
    void Impact(Collider* collider, const glm::vec3& point, bool shotBySoldier, bool melee, const glm::vec3& normal);

    // The player's impact effects: on its weapon object, else the first in the scene.
    static ImpactEffects* for_player(const World& world, const PlayerController* player);

    // The mark or casing slot the next one takes (tests watch the pools turn over).
    Object* mark(int i) const { return marks_[static_cast<std::size_t>(i)].object.get(); }
    Object* casing(int i) const { return casings_[static_cast<std::size_t>(i)].object.get(); }

    void on_start() override;
    void on_frame() override;
    void on_destroy() override;

private:
    struct Mark {
        Ref<Object> object;
        Ref<MeshRenderer> look;
    };
    struct Casing {
        Ref<Object> object;
        Ref<MeshRenderer> look;
        glm::vec3 velocity{0.0f};
        glm::vec3 spin{0.0f};
        float floor = 0.0f;
        float age = -1.0f;  // below 0: not in use
        int bounces = 0;
        bool player = false;
    };
    void fill_pools();
    void eject_casing(const glm::vec3& direction, const glm::vec3& muzzle, bool shotByPlayer);

    std::array<Mark, kMarks> marks_{};
    std::array<Casing, kCasings> casings_{};
    int nextMark_ = 0;
    int nextCasing_ = 0;
    int playerRounds_ = 0;
    int live_casings_ = 0;
    bool filled_ = false;
};

}  // namespace sp::fw
