#pragma once
// A parameter value as the Put1 / Put2 / Put12 shortcuts take it: a string (or
// none, from a null pointer) or an int, written as its decimal text.

#include <optional>
#include <string>
#include <string_view>

namespace sdk {

class ParamValue {
  public:
    ParamValue(int value) : text_(std::to_string(value)), isString_(false) {}
    ParamValue(const char* value) : isString_(true) {
        if (value) text_ = value;
    }
    ParamValue(std::nullptr_t) : isString_(true) {}
    ParamValue(std::string_view value) : text_(std::string(value)), isString_(true) {}
    ParamValue(const std::string& value) : text_(value), isString_(true) {}

    // The text; none for a none string.
    const std::optional<std::string>& text() const { return text_; }
    bool isNone() const { return !text_; }
    bool isString() const { return isString_; }

  private:
    std::optional<std::string> text_;
    bool isString_;
};

}  // namespace sdk
