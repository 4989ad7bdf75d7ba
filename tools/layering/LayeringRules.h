#pragma once
// The arrow table of docs/layering.md and the check of a source's includes
// against it. The table is a Markdown table whose header reads
// "| folder | may include |"; each row names a folder in backticks and, in the
// second cell, the folders its sources may include besides their own
// (`platform/` stands for every area below it, `*` for everything, a dash for
// nothing else).
//
// A source is checked against the row whose folder is the longest prefix of its
// path. A source under tests/ without a row of its own follows the row of the
// folder it mirrors (tests/combat/ follows combat/) and may include tests/ too.
// Includes whose first path part names no folder of the table ("nlohmann/json.hpp")
// are not ours and pass. Paths are relative to the repository root, with '/'.

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace layering {

struct Rules {
    // Folder (no trailing '/') -> folders it may include; "*" allows everything.
    std::map<std::string, std::vector<std::string>> rows;
};

struct Violation {
    std::string file;  // repository-relative path
    int line = 0;      // 1-based; 0 when the file as a whole is at fault
    std::string message;
};

// Reads the arrow table out of the document's text. False, with the reason in
// *error, when there is no table, a row names no folder, or a folder has two rows.
bool ParseRules(std::string_view markdown, Rules* rules, std::string* error);

// The includes of one source that its row does not allow, and a violation for a
// source whose folder has no row.
std::vector<Violation> CheckSource(const Rules& rules, const std::string& path,
                                   std::string_view text);

// Every C and C++ source below root, skipping hidden folders and build trees.
// *files counts the sources read.
std::vector<Violation> CheckTree(const Rules& rules, const std::filesystem::path& root, int* files);

}  // namespace layering
