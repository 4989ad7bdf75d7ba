#pragma once
// JSON text from outside the game (stored data, the native bridge, server answers)
// read without exceptions and with its nesting bounded: copying or writing out a
// document recurses once per level, so a deeply nested text would exhaust the stack.

#include <cstddef>
#include <string_view>

#include <nlohmann/json.hpp>

namespace core {

class JsonText {
  public:
    // Far deeper than anything the game stores or receives.
    static constexpr size_t kMaxDepth = 512;

    // Whether no array or object in the text is nested deeper than maxDepth.
    // Brackets inside strings do not count. Says nothing about validity.
    static bool WithinDepth(std::string_view text, size_t maxDepth = kMaxDepth);
    // The text as JSON; discarded when it is not JSON or nests deeper than kMaxDepth.
    static nlohmann::json Parse(std::string_view text);
    // The same, keeping the members' order, in time linear in the text: the library's
    // own ordered parse looks every member up in a list, which is quadratic in the
    // size of an object (a server answer, a table of thousands of keys). The result is
    // the library's: a repeated member keeps its first place and its last value.
    static nlohmann::ordered_json ParseOrdered(std::string_view text);
};

}  // namespace core
