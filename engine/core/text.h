#pragma once
// Text that comes from outside (the store, scripts, content files) on its way to a screen, a
// report or the terminal.

#include <string>
#include <string_view>

namespace sp {

bool is_valid_utf8(std::string_view s);
// Each byte that does not start a well-formed UTF-8 sequence becomes U+FFFD.
std::string to_valid_utf8(std::string_view s);
// Control characters written as \n, \t, \r or \xNN, so a name cannot move the cursor, colour
// the terminal or start a line of its own.
std::string escape_control(std::string_view s);

}  // namespace sp
