#include "app/options.h"

#include <cstdio>
#include <stdexcept>
#include <string>

namespace sp::app {

const char* usage() {
    return "usage: strikepoint [--headless] [--script FILE|-] [--dt SECONDS] [--seed N]\n"
           "                   [--data-dir DIR] [--frames N] [--level N | --practice]\n"
           "                   [--autopilot [--campaign]] [--screenshot FILE.png] [--fullscreen] [--size WxH]\n";
}

Options parse_options(int argc, char** argv) {
    Options o;
    auto value = [&](int& i, const std::string& flag) -> std::string {
        if (i + 1 >= argc) throw std::invalid_argument(flag + " needs a value");
        return argv[++i];
    };
    auto number = [&](int& i, const std::string& flag) -> double {
        std::string v = value(i, flag);
        try {
            std::size_t used = 0;
            double d = std::stod(v, &used);
            if (used != v.size()) throw std::invalid_argument(v);
            return d;
        } catch (const std::exception&) {
            throw std::invalid_argument(flag + " needs a number, not '" + v + "'");
        }
    };
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--headless") o.headless = true;
        else if (a == "--script") o.script = value(i, a);
        else if (a == "--dt") {
            o.dt = static_cast<float>(number(i, a));
            o.dt_given = true;
            if (!(o.dt > 0.0f && o.dt <= 1.0f)) throw std::invalid_argument("--dt must be above 0 and at most 1");
        } else if (a == "--seed") o.seed = static_cast<std::uint64_t>(number(i, a));
        else if (a == "--data-dir") o.data_dir = value(i, a);
        else if (a == "--frames") o.frames = static_cast<int>(number(i, a));
        else if (a == "--level") {
            o.level = static_cast<int>(number(i, a));
            if (o.level < 1 || o.level > 18) throw std::invalid_argument("--level must be 1 to 18");
        } else if (a == "--practice") o.practice = true;
        else if (a == "--autopilot") o.autopilot = true;
        else if (a == "--campaign") o.campaign = true;
        else if (a == "--screenshot") o.screenshot = value(i, a);
        else if (a == "--fullscreen") o.fullscreen = true;
        else if (a == "--size") {
            std::string v = value(i, a);
            int w = 0, h = 0;
            char x = 0, extra = 0;
            if (std::sscanf(v.c_str(), "%d%c%d%c", &w, &x, &h, &extra) != 3 || x != 'x' || w < 320 || h < 240 || w > 8192 ||
                h > 8192)
                throw std::invalid_argument("--size needs WIDTHxHEIGHT between 320x240 and 8192x8192, not '" + v + "'");
            o.width = w;
            o.height = h;
        }
        else if (a == "--help" || a == "-h") o.help = true;
        else throw std::invalid_argument("unknown option '" + a + "'");
    }
    return o;
}

}  // namespace sp::app
