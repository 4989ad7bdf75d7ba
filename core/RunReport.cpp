/*
 * Writes a report with one JSON object per line and keeps tallies for its closing line. Open
 * starts a file with empty tallies, Emit writes a line and adds to them, Total only adds, and
 * Close writes the Summary and clears everything. They share the one State behind S(), and Emit
 * and Total do nothing while no file is open.
 */
#include "core/RunReport.h"

#include <cerrno>
#include <cstring>
#include <map>

#include "platform/engine/Time.h"

namespace core {

namespace {

struct State {
    std::FILE* file = nullptr;
    // Ordered by name, so the summary reads the same for the same run.
    std::map<std::string, long long, std::less<>> counts;
    std::map<std::string, double, std::less<>> totals;
};

State& S() {
    static State s;
    return s;
}

// The report belongs to the process, not to one game state: a reset of the class
// state (a new game in tests) keeps writing to the same file.

void WriteLine(const RunReport::Fields& line) {
    std::FILE* f = S().file;
    if (!f) return;
    // Text that is not valid UTF-8 gets replacement characters here instead of making dump throw.
    const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    std::fwrite(text.data(), 1, text.size(), f);
    std::fputc('\n', f);
    std::fflush(f);
}

template <class Map, class V>
void Add(Map& m, std::string_view key, V v) {
    auto it = m.find(key);
    if (it == m.end())
        m.emplace(std::string(key), v);
    else
        it->second += v;
}

}  // namespace

bool RunReport::Open(const std::filesystem::path& path, std::string& error) {
    // A report already running gets its summary and is closed, even if the new path then cannot be
    // opened.
    Close();
    std::FILE* f = std::fopen(path.c_str(), "w");
    if (!f) {
        error = "cannot write the report " + path.string() + ": " + std::strerror(errno);
        return false;
    }
    // The reset also nulls the file pointer, so it must come before the new one is stored.
    S() = State{};
    S().file = f;
    return true;
}

bool RunReport::enabled() {
    return S().file != nullptr;
}

void RunReport::Emit(std::string_view event, const Fields& fields, Totals totals) {
    if (!enabled()) return;
    Fields line = Fields::object();
    line["frame"] = platform::Time::frameCount();
    line["event"] = event;
    // The caller's fields go in last, so one named "frame" or "event" replaces the value above,
    // while the count still goes by the event argument.
    if (fields.is_object())
        for (auto it = fields.begin(); it != fields.end(); ++it) line[it.key()] = it.value();
    WriteLine(line);
    Add(S().counts, event, 1LL);
    for (const auto& [name, value] : totals) Add(S().totals, name, value);
}

void RunReport::Total(std::string_view name, double value) {
    if (enabled()) Add(S().totals, name, value);
}

RunReport::Fields RunReport::Summary() {
    Fields line = Fields::object();
    line["frame"] = platform::Time::frameCount();
    line["event"] = "summary";
    Fields counts = Fields::object(), totals = Fields::object();
    for (const auto& [k, v] : S().counts) counts[k] = v;
    for (const auto& [k, v] : S().totals) totals[k] = v;
    line["counts"] = std::move(counts);
    line["totals"] = std::move(totals);
    return line;
}

void RunReport::Close() {
    if (!S().file) return;
    // Has to come before the reset below, which empties the tallies it reads.
    WriteLine(Summary());
    std::fclose(S().file);
    S() = State{};
}

}  // namespace core
