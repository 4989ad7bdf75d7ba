#pragma once
// An ordered list of HTTP header fields with case-insensitive lookup by name.
// Used for the headers a request sends (in this order) and those an answer brings.

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

class HttpHeaders {
  public:
    using Field = std::pair<std::string, std::string>;

    HttpHeaders() = default;
    HttpHeaders(std::initializer_list<Field> fields) : fields_(fields) {}

    // Appends a field; a name may repeat (answers may carry several Set-Cookie).
    void Add(std::string name, std::string value);
    // Replaces every field of that name by one, at the place of the first.
    void Set(std::string_view name, std::string value);
    void Remove(std::string_view name);

    bool Has(std::string_view name) const;
    // Value of the first field of that name ("Date", "date" and "DATE" are one name).
    std::string Get(std::string_view name, std::string_view def = "") const;

    const std::vector<Field>& fields() const { return fields_; }
    bool empty() const { return fields_.empty(); }
    size_t size() const { return fields_.size(); }
    auto begin() const { return fields_.begin(); }
    auto end() const { return fields_.end(); }

    static bool SameName(std::string_view a, std::string_view b);

  private:
    std::vector<Field> fields_;
};

}  // namespace platform
