#pragma once
// Sprites as GL textures, painted and uploaded the first time a widget shows them.

#include <map>
#include <set>
#include <string>

#include "engine/render/gl.h"

namespace sp {

struct SpriteTexture {
    GLuint id = 0;
    int width = 0, height = 0;
};

class SpriteTextures {
public:
    ~SpriteTextures() { release(); }
    // Null when no sprite has that name (logged once per name).
    const SpriteTexture* get(const std::string& name);
    void release();

private:
    std::map<std::string, SpriteTexture> textures_;
    std::set<std::string> missing_;
};

}  // namespace sp
