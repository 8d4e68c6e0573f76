#pragma once
// The brain of a computer-controlled soldier. It idles, patrols or keeps near a point; hears
// shots and warnings and goes to search where they came from; spots a foe (the player, or a
// soldier of another faction) within range with a clear line of sight, shouts and warns his
// group; chases it on the navigation mesh; and, in range and in sight, calls Fire on the
// soldier's gunfire component on its own rhythm, stepping aside between bursts. Game code reads
// and writes its target, flags and fields (retaliation, target search), and stops it at death.

#include <optional>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/physics/physics_types.h"
#include "names/layers.h"

namespace sp {
class AudioSource;
class NavAgent;
}  // namespace sp

namespace sp::fw {

class Animator;
class Gunfire;
class SoldierRegistry;
class SoldierSpawner;
class PlayerController;

// The player's own side; soldiers of any other faction fight the player.
inline constexpr int kPlayerFaction = 1;

enum class BrainState { Idle, Patrol, Follow, Chase, Attack, Search };
const char* brain_state_name(BrainState s);

class SoldierBrain : public Component {
    SP_COMPONENT(SoldierBrain)
public:
    int factionNum = 2;

    // What it fights: a transform (the player's, or a soldier's), and that soldier's brain.
    Ref<Object> target;
    Ref<SoldierBrain> targetBrain;
    glm::vec3 lastSeenTargetPos{0.0f};
    float targetEyeHeight = 0.45f;  // above the target's position, where shots at the player aim
    float eyeHeight = 1.6f;         // own eye above the own position (the feet)
    LayerMask searchMask = mask_of({Layer::Props, Layer::Player, Layer::Soldiers, Layer::PlayerLean});

    Ref<Object> playerTransform;  // the player's root object
    Ref<Object> playerObj;

    bool huntPlayer = false;  // always goes for the player, seen or not
    bool damaged = false;
    bool playerAttacked = false;
    bool ignoreFriendlyFire = false;
    float attackedTime = -100.0f;
    bool playerIsBehind = false;

    Ref<AudioSource> voice;
    Ref<Animator> animator;
    Ref<NavAgent> agent;
    Ref<Component> gun;     // the gunfire component (implements Gunfire)
    Ref<Component> health;  // the soldier's health component, for code that reaches it from here
    Ref<SoldierRegistry> registry;
    Ref<SoldierSpawner> spawner;

    // Senses and rhythm.
    float sightRange = 40.0f;
    float fieldOfView = 150.0f;   // degrees
    float hearingRange = 5.0f;    // noticed within this, whatever the facing
    float attackRange = 22.0f;
    float walkSpeed = 1.8f;
    float runSpeed = 4.2f;
    float turnSpeed = 300.0f;     // degrees per second while aiming
    float aimAngle = 20.0f;       // fires only when facing the target this closely
    float fireIntervalMin = 0.45f;
    float fireIntervalMax = 1.1f;
    float thinkInterval = 0.25f;
    float loseTargetTime = 8.0f;  // gives up a target unseen this long
    float behindDistance = 4.0f;

    std::vector<Ref<Object>> patrolPoints;
    float patrolPause = 2.0f;
    // Above 0 (and with no patrol points given): at its first frame the soldier picks its own
    // patrol of two to four points on the navigation mesh, this far from its post, seeded.
    float patrolRadius = 0.0f;
    float patrolRadiusMin = 4.0f;
    std::vector<glm::vec3> patrolRoute;  // the points it picked
    glm::vec3 post{0.0f};                // where it stood at its first frame

    // Hearing and warning: a search of `searchTime` seconds toward a heard shot or a comrade's
    // warning, which carries to soldiers of the same group (same parent) within `warnRadius`.
    bool listens = false;  // reacts to shots and warnings at all
    float warnRadius = 25.0f;
    float searchTime = 12.0f;
    glm::vec3 searchPoint{0.0f};

    // Pacing in a fight: between bursts it steps this far aside (toward cover when there is some);
    // 0: it stands its ground.
    float strafeMin = 2.0f;
    float strafeMax = 0.0f;
    float strafeIntervalMin = 1.4f;
    float strafeIntervalMax = 2.6f;

    // The brain's own aim error: where it believes a seen player stands is off by up to this
    // share of the distance (horizontally; a third of it vertically), drawn afresh each look.
    float aimErrorPerMetre = 0.0f;

    // Sounds: footsteps heard by a player within this distance, a shout on spotting him.
    float footstepRange = 15.0f;
    float stepInterval = 0.5f;  // walking; running steps come faster
    int footsteps = 0;          // played, for the scene's tests
    int shouts = 0;
    // Where to stay when there is nothing to fight (squad followers write it).
    std::optional<glm::vec3> followPoint;
    float followSlack = 3.0f;

    BrainState state = BrainState::Idle;
    bool targetVisible = false;
    double lastSeenTime = -1.0e9;
    int fireCalls = 0;

    Gunfire* gunfire() const;
    template <class T>
    T* healthAs() const { return dynamic_cast<T*>(health.get()); }
    bool targetIsPlayer() const;
    glm::vec3 eye() const;
    // A clear line from the own eye to `point`: nothing but `other` (or its parts) in the way.
    bool CanSee(const Object& other, const glm::vec3& point) const;
    // Shot at by `foe`, wherever it stands: it becomes the target, known to be where it is now,
    // so the soldier turns and hunts it even beyond its sight. A soldier already fighting a foe
    // it can see keeps that one.
    void Alert(Object& foe, float foeEyeHeight);
    // A shot heard from `from`, or a comrade's warning that a foe is at `from`: a soldier not
    // already fighting a foe he sees turns there and goes to search.
    void Hear(const glm::vec3& from);
    // Passes `foeAt` to the soldiers of this one's group within `warnRadius`.
    void WarnGroup(const glm::vec3& foeAt);
    // Stops its timed routines (thinking and shooting); the soldier stands still.
    void StopRoutines();
    void ClearTarget();
    // Back to the state it was built in (no target, nothing noticed, idle), its routines stopped;
    // enabling it again starts them as a new soldier's would start.
    void Reset();

    static void register_operations(OperationTable& t) {
        SP_OP(t, SoldierBrain, StopRoutines);
        SP_OP(t, SoldierBrain, ClearTarget);
    }
    void on_create() override;
    void on_start() override;
    void on_enable() override;
    void on_disable() override;
    void on_destroy() override;
    void on_frame() override;

private:
    Routine think();
    Routine shoot();
    void think_once();
    void validate_target();
    void search();
    void move();
    glm::vec3 aim_point(const Object& t, const SoldierBrain* b) const;
    PlayerController* player() const;
    bool player_alive() const;
    float player_eye_height() const;
    bool facing(const glm::vec3& point, float degrees) const;
    void walk_to(const glm::vec3& p, float speed);
    void halt();
    void pick_patrol();
    void strafe(const glm::vec3& foe);
    void turn_toward(const glm::vec3& point, float dt);
    void step_sounds(float dt, bool walking);
    void on_spotted();

    Ref<Object> knownTarget_;
    std::size_t patrolIndex_ = 0;
    double patrolWaitUntil_ = 0.0;
    bool routinesRunning_ = false;
    std::vector<SoldierBrain*> others_;  // the search's scratch list, kept between searches
    bool patrolPicked_ = false;
    double searchUntil_ = -1.0;
    double patrolStartAt_ = 0.0;
    double nextStrafe_ = 0.0;
    bool strafing_ = false;
    float strafeSide_ = 1.0f;
    float stepLeft_ = 0.0f;
    double searchStart_ = 0.0;
    glm::vec3 strafeGoal_{0.0f};
    ClipRef stepClip_;
    ClipRef shoutClip_;
    // What fights change and Reset restores, as the soldier was built.
    float builtEyeHeight_ = 0.45f;
    bool builtHuntPlayer_ = false;
};

}  // namespace sp::fw
