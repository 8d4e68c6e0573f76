/*
 * Turns the command line into an Options value in one left-to-right pass: a flag sets its field
 * over the default, and a flag that takes a value consumes the argument after it. Small readers
 * inside the parser convert text, finite numbers and ranged whole numbers, so a bad value throws
 * with the flag's name and the text, shortened and escaped. Given twice, a flag keeps its last
 * value, but --skip-rule adds up. Flags are not checked against each other here.
 */
#include "app/options.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "app/explore/invariants.h"
#include "engine/core/text.h"

namespace sp::app {

// Nothing ties this text to the parser below, so a new flag has to be added in both.
const char* usage() {
    return "usage: strikepoint [--headless] [--script FILE|-] [--dt SECONDS] [--seed N]\n"
           "                   [--data-dir DIR] [--content-dir DIR] [--frames N] [--level N | --practice | --tdm ENV]\n"
           "                   [--autopilot [--campaign]] [--screenshot FILE.png] [--fullscreen] [--size WxH]\n"
           "                   [--explore STEPS [--skip-rule RULE]... [--explore-script FILE]] [--record FILE | --replay FILE] [--show-fps] [--frame-stats]\n"
           "                   [--bake-nav-meshes DIR]\n";
}

Options parse_options(int argc, char** argv) {
    Options o;
    // Steps the caller's index, so the loop's own ++i then moves past the value. The argument is
    // taken as it stands, even when it looks like a flag: "--script --headless" reads a script
    // named "--headless".
    auto value = [&](int& i, const std::string& flag) -> std::string {
        if (i + 1 >= argc) throw std::invalid_argument(flag + " needs a value");
        return argv[++i];
    };
    auto number = [&](int& i, const std::string& flag) -> double {
        std::string v = value(i, flag);
        try {
            std::size_t used = 0;
            double d = std::stod(v, &used);
            // stod stops at the first character it cannot use: "0.5s" converts 3 of 4 characters
            // and is refused here, as are "inf" and "nan", which it does convert.
            if (used != v.size() || !std::isfinite(d)) throw std::invalid_argument(v);
            return d;
        } catch (const std::exception&) {
            // stod's own exceptions and the throw above all end here, so there is one message,
            // with the flag.
            throw std::invalid_argument(flag + " needs a number, not '" + escape_control(shorten_for_echo(v)) + "'");
        }
    };
    // Read at full width and checked whole, so 1e12 or 4294967297 never wraps into range.
    auto whole = [&](int& i, const std::string& flag, std::uint64_t lo, std::uint64_t hi) -> std::uint64_t {
        std::string v = value(i, flag);
        std::uint64_t n = 0;
        // An unsigned from_chars takes no sign or leading space, so "-1" fails instead of
        // wrapping, and the end check below refuses "12x".
        auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
        if (ec != std::errc() || end != v.data() + v.size() || n < lo || n > hi)
            throw std::invalid_argument(flag + " needs a whole number from " + std::to_string(lo) + " to " +
                                        std::to_string(hi) + ", not '" + escape_control(shorten_for_echo(v)) + "'");
        return n;
    };
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--headless") o.headless = true;
        else if (a == "--script") o.script = value(i, a);
        else if (a == "--dt") {
            o.dt = static_cast<float>(number(i, a));
            o.dt_given = true;
            // Tested after the narrowing to float: 1e-60 is above 0 as a double but becomes 0 as a
            // float, and is refused.
            if (!(o.dt > 0.0f && o.dt <= 1.0f)) throw std::invalid_argument("--dt must be above 0 and at most 1");
        } else if (a == "--seed") o.seed = whole(i, a, 0, UINT64_MAX);
        else if (a == "--data-dir") o.data_dir = value(i, a);
        else if (a == "--content-dir") o.content_dir = value(i, a);
        else if (a == "--frames") o.frames = static_cast<int>(whole(i, a, 0, kMaxFrames));
        else if (a == "--level") o.level = static_cast<int>(whole(i, a, 1, 18));
        else if (a == "--practice") o.practice = true;
        else if (a == "--tdm") o.tdm = static_cast<int>(whole(i, a, 0, 1));
        else if (a == "--autopilot") o.autopilot = true;
        else if (a == "--campaign") o.campaign = true;
        else if (a == "--explore") o.explore = static_cast<int>(whole(i, a, 1, kMaxExploreSteps));
        else if (a == "--explore-script") o.explore_script = value(i, a);
        else if (a == "--record") o.record = value(i, a);
        else if (a == "--replay") o.replay = value(i, a);
        else if (a == "--skip-rule") {
            std::string rule = value(i, a);
            const auto& known = explore::Invariants::rule_names();
            if (std::find(known.begin(), known.end(), rule) == known.end()) {
                std::string names;
                for (const auto& n : known) names += (names.empty() ? "" : ", ") + n;
                throw std::invalid_argument("--skip-rule needs one of " + names + ", not '" +
                                            escape_control(shorten_for_echo(rule)) + "'");
            }
            o.skip_rules.insert(rule);
        }
        else if (a == "--screenshot") o.screenshot = value(i, a);
        else if (a == "--fullscreen") o.fullscreen = true;
        else if (a == "--size") {
            std::string v = value(i, a);
            int w = 0, h = 0;
            const char* end = v.data() + v.size();
            auto first = std::from_chars(v.data(), end, w);
            // The end test comes before the read: in "1280" the number uses up the text and there
            // is no character left to look at.
            bool ok = first.ec == std::errc() && first.ptr != end && *first.ptr == 'x';
            if (ok) {
                auto second = std::from_chars(first.ptr + 1, end, h);
                ok = second.ec == std::errc() && second.ptr == end;
            }
            if (!ok || w < 320 || h < 240 || w > 8192 || h > 8192)
                throw std::invalid_argument("--size needs WIDTHxHEIGHT between 320x240 and 8192x8192, not '" +
                                            escape_control(shorten_for_echo(v)) + "'");
            o.width = w;
            o.height = h;
        }
        else if (a == "--bake-nav-meshes") o.bake_nav_meshes = value(i, a);
        else if (a == "--show-fps") o.show_fps = true;
        else if (a == "--frame-stats") o.frame_stats = true;
        else if (a == "--help" || a == "-h") o.help = true;
        else throw std::invalid_argument("unknown option '" + escape_control(shorten_for_echo(a)) + "'");
    }
    // --help does not stop the pass, so a bad option after it still throws.
    return o;
}

}  // namespace sp::app
