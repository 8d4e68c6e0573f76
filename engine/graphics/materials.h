#pragma once
// Surfaces made at load from seeded noise: each material in the table is a recipe (a pattern,
// a seed, how rough it is, how many metres one tile of it covers), turned into a tiling image
// that shades the mesh's own colour, stains it with the material's accent and carries the
// relief's normals, so it catches the sun.
// CPU only: the window back end uploads the images, tests check them headless.

#include <cstdint>
#include <string>
#include <vector>

namespace sp {

enum class SurfacePattern { Sand, Plaster, Concrete, Brick, Metal, Wood };

// The pattern a table names; false for a name that is not one.
bool surface_pattern_from_name(const std::string& name, SurfacePattern& out);

struct MaterialRecipe {
    std::string name;
    SurfacePattern pattern = SurfacePattern::Concrete;
    std::uint32_t seed = 1;
    float tile_metres = 2.0f;  // one repeat of the image on the surface
    float contrast = 1.0f;     // how far the detail strays from the mesh's colour
    float relief = 1.0f;       // how deep the normal map's bumps read
    float accent[3] = {0.5f, 0.5f, 0.5f};  // the colour of its stains, rust or mortar
};

// One material's image, `size` x `size`, tiling at the edges, RGBA8 in one texture so a surface
// costs a single lookup: R and G the relief's normal (x and y from -1..1 to 0..255; z follows),
// B the factor on the mesh colour, halved (128 is 1.0) so stains darken and mortar lightens, and
// A how far the material's accent colour takes over (rust, mortar, stains, tracks).
struct MaterialImages {
    int size = 0;
    std::vector<std::uint8_t> surface;
};

MaterialImages make_material_images(const MaterialRecipe& recipe, int size);

// The side of every material image: full size on a device with room, halved once for each
// largest level the device's texture limit drops.
int material_image_size(int texture_limit);

// The materials a game registers, by index. One table per process: the renderer uploads it when
// its version changes.
class MaterialLibrary {
public:
    static MaterialLibrary& shared();
    // Adds or replaces by name; returns its index.
    int add(const MaterialRecipe& recipe);
    // The index of a name, or -1.
    int index(const std::string& name) const;
    const std::vector<MaterialRecipe>& all() const { return recipes_; }
    std::uint64_t version() const { return version_; }
    void clear();

private:
    std::vector<MaterialRecipe> recipes_;
    std::uint64_t version_ = 0;
};

inline constexpr int kFullMaterialSize = 256;

}  // namespace sp
