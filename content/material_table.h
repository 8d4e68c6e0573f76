#pragma once
// The surfaces of the world from content/materials.json: each entry a recipe the renderer turns
// into a texture at load. Bad data stops the load with a message naming the file, the entry and
// the field.

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/graphics/materials.h"

namespace sp::content {

struct MaterialTableError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// `file` is only used in messages.
std::vector<MaterialRecipe> parse_material_table(const nlohmann::json& data, const std::string& file);
// Reads materials.json of the content folder into the shared library (once per folder).
void register_materials();
// The index of a shipped material by name; -1 (drawn plain) when the table lacks it.
int material(const char* name);

}  // namespace sp::content
