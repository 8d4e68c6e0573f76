#include "engine/core/text.h"

#include <cstdio>
#include <string>

namespace sp {
namespace {

// Length of the well-formed sequence starting at s[i], or 0.
std::size_t sequence_length(std::string_view s, std::size_t i) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char b = byte(i);
    if (b < 0x80) return 1;
    std::size_t n;
    unsigned char lo = 0x80, hi = 0xBF;  // the second byte's range; narrower after E0, ED, F0, F4
    // 0xC0 and 0xC1 end up returning 0, since they could only start overlong forms of ASCII.
    if (b >= 0xC2 && b <= 0xDF) n = 2;
    else if (b >= 0xE0 && b <= 0xEF) {
        n = 3;
        if (b == 0xE0) lo = 0xA0;
        if (b == 0xED) hi = 0x9F;  // no surrogates
    } else if (b >= 0xF0 && b <= 0xF4) {
        n = 4;
        if (b == 0xF0) lo = 0x90;
        if (b == 0xF4) hi = 0x8F;  // nothing above U+10FFFF
    } else return 0;
    // Tested before any continuation byte is read, so a sequence cut off by the end is never read
    // past it.
    if (i + n > s.size()) return 0;
    if (byte(i + 1) < lo || byte(i + 1) > hi) return 0;
    for (std::size_t k = 2; k < n; ++k)
        if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
    return n;
}

}  // namespace

bool is_valid_utf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        std::size_t n = sequence_length(s, i);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

std::string to_valid_utf8(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        std::size_t n = sequence_length(s, i);
        if (n == 0) {
            out += "\xEF\xBF\xBD";
            // Only one byte is skipped, so E2 82 41 gives two replacements and then 'A'.
            ++i;
        } else {
            out.append(s.substr(i, n));
            i += n;
        }
    }
    return out;
}

namespace {

// The code point of a well-formed sequence of `n` bytes at s[i].
char32_t code_point(std::string_view s, std::size_t i, std::size_t n) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[i + k]); };
    if (n == 1) return byte(0);
    char32_t c = byte(0) & (0x7F >> n);
    for (std::size_t k = 1; k < n; ++k) c = (c << 6) | (byte(k) & 0x3F);
    return c;
}

// C1 controls (one of them opens a terminal's command sequence on its own), the marks that turn
// text's direction round, and the Unicode line breaks: a name could hide or reorder what
// follows it, or start a line of its own.
bool invisible_control(char32_t c) {
    return (c >= 0x80 && c <= 0x9F) || c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x2028 && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069);
}

}  // namespace

std::string escape_control(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    char hex[12];
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t n = sequence_length(s, i);
        const auto u = static_cast<unsigned char>(s[i]);
        if (n == 0) {
            // A stray byte: some terminals read 0x9B alone as the start of a command.
            std::snprintf(hex, sizeof hex, "\\x%02x", u);
            out += hex;
            ++i;
            continue;
        }
        if (n == 1) {
            if (u == '\n') out += "\\n";
            else if (u == '\t') out += "\\t";
            else if (u == '\r') out += "\\r";
            else if (u < 0x20 || u == 0x7F) {
                std::snprintf(hex, sizeof hex, "\\x%02x", u);
                out += hex;
            } else out += s[i];
        } else if (char32_t c = code_point(s, i, n); invisible_control(c)) {
            std::snprintf(hex, sizeof hex, "\\u%04x", static_cast<unsigned>(c));
            out += hex;
        } else {
            out.append(s.substr(i, n));
        }
        i += n;
    }
    return out;
}

std::string shorten_for_echo(std::string_view s, std::size_t max_bytes) {
    if (s.size() <= max_bytes) return std::string(s);
    std::size_t cut = 0;
    // Cut between characters, so the shortened name is still well-formed text.
    while (cut < s.size()) {
        std::size_t n = sequence_length(s, cut);
        if (n == 0) n = 1;
        if (cut + n > max_bytes) break;
        cut += n;
    }
    return std::string(s.substr(0, cut)) + "... (" + std::to_string(s.size()) + " bytes)";
}

}  // namespace sp
