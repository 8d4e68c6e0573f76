#pragma once
// The window front door: an SDL2 window with an OpenGL 3.3 core (or GL ES 3.0) context, input
// from SDL into the world, the 3D and UI passes, PNG screenshots, and the frame loop.
//
//   WindowHost host;
//   if (!host.open(options)) ...             // no display or no GL 3.3: run headless instead
//   while (host.pump(world)) {                // events -> world.input(); false once closed
//       world.update(dt); host.draw(world); world.end_frame();
//   }
//   host.save_screenshot("shot.png");
//
// Headless runs never include this: the engine library holds no window code.

#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

namespace sp {

class World;

struct WindowOptions {
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    std::string title = "Strikepoint";
    bool vsync = true;
    int msaa_samples = 4;
    // run_window_loop: stop after this many frames (0: run until closed or quit) and then write
    // the screenshot, when a path is given.
    int frames = 0;
    std::string screenshot;
    // run_window_loop: a fixed frame duration for reproducible runs; 0 uses real frame timing.
    float fixed_frame_seconds = 0.0f;
    // run_window_loop: called with each frame's duration once its input is in, before it runs
    // (a session recorder keeps both).
    std::function<void(World&, float)> before_frame;
    // run_window_loop: print each second's draw calls and frame cost, and a summary at the end
    // (frames are finished before they are timed, so the figure is what the GPU took too).
    bool frame_stats = false;
};

// What one drawn frame asked of GL.
struct FrameDrawStats {
    int scene = 0;   // the 3D pass: sky, meshes, effects
    int shadow = 0;  // the sun's shadow map
    int ui = 0;      // the widgets
    int total() const { return scene + shadow + ui; }
};

class WindowHost {
public:
    WindowHost();
    ~WindowHost();
    WindowHost(const WindowHost&) = delete;
    WindowHost& operator=(const WindowHost&) = delete;

    // Opens the window; false (with the reason logged) when there is no display or no usable GL.
    bool open(const WindowOptions& options);
    void close();
    bool is_open() const;

    // Starts the world's input frame and feeds it this frame's events. False once the window was
    // asked to close.
    bool pump(World& world);
    // Events the last pump handled (input, window changes).
    int events_last_pump() const;
    // The last draw's calls.
    FrameDrawStats draw_stats() const;
    // Draws the world (3D from the main camera, then the UI) and shows it.
    void draw(const World& world);
    // The last drawn frame as a PNG; false (logged) when nothing was drawn or the file failed.
    bool save_screenshot(const std::string& path) const;
    // The last drawn frame, RGBA, top row first; `size` receives its pixel size.
    std::vector<std::uint8_t> read_pixels(glm::ivec2& size) const;

    glm::ivec2 window_size() const;    // points
    glm::ivec2 drawable_size() const;  // pixels
    void set_window_size(glm::ivec2 points);
    void set_fullscreen(bool on);
    bool fullscreen() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Opens a window and runs the frame loop: real frame timing (or options.fixed_frame_seconds),
// the device's target frame rate honoured by sleeping, until the window closes, the game quits
// or options.frames have run; then writes options.screenshot when set. Returns 0 on success,
// 1 when the window could not open or the screenshot could not be written.
int run_window_loop(World& world, const WindowOptions& options);

}  // namespace sp
