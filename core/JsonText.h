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
};

}  // namespace core
