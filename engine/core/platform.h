#pragma once
// What the device the game runs on offers, asked at run time: one build of the web page serves
// phones and desktop browsers alike.

#include <string>

namespace sp::platform {

// Played by touch (a phone, a tablet, a touch-first browser) rather than keyboard and mouse.
bool touch_first();
// The page runs in a browser: there is no Quit, the tab closes instead.
bool in_browser();
// Opens a link outside the game; false when the platform refused.
bool open_link(const std::string& url);
// Asks the device to vibrate; false when it has no vibrator the game can reach this way.
bool vibrate(long milliseconds);
// After a save that must last: a platform whose files live in memory writes them out.
void persist_saved_files();

}  // namespace sp::platform
