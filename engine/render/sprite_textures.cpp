/*
 * Turns a sprite name into a GL texture on first request and serves the cached one afterwards. The
 * sprite's paint function fills an RGBA buffer on the CPU, the colours under its transparent
 * pixels are replaced, and the result is uploaded with mipmaps. Uploading and releasing both issue
 * GL calls, so the owning context must be current for them.
 */
#include "engine/render/sprite_textures.h"

#include <cstdint>
#include <vector>

#include "engine/core/log.h"
#include "engine/ui/sprites.h"

namespace sp {

namespace {
// Transparent pixels take the colour of their visible neighbours, so filtering a scaled sprite
// does not pull a dark fringe in from the transparent black around it.
void bleed_edges(std::vector<std::uint8_t>& px, int w, int h) {
    std::vector<std::uint8_t> src = px;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
            if (p[3] != 0) continue;
            int sum[3] = {0, 0, 0}, n = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                    const std::uint8_t* q = &src[(static_cast<std::size_t>(ny) * w + nx) * 4];
                    if (q[3] == 0) continue;
                    for (int i = 0; i < 3; ++i) sum[i] += q[i];
                    ++n;
                }
            // Alpha stays 0, so the pixel remains invisible. Visible neighbours with red 200 and
            // 100 give it red 150; with none it keeps its own colour.
            if (n)
                for (int i = 0; i < 3; ++i) p[i] = static_cast<std::uint8_t>(sum[i] / n);
        }
}
}  // namespace

// The pointer stays good until release(), because a std::map does not move its entries when others
// are added.
const SpriteTexture* SpriteTextures::get(const std::string& name) {
    if (auto it = textures_.find(name); it != textures_.end()) return &it->second;
    const SpriteInfo* info = Sprites::instance().find(name);
    if (!info || !info->paint || info->width <= 0 || info->height <= 0) {
        if (missing_.insert(name).second) log::warn("render: no sprite named '{}'", name);
        return nullptr;
    }
    std::vector<std::uint8_t> px(static_cast<std::size_t>(info->width) * info->height * 4, 0);
    info->paint(px, info->width, info->height);
    // Whatever length paint leaves behind, the upload reads exactly width * height * 4 bytes, so
    // the buffer is brought back to that.
    px.resize(static_cast<std::size_t>(info->width) * info->height * 4, 0);
    bleed_edges(px, info->width, info->height);
    SpriteTexture t{0, info->width, info->height};
    glGenTextures(1, &t.id);
    glBindTexture(GL_TEXTURE_2D, t.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    return &textures_.emplace(name, t).first->second;
}

// Emptying the map makes a second call do nothing, as happens when the destructor follows an
// explicit release.
void SpriteTextures::release() {
    for (auto& [n, t] : textures_) glDeleteTextures(1, &t.id);
    textures_.clear();
}

}  // namespace sp
