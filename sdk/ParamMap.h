#pragma once
// The parameters of an SDK event record: string keys to string values in
// insertion order, each key once. Put rules (AdEvent and SdkTrack):
//   - an empty key changes nothing;
//   - a none value removes the key;
//   - adding a key already held throws ParamMap::DuplicateKey and leaves the map unchanged.

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace sdk {

// A string map in its own order, as callers hand parameters over.
using KeyValues = std::vector<std::pair<std::string, std::string>>;

class ParamMap {
  public:
    class DuplicateKey : public std::invalid_argument {
      public:
        explicit DuplicateKey(const std::string& key)
            : std::invalid_argument("An item with the same key has already been added. Key: " +
                                    key) {}
    };

    void Put(std::string_view key, std::optional<std::string> value);
    const std::string* Find(std::string_view key) const;
    const KeyValues& Items() const { return items_; }
    bool Empty() const { return items_.empty(); }

    // Every pair as a JSON string member, in order.
    void AppendTo(nlohmann::ordered_json& object) const;

  private:
    KeyValues items_;
};

}  // namespace sdk
