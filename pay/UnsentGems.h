#pragma once
// The mark of a gem balance the server has not confirmed yet, kept in the stored
// settings so that it outlives the run: a change made offline, or one whose upload
// the app did not live to see answered, still reaches the server at the next login.
//
// One mark an account, under "pay_unsent_gems_<account id>", as JSON text:
//   {"gems": 400, "base": 500}
// gems: the balance the game holds and has to send; base: the server's balance the
// change was made from (absent when it was not known). The upload protocol replaces
// the server's balance rather than adding to it, so a mark may be sent only while
// the server still holds base (see Resolve).
//
// Calling rules: main thread only. Write and Clear save the stored settings at once.
// A mark that cannot be read (no JSON, a member missing or out of range, too long)
// is ignored with a warning that quotes it, and moved to "<key>.unreadable" (unless
// an older one is there already) so that it is read no more.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace pay {

struct UnsentGems {
    int gems = 0;
    std::optional<int> base;

    // Longest stored mark read, bytes (a real one is some 30).
    static constexpr size_t kMaxBytes = 256;

    static std::string Key(int32_t account);
    static std::optional<UnsentGems> Read(int32_t account);
    // False (logged) when the settings could not be saved; the mark then lives in
    // memory only.
    static bool Write(int32_t account, const UnsentGems& mark);
    static void Clear(int32_t account);

    // What a login's server balance means for a mark.
    enum class Outcome {
        Confirmed,  // the server holds the marked balance already (its answer was lost)
        Send,       // the server still holds base: the marked balance goes out
        Superseded  // the server's balance moved meanwhile: it stands, the mark goes
    };
    Outcome Resolve(int serverGems) const;
};

}  // namespace pay
