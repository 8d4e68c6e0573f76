#pragma once
// The command line.

#include <cstdint>
#include <optional>
#include <set>
#include <string>

namespace sp::app {

// The most steps one --explore walk may take.
inline constexpr int kMaxExploreSteps = 10000000;

// The most frames --frames may ask for: over 46 hours of play at 60 frames a second.
inline constexpr int kMaxFrames = 10000000;

struct Options {
    bool headless = false;
    std::string script;      // a file, or "-" for standard input
    float dt = 1.0f / 60.0f;
    bool dt_given = false;
    std::uint64_t seed = 20261223;
    std::string data_dir;    // empty: the per-user data directory
    std::string content_dir; // empty: $STRIKEPOINT_CONTENT_DIR, else the source tree's content/
    int frames = -1;         // -1: until quit (window) or a default demo length (headless)
    int level = 0;           // 0: start at the start-up scene
    bool practice = false;
    int tdm = -1;            // team deathmatch in this environment (0 or 1); -1: none
    bool autopilot = false;
    bool campaign = false;   // with --autopilot: the whole campaign through the menu and shop
    int explore = -1;        // --explore STEPS: a seeded walk over every screen; -1: none
    std::set<std::string> skip_rules;  // --skip-rule NAME: rules the walk does not check
    std::string explore_script;        // --explore-script FILE: where the walk is saved, clean or not
    std::string record;      // --record FILE: a window session's input and frame times
    std::string replay;      // --replay FILE: plays a recording back headless
    std::string bake_nav_meshes;  // --bake-nav-meshes DIR: the build step that bakes every mission's mesh
    std::string screenshot;
    bool fullscreen = false;
    int width = 1280;        // window size in screen points (--size WxH)
    int height = 720;
    bool help = false;
    bool show_fps = false;
    bool frame_stats = false;  // --frame-stats: a window run prints its draw calls and frame cost   // a developer's frame-rate readout in the mission HUD
    // Keep the store in memory (tests): nothing of the player's is read or written.
    bool memory_store = false;
};

// Parses argv; throws std::invalid_argument with a message naming the bad option.
Options parse_options(int argc, char** argv);
const char* usage();

}  // namespace sp::app
