#pragma once
// Text from outside the game as it may go into a log line: a server's answer, its
// error texts and reason phrases, an address taken from server data, a file's bytes.
// Written as it came, such text could end the log line and forge the next one, or
// send escape sequences to the terminal that shows the log; and a large answer would
// be copied whole into it.
//
//   log::Warn("WebPayManager->Failed: " + log::Escaped(response.error));

#include <cstddef>
#include <string>
#include <string_view>

namespace platform::log {

// The cut of Escaped() unless a caller asks for another.
inline constexpr size_t kEscapedLimit = 4096;

// The text with every character that controls a terminal or a line written as an
// escape: \n, \r and \t; the other C0 controls and DEL as \xNN (\x1b); the C1
// controls and Unicode's line, paragraph and direction marks as \uNNNN (\u009b,
// \u202e). Bytes that are not UTF-8 are written as \xNN; every other character
// stays as it is, so Chinese text and JSON (backslashes included) remain readable.
// When the escaped text is longer than `limit` bytes it is cut before that, at a
// character, and ends in " ...[cut, N bytes in all]" with the input's size.
std::string Escaped(std::string_view text, size_t limit = kEscapedLimit);

// The text cut as Escaped() cuts it, but not escaped: for text that another writer
// escapes afterwards (a JSON string value).
std::string Cut(std::string_view text, size_t limit = kEscapedLimit);

// JSON text from a JSON writer with what such a writer leaves as it is but a terminal
// still obeys (DEL, the C1 controls, Unicode's line, paragraph and direction marks)
// written as \uNNNN escapes, which keeps it the same JSON document. Not cut.
std::string TerminalSafeJson(std::string_view json);

}  // namespace platform::log
