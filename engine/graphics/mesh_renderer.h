#pragma once
// A visible shape on an object: one of the generated meshes, coloured. Sizes come from the
// object's scale; the unit shapes are listed with MeshKind.

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/ui/widgets.h"

namespace sp {

enum class MeshKind {
    Box,         // 1 x 1 x 1, centred
    Sphere,      // diameter 1, centred
    Capsule,     // radius 0.5, height 2 along Y, centred
    Cylinder,    // radius 0.5, height 1 along Y, centred
    Plane,       // 1 x 1 in XZ at y = 0, facing up
    Soldier,     // about 1.8 m tall, feet at the origin, facing +Z; accent = armband
    Helicopter,  // about 12 m long along Z, spinning rotors; accent = stripe
    Jet,         // about 14 m long along Z, nose at +Z; accent = fin and wing tips
    Car,         // about 4.2 m long along Z, wheels on y = 0; accent = cabin
    // Hand guns at true size, grip at the origin, barrel along +Z; accent = sights and trim.
    Pistol,
    Smg,
    Rifle,
    Lmg,
    Sniper,
    HelicopterHull,  // the helicopter without its rotors, which scenes spin themselves
    CarBody,         // the car without its wheels, which scenes turn themselves
    Rocket,          // 1 m long along Z, nose at +Z; accent = fins
    // The pieces of a jointed soldier, each in the space of the bone it hangs from (metres,
    // unscaled): main = what the piece is mostly made of, accent = its second colour.
    SoldierTorso,     // origin at the chest's centre; main = uniform, accent = trousers and pack
    SoldierHead,      // the face, origin at the head's centre; main = skin
    SoldierHelmet,    // in the head's space; main = helmet, accent = its band
    SoldierUpperArm,  // shoulder at y = 0.3, elbow at the origin; main = sleeve, accent = armband
    SoldierForearm,   // elbow at the origin, hand at y = -0.31; main = sleeve
    SoldierThigh,     // hip at y = 0.42, knee at the origin; main = trousers
    SoldierShin,      // knee at the origin, boot on y = -0.42; main = trousers
};

inline constexpr int kMeshKindCount = static_cast<int>(MeshKind::SoldierShin) + 1;

// Where a gun's barrel ends, in the mesh's own space, and a muzzle flash that suits it.
struct GunMuzzle {
    glm::vec3 point{0.0f, 0.0f, 0.6f};
    float flash_size = 0.2f;
};
GunMuzzle gun_muzzle(MeshKind kind);

const char* mesh_kind_name(MeshKind kind);

class MeshRenderer : public Component {
    SP_COMPONENT(MeshRenderer)
public:
    MeshKind mesh = MeshKind::Box;
    Color color = Color::hex(0x9a9a92);
    Color accent = Color::hex(0xe0453a);
    bool visible = true;  // the renderer's own flag, apart from the object's
    // A surface from the material table (MaterialLibrary::index); -1 draws the colour alone.
    int material = -1;
    // How much of its colour shows whatever the light: 1 for a lamp's glass, 0 for a lit surface.
    float glow = 0.0f;
    // Flat things at the bottom of the world (the ground, water) shade nothing beneath them, and
    // leaving them out of the sun's depth pass saves filling the whole shadow map.
    bool casts_shadow = true;
    // A colour alpha below 1 draws the shape see-through, after every solid one.

    MeshRenderer& set(MeshKind kind, Color c) {
        mesh = kind;
        color = c;
        return *this;
    }
};

}  // namespace sp
