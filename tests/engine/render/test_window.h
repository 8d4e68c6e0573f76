#pragma once
// A real window for window tests: it draws one world a frame at a time as the window loop does
// (input pumped, the world stepped, drawn, its frame ended) and reads back what it drew.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <memory>
#include <vector>

#include "engine/core/world.h"
#include "engine/render/window_host.h"
#include "engine/ui/layout.h"
#include "engine/ui/ui_system.h"

namespace sp::testing {

struct Pixels {
    std::vector<std::uint8_t> rgba;
    glm::ivec2 size{0};

    // The RGBA of window pixel (x, y), top row first.
    const std::uint8_t* at(int x, int y) const { return &rgba[(static_cast<std::size_t>(y) * size.x + x) * 4]; }
    // How many pixels under the layout rectangle `r`, as the window shows it, pass `test`.
    template <class Test>
    int count(const Rect& r, Test&& test) const {
        Rect w = to_window_pixels(r);
        int n = 0;
        for (int y = static_cast<int>(w.y); y < static_cast<int>(w.y + w.h); ++y)
            for (int x = static_cast<int>(w.x); x < static_cast<int>(w.x + w.w); ++x) n += test(at(x, y)) ? 1 : 0;
        return n;
    }
    int area(const Rect& r) const { return count(r, [](const std::uint8_t*) { return true; }); }
    template <class Test>
    float share(const Rect& r, Test&& test) const {
        int all = area(r);
        return all ? static_cast<float>(count(r, test)) / all : 0.0f;
    }
    glm::vec3 mean(const Rect& r) const {
        glm::vec3 sum(0.0f);
        int n = count(r, [&](const std::uint8_t* p) {
            sum += glm::vec3(p[0], p[1], p[2]);
            return true;
        });
        return n ? sum / static_cast<float>(n) : sum;
    }
};

// Where a test saves its picture `name`: in the folder the environment variable `folder_setting`
// names, or nowhere (empty) when it is unset, so a plain run writes no files.
inline std::string shot_path(const char* folder_setting, const char* name) {
    const char* dir = std::getenv(folder_setting);
    return dir && *dir ? std::string(dir) + "/" + name : std::string();
}

class TestWindow {
public:
    WindowHost host;

    bool open(const WindowOptions& options = WindowOptions{}) { return host.open(options); }
    // The world drawn from now on; it gets the UI system that takes the window's pointer input.
    void show(World& world, float dt = 1.0f / 60.0f) {
        world_ = &world;
        dt_ = dt;
        if (!world.system<UiSystem>()) world.add_system(std::make_unique<UiSystem>());
    }
    void frames(int n = 1) {
        for (int i = 0; i < n; ++i) {
            ASSERT_TRUE(host.pump(*world_));
            world_->update(dt_);
            host.draw(*world_);
            world_->end_frame();
        }
    }
    Pixels read() {
        Pixels px;
        px.rgba = host.read_pixels(px.size);
        return px;
    }

private:
    World* world_ = nullptr;
    float dt_ = 1.0f / 60.0f;
};

}  // namespace sp::testing
