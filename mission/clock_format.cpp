/*
 * Turns seconds into clock text, carrying a rounded-up minute.
 */
#include "mission/clock_format.h"

#include <cmath>
#include <cstdlib>

namespace sp::game {

std::string two_digits(int value) {
    std::string digits = std::to_string(std::abs(value));
    // Pads before the sign is added: 7 gives "07", -7 gives "-07", 123 stays whole.
    if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
    return value < 0 ? "-" + digits : digits;
}

int rounded_seconds(float t) {
    // nearbyint follows the default rounding mode, which is half to even.
    return static_cast<int>(std::nearbyint(std::fmod(t, 60.0f)));
}

std::string clock_text(float t) {
    int minutes = static_cast<int>(std::floor(t / 60.0f));
    int seconds = rounded_seconds(t);
    // For t = 119.6 the parts are 1 and 60, which become "02:00".
    if (seconds == 60) {
        minutes += 1;
        seconds = 0;
    }
    return two_digits(minutes) + ":" + two_digits(seconds);
}

}  // namespace sp::game
