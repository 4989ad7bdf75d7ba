#pragma once
// The run report: what happened in a play session, one JSON object per line,
// for tests, balancing and soak runs (`corvath play --report FILE`).
//
//   {"frame":812,"event":"enemy_killed","boss":false,"x":31.5,"y":12.0}
//   ...
//   {"frame":20000,"event":"summary","counts":{"enemy_killed":23,...},"totals":{...}}
//
// Any system adds its own lines: Emit(event, fields) writes one line with the
// engine's frame number first and the event name second, then the fields in
// the order given. Event names are snake_case and say what happened
// ("level_cleared", "loot_granted", "shop_purchase"). Totals are sums that the
// emitter asks for by name (Emit's `totals`, or Total); the last line, written
// by Close, gives every event's count and every total.
//
// Calling rules:
// - One report per process, opened by the program (Open) and closed as it ends
//   (Close); while none is open, enabled() is false and Emit does nothing, so
//   callers may skip building their fields: `if (RunReport::enabled()) ...`.
// - The same seed gives the same lines: fields must come from the game's state,
//   never from the wall clock or addresses.
// - Lines reach the file as they are written (flushed), so a crashed run still
//   leaves what it did.
// Main thread only.

#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

namespace core {

class RunReport {
  public:
    using Fields = nlohmann::ordered_json;
    using Totals = std::initializer_list<std::pair<std::string_view, double>>;

    // Starts a report in `path` (replacing the file). False, with the reason in
    // `error`, when it cannot be written.
    static bool Open(const std::filesystem::path& path, std::string& error);
    static bool enabled();
    // One line: {"frame":F,"event":event, ...fields}. `fields` is an object (or null).
    static void Emit(std::string_view event, const Fields& fields = Fields::object(),
                     Totals totals = {});
    // Adds to a named total of the summary without a line of its own.
    static void Total(std::string_view name, double value);
    // The summary line so far: {"frame":F,"event":"summary","counts":{},"totals":{}}.
    static Fields Summary();
    // Writes the summary line and closes the file; nothing when none is open.
    static void Close();
};

}  // namespace core
