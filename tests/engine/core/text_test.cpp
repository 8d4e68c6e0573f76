// Outside text on its way to a screen, a report or the terminal.

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/text.h"

namespace sp {
namespace {

TEST(Text, DamagedUtf8IsReplacedAndSoundTextKept) {
    struct Case {
        std::string in, out;
    };
    // The UTF-8 bytes of U+FFFD, the replacement character. In these cases one is written for each
    // rejected byte, so a three-byte surrogate yields three.
    const std::string bad = "\xEF\xBF\xBD";
    const Case cases[] = {
        {"Ace", "Ace"},
        {"Jos\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\xAF", "Jos\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\xAF"},
        {"A\xFF" "ce", "A" + bad + "ce"},
        {"\xC3", bad},                               // cut short
        {"\xC0\xAF", bad + bad},                     // overlong
        {"\xED\xA0\x80", bad + bad + bad},           // a surrogate
        {"\xF4\x90\x80\x80", bad + bad + bad + bad}, // beyond U+10FFFF
    };
    for (const Case& c : cases) {
        EXPECT_EQ(to_valid_utf8(c.in), c.out) << c.in;
        // Text is valid exactly when the conversion leaves it unchanged.
        EXPECT_EQ(is_valid_utf8(c.in), c.in == c.out) << c.in;
    }
}

TEST(Text, TheConsoleLogEscapesControlCharacters) {
    // Tab, return and newline get their short escapes; other control bytes become \x and two hex
    // digits.
    EXPECT_EQ(escape_control("a\tb\r\n\x1b[2J\x7f"), "a\\tb\\r\\n\\x1b[2J\\x7f");
    log::set_console(true);
    ::testing::internal::CaptureStderr();
    // An unescaped line break in the name would make one warning look like two lines of output.
    log::warn("no object named '{}'", "x\nscript line 99: fine\x1b[31m");
    std::string printed = ::testing::internal::GetCapturedStderr();
    log::set_console(false);
    EXPECT_EQ(printed, "[warning] no object named 'x\\nscript line 99: fine\\x1b[31m'\n");
}

// Controls beyond ASCII's: a lone CSI, a next-line, text turned round, and a raw C1 byte that is
// not UTF-8 at all. Sound text beyond ASCII stays as it is.
TEST(Text, C1AndDirectionControlsAreEscapedToo) {
    struct Case {
        std::string in, out;
    };
    const Case cases[] = {
        {"a\xC2\x9B" "31mb", "a\\u009b31mb"},
        {"line\xC2\x85" "next", "line\\u0085next"},
        {"gpj.\xE2\x80\xAE" "exe", "gpj.\\u202eexe"},
        {"\xE2\x81\xA6x\xE2\x81\xA9", "\\u2066x\\u2069"},
        {"a\xE2\x80\xA8" "b", "a\\u2028b"},
        {"a\x9B" "31m", "a\\x9b31m"},
        {"Jos\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\xAF", "Jos\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\xAF"},
    };
    for (const Case& c : cases) EXPECT_EQ(escape_control(c.in), c.out) << escape_control(c.in);
}

TEST(Text, ALongNameIsShortenedBetweenCharacters) {
    EXPECT_EQ(shorten_for_echo("PlayBtn"), "PlayBtn");
    EXPECT_EQ(shorten_for_echo(std::string(kEchoedNameBytes, 'x')), std::string(kEchoedNameBytes, 'x'));
    // Two-byte letters: the cut falls before a letter, never inside one.
    std::string long_name;
    for (int i = 0; i < 50; ++i) long_name += "\xC3\xA9";
    const std::string shown = shorten_for_echo(long_name, 5);
    EXPECT_EQ(shown, "\xC3\xA9\xC3\xA9... (100 bytes)");
    EXPECT_TRUE(is_valid_utf8(shown));
}

}  // namespace
}  // namespace sp
