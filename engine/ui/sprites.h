#pragma once
// Named sprites. Stored profile data keeps sprite names, so every picture the game shows is
// registered here at start-up under a stable name; the window back end generates its pixels.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace sp {

struct SpriteInfo {
    std::string name;
    int width = 64;
    int height = 64;
    // RGBA8 pixels, row-major, top row first; filled on demand by `paint`.
    std::function<void(std::vector<std::uint8_t>& rgba, int w, int h)> paint;
};

class Sprites {
public:
    static Sprites& instance();
    void add(SpriteInfo s);
    const SpriteInfo* find(const std::string& name) const;
    bool has(const std::string& name) const { return find(name) != nullptr; }
    std::vector<std::string> names() const;

private:
    std::map<std::string, SpriteInfo> sprites_;
};

}  // namespace sp
