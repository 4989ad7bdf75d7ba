/*
 * Keeps header fields in a plain vector in the order they were added and finds them by a linear
 * scan. Every lookup and change by name goes through SameName, so they all agree on which names
 * are equal.
 */
#include "platform/http/HttpHeaders.h"

#include <algorithm>

namespace platform {

bool HttpHeaders::SameName(std::string_view a, std::string_view b) {
    // Folds ASCII letters only, so the result does not depend on the locale.
    auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; };
    // The sizes must be compared first: std::equal with three iterators would read past the end of
    // a shorter b.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [&](char x, char y) { return lower(x) == lower(y); });
}

void HttpHeaders::Add(std::string name, std::string value) {
    fields_.emplace_back(std::move(name), std::move(value));
}

void HttpHeaders::Set(std::string_view name, std::string value) {
    auto first = std::find_if(fields_.begin(), fields_.end(),
                              [&](const Field& f) { return SameName(f.first, name); });
    if (first == fields_.end()) {
        fields_.emplace_back(std::string(name), std::move(value));
        return;
    }
    // The field keeps its old spelling of the name; only later duplicates are erased, so the order
    // of the others stays.
    first->second = std::move(value);
    fields_.erase(std::remove_if(std::next(first), fields_.end(),
                                 [&](const Field& f) { return SameName(f.first, name); }),
                  fields_.end());
}

void HttpHeaders::Remove(std::string_view name) {
    fields_.erase(std::remove_if(fields_.begin(), fields_.end(),
                                 [&](const Field& f) { return SameName(f.first, name); }),
                  fields_.end());
}

bool HttpHeaders::Has(std::string_view name) const {
    return std::any_of(fields_.begin(), fields_.end(),
                       [&](const Field& f) { return SameName(f.first, name); });
}

std::string HttpHeaders::Get(std::string_view name, std::string_view def) const {
    for (auto& f : fields_)
        if (SameName(f.first, name)) return f.second;
    return std::string(def);
}

}  // namespace platform
