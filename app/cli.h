#pragma once

namespace sp::app {
// Parses the command line and runs the game: a window, headless, a script or the autopilot.
int run(int argc, char** argv);
}
