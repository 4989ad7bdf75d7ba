#pragma once
// A bridge's class-wide test table: its built-in values until replaced (tests, a
// developer's override), and back to them at every class-state reset.

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/engine/ClassState.h"

namespace sdk {

class TestJsonTable {
  public:
    TestJsonTable(std::string owner, nlohmann::ordered_json defaults)
        : defaults_(std::move(defaults)), reset_(std::move(owner), [this] { value_.reset(); }) {}
    TestJsonTable(const TestJsonTable&) = delete;
    TestJsonTable& operator=(const TestJsonTable&) = delete;

    const nlohmann::ordered_json& Get() const { return value_ ? *value_ : defaults_; }
    void Set(const nlohmann::ordered_json& table) { value_ = table; }

  private:
    nlohmann::ordered_json defaults_;
    std::optional<nlohmann::ordered_json> value_;
    platform::ClassState::Registrar reset_;
};

}  // namespace sdk
