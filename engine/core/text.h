#pragma once
// Text that comes from outside (the store, scripts, content files) on its way to a screen, a
// report or the terminal.

#include <string>
#include <string_view>

namespace sp {

bool is_valid_utf8(std::string_view s);
// Each byte that does not start a well-formed UTF-8 sequence becomes U+FFFD.
std::string to_valid_utf8(std::string_view s);
// Control characters written as \n, \t, \r or \xNN (C1 and direction controls as \uNNNN, a byte
// that is not UTF-8 as \xNN), so a name cannot move the cursor, colour the terminal, reorder
// the line or start a line of its own.
std::string escape_control(std::string_view s);
// A name from outside as a message quotes it: at most `max_bytes` of it (cut between characters)
// and, when cut, how long it was, so one long name cannot bury the message.
inline constexpr std::size_t kEchoedNameBytes = 80;
std::string shorten_for_echo(std::string_view s, std::size_t max_bytes = kEchoedNameBytes);

}  // namespace sp
