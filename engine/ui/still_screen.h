#pragma once
// Whether a frame needs drawing. Under software GL, or on a phone's battery, a draw costs far more
// than an update, so a screen on which nothing changes is redrawn only now and then; its update
// keeps the full rate, so sound and taps are served as ever.

#include <cstdint>

namespace sp {

class World;

// What a frame shows, reduced to what tells one still frame from the next.
struct ScreenFacts {
    double now = 0.0;                  // seconds, any steady origin
    bool input = false;                // the frame handled input or window events
    bool paused = false;               // game time stands still
    std::uint64_t structure = 0;       // shown, hidden, made or destroyed objects
    std::uint64_t motion = 0;          // any object's move
    std::uint64_t look = 0;            // the interface's texts, colours, fills and rectangles
};


// A fingerprint of what the shown interface looks like: equal fingerprints, equal pictures.
std::uint64_t ui_look(const World& world);

// The window loop's memory of what it drew.
class StillScreen {
public:
    // Redrawn at least this often when nothing changes (a countdown's text, a clock).
    static constexpr double kRedrawSeconds = 2.0;
    // After the last input, before a screen counts as still (a button's press and release).
    static constexpr double kQuietSeconds = 0.25;

    // True when this frame must be drawn; then it is taken as drawn. A paused game counts as still
    // whatever its objects do (only its panels matter); a running one only while nothing moves
    // and its interface looks the same.
    bool should_draw(const ScreenFacts& f);
    // The facts of `world`'s frame at `now`.
    ScreenFacts facts(const World& world, double now, bool input) const;

private:
    bool drawn_ = false;
    double last_input_ = 0.0, last_draw_ = 0.0;
    ScreenFacts drawn_facts_;
};

}  // namespace sp
