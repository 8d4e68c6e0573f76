#pragma once
// Clock texts: minutes and seconds as two-digit fields. Seconds round half to even, and a
// negative time keeps its sign in both fields (1 s past zero reads "-01:-01").

#include <string>

namespace sp::game {

// At least two digits, a minus sign in front of a negative number ("-01").
std::string two_digits(int value);
// The remainder of t / 60 with the sign of t, rounded half to even.
int rounded_seconds(float t);
// "mm:ss" for a time in seconds; 59.6 s past a minute carries into the minutes.
std::string clock_text(float t);

}  // namespace sp::game
