#pragma once
// Reading enumerations back from the names their to_string() gives them.

#include <cstddef>
#include <string>

namespace sp::game {

// Finds the value whose to_string() is `text`; false when none is.
template <class E, std::size_t N>
bool parse_by_name(const std::string& text, const E (&values)[N], E& out) {
    for (E v : values)
        if (text == to_string(v)) {
            out = v;
            return true;
        }
    return false;
}

}  // namespace sp::game
