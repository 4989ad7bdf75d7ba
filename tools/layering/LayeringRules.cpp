/*
 * Turns a Markdown table of folders into a map of allowed include arrows, then reports each quoted
 * include that has no arrow. ParseRules must succeed first, since the checks look up every source
 * in the map it fills. CheckTree gathers the sources below a root and hands each one's relative
 * path and text to CheckSource, which picks one row for the file and tests its includes line by
 * line. The helpers work on text alone: nothing is preprocessed, so an include under a false #if
 * counts too.
 */
#include "tools/layering/LayeringRules.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

namespace layering {
namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// A line that doesn't start with '|' gives no cells, which ParseRules takes as the end of the
// table. The cells are views into the caller's line and die with it.
std::vector<std::string_view> Cells(std::string_view line) {
    std::vector<std::string_view> cells;
    line = Trim(line);
    if (line.empty() || line.front() != '|') return cells;
    line.remove_prefix(1);
    while (!line.empty()) {
        const size_t bar = line.find('|');
        cells.push_back(Trim(line.substr(0, bar)));
        if (bar == std::string_view::npos) break;
        line.remove_prefix(bar + 1);
    }
    // A blank last cell is dropped as well: "| `ui/` | |" gives one cell, and ParseRules rejects
    // the row. A folder that may include nothing else therefore needs some text there, such as a
    // dash.
    if (!cells.empty() && cells.back().empty()) cells.pop_back();  // after the last '|'
    return cells;
}

// The words in backticks, without a trailing '/'.
std::vector<std::string> Quoted(std::string_view cell) {
    std::vector<std::string> words;
    for (size_t open = cell.find('`'); open != std::string_view::npos;
         open = cell.find('`', open)) {
        const size_t close = cell.find('`', open + 1);
        // A backtick without a partner ends the search; the words found before it are kept.
        if (close == std::string_view::npos) break;
        std::string w(cell.substr(open + 1, close - open - 1));
        while (w.size() > 1 && w.back() == '/') w.pop_back();
        if (!w.empty()) words.push_back(w);
        open = close + 1;
    }
    return words;
}

bool Within(std::string_view path, std::string_view folder) {
    // The '/' test stops "combatlog/a.h" from counting as inside "combat".
    return path.size() > folder.size() && path.starts_with(folder) && path[folder.size()] == '/';
}

// The row folder that is the longest prefix of path, or nullptr.
const std::string* RowOf(const Rules& rules, std::string_view path) {
    // Points at a key of rules.rows, so it holds only as long as that map does.
    const std::string* best = nullptr;
    for (const auto& [folder, _] : rules.rows)
        if (Within(path, folder) && (!best || folder.size() > best->size())) best = &folder;
    return best;
}

std::string FirstPart(std::string_view path) {
    return std::string(path.substr(0, path.find('/')));
}

// The quoted path of an #include line, or empty.
std::string_view IncludedPath(std::string_view line) {
    line = Trim(line);
    if (!line.starts_with('#')) return {};
    line = Trim(line.substr(1));
    if (!line.starts_with("include")) return {};
    line = Trim(line.substr(7));
    if (!line.starts_with('"')) return {};
    const size_t end = line.find('"', 1);
    if (end == std::string_view::npos) return {};
    return line.substr(1, end - 1);
}

}  // namespace

bool ParseRules(std::string_view markdown, Rules* rules, std::string* error) {
    rules->rows.clear();
    std::istringstream in{std::string(markdown)};
    std::string line;
    int number = 0;
    bool inTable = false, found = false;
    while (std::getline(in, line)) {
        ++number;
        const auto cells = Cells(line);
        if (!inTable) {
            if (cells.size() == 2 && cells[0] == "folder" && cells[1] == "may include") {
                inTable = found = true;
                // This overwrites the text that cells points into, so cells must not be read after
                // it.
                std::getline(in, line);  // the |---|---| line
                ++number;
            }
            continue;
        }
        if (cells.empty()) break;  // the table ends
        // A wrong number of cells becomes an empty list, so it ends in the same error as a missing
        // folder name.
        const auto folder = cells.size() == 2 ? Quoted(cells[0]) : std::vector<std::string>{};
        if (folder.size() != 1) {
            *error = "line " + std::to_string(number) +
                     ": a row is | `folder/` | `folders/` it may include |";
            return false;
        }
        // Quoted has already cut the trailing '/', so `ui` and `ui/` collide here.
        if (rules->rows.count(folder[0])) {
            *error = "line " + std::to_string(number) + ": a second row for " + folder[0] + "/";
            return false;
        }
        rules->rows[folder[0]] = Quoted(cells[1]);
    }
    if (!found) {
        *error = "no table with the header | folder | may include |";
        return false;
    }
    if (rules->rows.empty()) {
        *error = "the arrow table has no rows";
        return false;
    }
    return true;
}

std::vector<Violation> CheckSource(const Rules& rules, const std::string& path,
                                   std::string_view text) {
    std::vector<Violation> out;
    const std::string* row = RowOf(rules, path);
    const bool test = path.starts_with("tests/");
    // 6 is the length of "tests/": tests/combat/a.cpp is looked up as combat/a.cpp.
    if (!row && test) row = RowOf(rules, std::string_view(path).substr(6));
    if (!row) {
        out.push_back(
            {path, 0, "the folder has no row in the arrow table of docs/layering.md; add one"});
        return out;
    }
    // No row need name tests/, yet includes of it must be checked, so that other sources can't
    // reach into it unnoticed.
    std::set<std::string> ours{"tests"};
    for (const auto& [folder, _] : rules.rows) ours.insert(FirstPart(folder));
    const std::vector<std::string>& allowed = rules.rows.at(*row);

    int number = 0;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        ++number;
        const std::string_view inc = IncludedPath(text.substr(start, end - start));
        start = end + 1;
        if (inc.find('/') == std::string_view::npos || !ours.count(FirstPart(inc))) continue;
        // The source's own folder is that of its row: under a row `ui/widgets`, including "ui/a.h"
        // still needs an arrow.
        bool ok = Within(inc, *row) || (test && Within(inc, "tests"));
        for (const std::string& a : allowed) ok = ok || a == "*" || Within(inc, a);
        if (ok) continue;
        // An include can lie in no row, as with "tests/", so the message falls back to its first
        // part.
        const std::string* to = RowOf(rules, inc);
        out.push_back({path, number,
                       "includes \"" + std::string(inc) + "\": the arrow " + *row + "/ -> " +
                           (to ? *to : FirstPart(inc)) +
                           "/ is not in the arrow table of docs/layering.md"});
    }
    return out;
}

std::vector<Violation> CheckTree(const Rules& rules, const std::filesystem::path& root,
                                 int* files) {
    namespace fs = std::filesystem;
    static const std::set<std::string> kSourceExtensions{".h", ".hpp", ".c", ".cc", ".cpp"};
    std::vector<Violation> out;
    *files = 0;
    std::vector<fs::path> sources;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator();
         ++it) {
        const std::string name = it->path().filename().string();
        if (it->is_directory()) {
            // Must run before the loop's ++it, which would otherwise step into the folder.
            if (name.starts_with('.') || name.starts_with("build")) it.disable_recursion_pending();
            continue;
        }
        if (it->is_regular_file() && kSourceExtensions.count(it->path().extension().string()))
            sources.push_back(it->path());
    }
    // Directory iteration has no specified order.
    std::sort(sources.begin(), sources.end());  // a stable report
    for (const fs::path& p : sources) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        ++*files;
        // Rows are written relative to the root with '/', so the path must take that form on every
        // platform.
        auto found = CheckSource(rules, fs::relative(p, root).generic_string(), text.str());
        out.insert(out.end(), found.begin(), found.end());
    }
    return out;
}

}  // namespace layering
