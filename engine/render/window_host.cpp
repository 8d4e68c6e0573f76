/*
 * Puts the game in an SDL window with an OpenGL context and runs its loop. pump passes last
 * frame's cursor and text-entry wishes to SDL and feeds new events into the world's Input; draw
 * renders the scene and then the UI, off-screen where possible. run_window_loop drives both
 * through WindowLoop, natively in a while loop and in a browser from animation frames. open comes
 * first, and close frees the renderers while their GL context still exists.
 */
#include "engine/render/window_host.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

#include <SDL.h>
#include <algorithm>
#include <cstdio>
#include <vector>
#include <stdexcept>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/device/device.h"
#include "engine/render/frame_target.h"
#include "engine/render/gl.h"
#include "engine/render/png_writer.h"
#include "engine/render/scene_renderer.h"
#include "engine/render/sdl_input.h"
#include "engine/render/ui_renderer.h"
#include "engine/ui/still_screen.h"
#include "engine/ui/ui_system.h"

namespace sp {

struct WindowHost::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext gl = nullptr;
    // Flags of the subsystems that actually started, so close quits exactly those.
    Uint32 subsystems = 0;
    WindowOptions options;
    SdlInput input;
    FrameTarget target;
    SceneRenderer scene;
    UiRenderer ui;
    // True only when the last frame went through the off-screen target, the only place read_pixels
    // can read from.
    bool drew = false;
    int events = 0;  // handled by the last pump
    // This and the next two hold what SDL was last told, so pump calls it only on a change.
    bool text_input = false;
    bool relative_mouse = false;
    // -1 equals neither shown nor hidden, so the first pump always sets the cursor.
    int cursor_shown = -1;
    bool direct_fallback_logged = false;
};

WindowHost::WindowHost() : impl_(std::make_unique<Impl>()) {}
WindowHost::~WindowHost() { close(); }

bool WindowHost::is_open() const { return impl_->window != nullptr; }

bool WindowHost::open(const WindowOptions& options) {
    // Reopening starts from a clean state, and the failures below that leave something half made
    // call close as well.
    close();
    Impl& m = *impl_;
    m.options = options;
    // Fingers arrive as touches only, never also as a mouse; the back key is ours to handle.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "LandscapeLeft LandscapeRight");
    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        log::error("window: no display ({})", SDL_GetError());
        return false;
    }
    m.subsystems = SDL_INIT_VIDEO;
    // A missing controller subsystem is only a warning; the game still opens.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) m.subsystems |= SDL_INIT_GAMECONTROLLER;
    else log::warn("window: no game controller support ({})", SDL_GetError());

#if defined(__ANDROID__) || defined(__EMSCRIPTEN__)
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
#endif
    // Attributes count only if set before the window and context are created.
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);  // frames are drawn off-screen with their own depth

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    m.window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                std::max(1, options.width), std::max(1, options.height), flags);
    if (!m.window) {
        log::error("window: cannot open a window ({})", SDL_GetError());
        close();
        return false;
    }
    m.gl = SDL_GL_CreateContext(m.window);
    if (!m.gl) {
        log::error("window: no OpenGL 3.3 context ({})", SDL_GetError());
        close();
        return false;
    }
    SDL_GL_MakeCurrent(m.window, m.gl);
    // -1 asks for adaptive vsync, which swaps a late frame at once; where it is refused, ordinary
    // vsync is used.
    if (options.vsync && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    if (!options.vsync) SDL_GL_SetSwapInterval(0);
    auto gl_text = [](GLenum what) {
        const GLubyte* s = glGetString(what);
        return s ? reinterpret_cast<const char*>(s) : "?";
    };
    log::info("window: {} on {}", gl_text(GL_VERSION), gl_text(GL_RENDERER));
    if (!m.scene.init() || !m.ui.init(m.window, m.gl)) {
        log::error("window: the renderer did not start");
        close();
        return false;
    }
    SDL_StopTextInput();  // only while an input field has the focus
    return true;
}

void WindowHost::close() {
    Impl& m = *impl_;
    // Deleting textures and buffers needs their context current, so the renderers go first, then
    // the context, then the window. Each part is tested, so this also works on a host that never
    // opened or failed halfway.
    if (m.gl) {
        SDL_GL_MakeCurrent(m.window, m.gl);
        m.ui.shutdown();
        m.scene.release();
        m.target.release();
        SDL_GL_DeleteContext(m.gl);
        m.gl = nullptr;
    }
    if (m.window) SDL_DestroyWindow(m.window);
    m.window = nullptr;
    m.input.close_controllers();
    if (m.subsystems) SDL_QuitSubSystem(m.subsystems);
    m.subsystems = 0;
    // The remembered SDL state belongs to the old window; a new one has to be told everything
    // again.
    m.drew = false;
    m.text_input = false;
    m.relative_mouse = false;
    m.cursor_shown = -1;
}

glm::ivec2 WindowHost::window_size() const {
    glm::ivec2 s(0);
    if (impl_->window) SDL_GetWindowSize(impl_->window, &s.x, &s.y);
    return s;
}

glm::ivec2 WindowHost::drawable_size() const {
    glm::ivec2 s(0);
    if (impl_->window) SDL_GL_GetDrawableSize(impl_->window, &s.x, &s.y);
    return s;
}

bool WindowHost::fullscreen() const {
    // The desktop flag includes the plain fullscreen bit, so either kind of fullscreen counts.
    return impl_->window && (SDL_GetWindowFlags(impl_->window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void WindowHost::set_window_size(glm::ivec2 points) {
    if (impl_->window) SDL_SetWindowSize(impl_->window, std::max(1, points.x), std::max(1, points.y));
}

void WindowHost::set_fullscreen(bool on) {
    if (impl_->window) SDL_SetWindowFullscreen(impl_->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

bool WindowHost::pump(World& world) {
    Impl& m = *impl_;
    if (!m.window) return false;
    Input& in = world.input();
    // Apply what the game asked for last frame: a locked cursor means relative mouse motion.
    if (in.cursor_locked != m.relative_mouse) {
        SDL_SetRelativeMouseMode(in.cursor_locked ? SDL_TRUE : SDL_FALSE);
        m.relative_mouse = in.cursor_locked;
    }
    // A locked cursor is hidden even when the game asks for it to be visible.
    int show = in.cursor_visible && !in.cursor_locked ? 1 : 0;
    if (show != m.cursor_shown) {
        SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
        m.cursor_shown = show;
    }
    // Text entry (and the on-screen keyboard on touch devices) only while a field is focused.
    const UiSystem* ui = world.system<UiSystem>();
    bool typing = ui && ui->focused_field();
    if (typing != m.text_input) {
        if (typing) SDL_StartTextInput();
        else SDL_StopTextInput();
        m.text_input = typing;
    }

    glm::ivec2 size = window_size();
    // A window without a size leaves the UI on its last good one. Sizes are set before the events
    // are read, so these are handled against the current window.
    if (size.x > 0 && size.y > 0) set_ui_window_size(glm::vec2(size));
    m.input.set_window_size(size);
    m.input.begin_frame(in);
    SDL_Event e;
    m.events = 0;
    while (SDL_PollEvent(&e)) {
        m.input.handle(e, in);
        // WindowLoop takes any event at all as a sign of activity when it decides whether to
        // redraw.
        ++m.events;
    }
    m.input.end_frame(in);
    if (m.input.fullscreen_toggled()) set_fullscreen(!fullscreen());
    return !m.input.quit_requested();
}

int WindowHost::events_last_pump() const { return impl_->events; }

FrameDrawStats WindowHost::draw_stats() const {
    const Impl& m = *impl_;
    return {m.scene.draw_calls(), m.scene.shadow_draw_calls(), m.ui.draw_calls()};
}

void WindowHost::draw(const World& world) {
    Impl& m = *impl_;
    if (!m.window) return;
    glm::ivec2 px = drawable_size(), pt = window_size();
    if (px.x <= 0 || px.y <= 0 || pt.x <= 0 || pt.y <= 0) return;  // minimised
    SDL_GL_MakeCurrent(m.window, m.gl);
    // When the target cannot be prepared the frame goes straight to the window's own framebuffer,
    // and the resolve and present steps are skipped.
    bool offscreen = m.target.prepare(px, m.options.msaa_samples);
    if (offscreen) {
        m.target.bind();
    } else {
        if (!m.direct_fallback_logged) log::warn("window: drawing straight to the window; screenshots are unavailable");
        m.direct_fallback_logged = true;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, px.x, px.y);
    }
    m.scene.draw(world, px);
    if (offscreen) m.target.resolve();
    // The UI is laid out in points, so it gets the pixels per point: 2560 pixels across 1280
    // points give 2.
    m.ui.draw(world, glm::vec2(pt), static_cast<float>(px.x) / static_cast<float>(pt.x), SDL_GetTicks() / 1000.0);
    if (offscreen) m.target.present(px);
    SDL_GL_SwapWindow(m.window);
    // A frame drawn directly clears the flag, so a screenshot cannot return an older off-screen
    // picture.
    m.drew = offscreen;
}

std::vector<std::uint8_t> WindowHost::read_pixels(glm::ivec2& size) const {
    const Impl& m = *impl_;
    // Zero size and an empty vector together mean there is no frame to read.
    size = {0, 0};
    if (!m.window || !m.drew) return {};
    SDL_GL_MakeCurrent(m.window, m.gl);
    size = m.target.size();
    return m.target.read_rgba();
}

bool WindowHost::save_screenshot(const std::string& path) const {
    glm::ivec2 size;
    std::vector<std::uint8_t> px = read_pixels(size);
    if (px.empty()) {
        log::error("screenshot: no drawn frame to read for {}", path);
        return false;
    }
    if (!write_png(path, px, size.x, size.y)) return false;
    log::info("screenshot: wrote {} ({}x{})", path, size.x, size.y);
    return true;
}

namespace {
// The loop must run whatever services the host installed; defaults stand in for a missing device.
int target_fps(const World& world) {
    try {
        int fps = world.device().target_frame_rate();
        // Zero or less means no preference and gives 60. The cap of 1000 keeps a frame's budget at
        // a millisecond or more.
        return fps <= 0 ? 60 : std::min(fps, 1000);
    } catch (const std::logic_error&) {
        return 60;
    }
}

bool quit_requested(const World& world) {
    try {
        return world.device().quit_requested();
    } catch (const std::logic_error&) {
        return false;
    }
}
// Per-frame figures kept for --frame-stats: reserved once, so recording them allocates nothing.
class FrameStatsLog {
public:
    explicit FrameStatsLog(bool on) : on_(on) {
        // Room for at least 65536 frames, about 18 minutes at 60 a second.
        if (on_) ms_.reserve(1 << 16), draws_.reserve(1 << 16);
    }
    void add(double ms, const FrameDrawStats& d, int frame) {
        // A full log stops recording rather than reallocating in the middle of a run.
        if (!on_ || ms_.size() == ms_.capacity()) return;
        ms_.push_back(ms);
        draws_.push_back(d.total());
        last_ = d;
        // Prints on frames 60, 120 and so on. Frames that were not drawn are not added, so a line
        // can be missing.
        if (frame % 60 == 59)
            std::printf("frame %d: %d draw calls (scene %d, shadow %d, ui %d), %.2f ms\n", frame + 1, d.total(), d.scene,
                        d.shadow, d.ui, ms);
    }
    void summary() {
        // Sorted copies give the percentiles. With 100 frames the median is entry 50 and p90 entry
        // 90, and the index stays in range even for a single frame.
        if (!on_ || ms_.empty()) return;
        std::vector<double> ms = ms_;
        std::vector<int> draws = draws_;
        std::sort(ms.begin(), ms.end());
        std::sort(draws.begin(), draws.end());
        std::printf("frame stats: %zu frames drawn, draw calls per frame median %d max %d, frame ms median %.2f p90 %.2f\n",
                    ms.size(), draws[draws.size() / 2], draws.back(), ms[ms.size() / 2], ms[ms.size() * 9 / 10]);
        std::fflush(stdout);
    }

private:
    bool on_;
    std::vector<double> ms_;
    std::vector<int> draws_;
    FrameDrawStats last_;
};
}  // namespace

namespace {
// One frame of the window's loop: the native loop calls it in a while, the browser on each of its
// animation frames. Returns false when the run is over.
struct WindowLoop {
    // Held by reference, so the world must outlive the loop.
    World& world;
    WindowOptions options;
    WindowHost host;
    double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = 0;
    int frames = 0;
    bool first = true;
    StillScreen still;
    FrameStatsLog stats;
    // Set by step after the events are pumped; rest measures the frame from it.
    Uint64 start = 0;

    WindowLoop(World& w, const WindowOptions& o) : world(w), options(o), stats(o.frame_stats) {}

    bool step() {
        if (!host.pump(world)) return false;
        start = SDL_GetPerformanceCounter();
        const double now = static_cast<double>(start) / freq;
        // A fixed step wins over the clock. The first frame has no predecessor and takes the
        // nominal length, 1/60 s at 60 fps. Later ones are measured and clamped, so a three-second
        // stall advances the game by 0.1 s.
        float dt = options.fixed_frame_seconds > 0.0f ? options.fixed_frame_seconds
                 : first ? 1.0f / static_cast<float>(target_fps(world))
                         : std::clamp(static_cast<float>((start - last) / freq), 1e-4f, 0.1f);  // a stall is not a leap
        first = false;
        last = start;
        if (options.before_frame) options.before_frame(world, dt);
        world.update(dt);
        // The last frame of a limited run is drawn even if nothing moved, so a screenshot taken
        // afterwards shows the final state.
        const bool final_frame = options.frames > 0 && frames + 1 >= options.frames;
        // The world has been updated either way; only the drawing is skipped on a still screen.
        // should_draw stands on the left so that it runs every frame, the final one included.
        if (still.should_draw(still.facts(world, now, host.events_last_pump() > 0)) || final_frame) {
            host.draw(world);
            if (options.frame_stats) {
                // Waits for the GPU, so the figure covers rendering and not just the issuing of
                // commands. It would slow normal play, hence only with statistics on.
                glFinish();
                stats.add((SDL_GetPerformanceCounter() - start) / freq * 1000.0, host.draw_stats(), frames);
            }
        }
        world.end_frame();
        ++frames;
        // A limit of zero or less runs until pump or the device asks to quit.
        if (options.frames > 0 && frames >= options.frames) return false;
        return !quit_requested(world);
    }

    // Sleeps off what is left of the frame rather than spin; vsync may already have waited.
    void rest() const {
        double budget = 1.0 / target_fps(world);
        double spent = (SDL_GetPerformanceCounter() - start) / freq;
        // At 60 fps a frame that took 10 ms leaves 6.67 and sleeps 6: rounding down avoids asking
        // for too much. Remainders up to a millisecond are not slept.
        if (budget - spent > 0.001) SDL_Delay(static_cast<Uint32>((budget - spent) * 1000.0));
    }

    int finish() {
        stats.summary();
        // A screenshot that was asked for but could not be saved makes the run's exit code 1.
        if (!options.screenshot.empty() && !host.save_screenshot(options.screenshot)) return 1;
        return 0;
    }
};
}  // namespace

int run_window_loop(World& world, const WindowOptions& options) {
#if defined(__EMSCRIPTEN__)
    // The page's loop runs on the browser's animation frames and never returns here: the loop,
    // its window and the world live as long as the page.
    auto* loop = new WindowLoop(world, options);
    if (!loop->host.open(options)) return 1;
    loop->last = SDL_GetPerformanceCounter();
    // The 0 leaves the pace to the browser's animation frames, so rest is not used here. The 1
    // makes the call leave this function for good, which is why the loop cannot live on the stack.
    emscripten_set_main_loop_arg(
        [](void* arg) {
            auto* running = static_cast<WindowLoop*>(arg);
            if (running->step()) return;
            emscripten_cancel_main_loop();
            running->finish();
            // A page cannot close its own tab: it says the game has ended instead of freezing.
            EM_ASM({ if (Module.setStatus) Module.setStatus('Strikepoint has closed. Reload the page to play again.'); });
        },
        loop, 0, 1);
    return 0;
#else
    WindowLoop loop(world, options);
    if (!loop.host.open(options)) return 1;
    loop.last = SDL_GetPerformanceCounter();
    while (loop.step()) loop.rest();
    // Runs while the host is still open, since the screenshot reads from its GL context; the
    // window closes when `loop` goes out of scope.
    return loop.finish();
#endif
}

}  // namespace sp
